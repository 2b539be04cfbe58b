// The image editor's preview and crop handles.
#include "assets/editor/ui/editorcanvas.h"

#include "assets/editor/imageeditormodel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zunds {

namespace {

// Draws the model's image and turns mouse drags into crop changes. Outside crop mode the finished
// image is fitted to the widget; in crop mode the working image is shown with its surroundings
// dimmed, a moving dashed border and eight dots. The model counts y upwards from the bottom edge,
// so toModel and toWidget flip coordinates on the way in and out. A press picks a handle and
// begins the drag, moves pass it to the model, and the release ends it; m_dragHandle is -1 between
// drags. The model's signals bring the repaint.
constexpr double kHandle = 12;

// The order handles are hit: corners over edges over the middle.
constexpr CropHandle kHitOrder[] = {CropHandle::TopLeft, CropHandle::BottomLeft, CropHandle::TopRight,
                                    CropHandle::BottomRight, CropHandle::Left, CropHandle::Right,
                                    CropHandle::Top, CropHandle::Bottom, CropHandle::Centre};

} // namespace

imageEditorCanvas::imageEditorCanvas(ImageEditorModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("mainImageView"));
    setMinimumSize(320, 240);
    // Moves must arrive with no button down too, since the cursor shape follows the handle under
    // the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ants.setInterval(75);
    // The dash pattern is 5 on and 5 off, so a phase running from 0 to 9 repeats without a jump,
    // once every 750 ms.
    connect(&m_ants, &QTimer::timeout, this, [this] {
        m_antsPhase = (m_antsPhase + 1) % 10;
        update();
    });
    m_marker = new QLabel(this);
    m_marker->setObjectName(QStringLiteral("cropEditDisplayView"));
    m_marker->setAlignment(Qt::AlignCenter);
    m_marker->setStyleSheet(QStringLiteral(
        "background: rgba(0,0,0,170); color: white; border-radius: 6px; padding: 3px 10px; font-weight: 600;"));
    m_marker->hide();
    m_markerTimer.setSingleShot(true);
    connect(&m_markerTimer, &QTimer::timeout, this, [this] {
        hideEditDisplayMarker();
        m_markerBusy = false;
    });
    // The dash timer runs in crop mode only, so a plain preview is not repainted 13 times a
    // second.
    auto refresh = [this] {
        if (m_model.cropMode())
            m_ants.start();
        else
            m_ants.stop();
        update();
    };
    connect(&m_model, &ImageEditorModel::shownImageChanged, this, refresh);
    connect(&m_model, &ImageEditorModel::cropChanged, this, refresh);
    connect(&m_model, &ImageEditorModel::cropModeChanged, this, refresh);
}

QPointF imageEditorCanvas::toModel(const QPointF &p) const
{
    return QPointF(p.x(), height() - p.y());
}

// The rectangle's origin is its lower edge in the model but its upper edge here, so the height is
// taken off as well: in a widget 400 high, y 50 with height 100 becomes y 250.
QRectF imageEditorCanvas::toWidget(const QRectF &r) const
{
    return QRectF(r.x(), height() - r.y() - r.height(), r.width(), r.height());
}

QRectF imageEditorCanvas::handleFrame(CropHandle handle) const
{
    // Each frame as offsets from the crop rectangle (x, y, w, h), y up: the
    // origin is (x + ox + fx·w, y + oy + fy·h) and the size (sw + gw·w,
    // sh + gh·h), clamped at zero.
    struct Frame
    {
        double ox, fx, oy, fy, sw, gw, sh, gh;
    };
    // Indexed by the handle's number, so the rows must keep the order of CropHandle. For a crop at
    // (100, 50) sized 200 x 150, the right handle is at (301, 75) and 12 x 114. At a crop height
    // of 30 its height would be -6; it becomes 0, and an empty frame is never hit.
    static constexpr Frame kFrames[] = {
        {13, 0, 13, 0, -12, 1, -12, 1},             // centre
        {1, 0, 25, 0, kHandle, 0, -36, 1},          // left
        {1, 1, 25, 0, kHandle, 0, -36, 1},          // right
        {25, 0, 2, 1, -36, 1, kHandle, 0},          // top
        {25, 0, 2, 0, -36, 1, kHandle, 0},          // bottom
        {1, 0, 2, 1, kHandle, 0, kHandle, 0},       // top-left
        {1, 0, 2, 0, kHandle, 0, kHandle, 0},       // bottom-left
        {1, 1, 2, 1, kHandle, 0, kHandle, 0},       // top-right
        {1, 1, 2, 0, kHandle, 0, kHandle, 0},       // bottom-right
    };
    const QRectF c = m_model.cropRect();
    const Frame &f = kFrames[int(handle)];
    return toWidget(QRectF(c.x() + f.ox + f.fx * c.width(), c.y() + f.oy + f.fy * c.height(),
                           std::max(0.0, f.sw + f.gw * c.width()), std::max(0.0, f.sh + f.gh * c.height())));
}

// Returns -1 for no handle, because 0 is the centre.
int imageEditorCanvas::handleAt(const QPoint &position) const
{
    if (!m_model.cropMode() || !m_model.hasImage())
        return -1;
    for (CropHandle handle : kHitOrder)
        if (handleFrame(handle).contains(position))
            return int(handle);
    return -1;
}

// During a drag the held handle decides the shape, even when the pointer has left its frame. The
// numbers are those of CropHandle; the centre and no handle both give the arrow.
void imageEditorCanvas::updateCursor(const QPoint &position)
{
    switch (m_dragHandle >= 0 ? m_dragHandle : handleAt(position)) {
    case 1:
    case 2:
        setCursor(Qt::SizeHorCursor);
        break;
    case 3:
    case 4:
        setCursor(Qt::SizeVerCursor);
        break;
    case 5:
    case 8:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case 6:
    case 7:
        setCursor(Qt::SizeBDiagCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
    }
}

void imageEditorCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_model.hasImage())
        return;
    if (!m_model.cropMode()) {
        const QImage shown = m_model.shownImage();
        if (shown.isNull())
            return;
        const QRectF frame = toWidget(imageFrameInBounds(QSizeF(size()), QSizeF(shown.size())));
        p.drawImage(frame, shown);
        return;
    }
    const QImage working = m_model.workingImage();
    const QRectF frame = toWidget(m_model.imageFrame());
    // The border's timer repaints every 75 ms, so the smoothly scaled picture is kept and made
    // again only when the image or its size on screen changes.
    if (working.cacheKey() != m_cropPixmapKey || m_cropPixmap.size() != frame.size().toSize()) {
        m_cropPixmap = QPixmap::fromImage(
            working.scaled(frame.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_cropPixmapKey = working.cacheKey();
    }
    p.drawPixmap(frame.topLeft(), m_cropPixmap);
    const QRectF crop = toWidget(m_model.cropRect());
    QPainterPath surround;
    // The crop lies inside the frame and is covered twice, which odd-even filling leaves clear;
    // only the part around it is dimmed.
    surround.setFillRule(Qt::OddEvenFill);
    surround.addRect(frame);
    surround.addRect(crop);
    p.fillPath(surround, darkInterface ? QColor(0, 0, 0, 204) : QColor(255, 255, 255, 204));
    QPen ants(Qt::white, 1);
    ants.setDashPattern({5, 5});
    ants.setDashOffset(m_antsPhase);
    p.setPen(ants);
    p.setBrush(Qt::NoBrush);
    p.drawRect(crop);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().highlight().color(), 1));
    p.setBrush(Qt::white);
    // Starts at 1 because the centre handle has no dot.
    for (int type = 1; type <= 8; ++type)
        p.drawEllipse(handleFrame(CropHandle(type)).center(), 5, 5);
}

// The crop and image frames are in view coordinates, so the model has to learn of each new size.
void imageEditorCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_model.setViewBounds(QSizeF(size()));
}

void imageEditorCanvas::mousePressEvent(QMouseEvent *event)
{
    m_dragHandle = event->button() == Qt::LeftButton ? handleAt(event->position().toPoint()) : -1;
    if (m_dragHandle < 0)
        return QWidget::mousePressEvent(event);
    const QPointF at = toModel(event->position());
    // Here topLeft is the model's origin corner, the lower left on screen. For an origin of (100,
    // 50), a press at (110, 70) gives an offset of (10, 20).
    m_pressOffset = at - m_model.cropRect().topLeft();
    m_model.beginCropDrag();
    // Dragging the centre gets no size marker.
    if (m_dragHandle > 0)
        showEditMarker(tr("W: %1 H: %2").arg(qint64(m_model.cropRect().width())).arg(qint64(m_model.cropRect().height())),
                       event->position());
}

void imageEditorCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragHandle < 0) {
        updateCursor(event->position().toPoint());
        return;
    }
    m_model.dragCropHandle(CropHandle(m_dragHandle), toModel(event->position()), m_pressOffset,
                           QSizeF(kHandle, kHandle));
    // The fields are read after the drag step, so the marker shows the size that step produced.
    if (m_dragHandle > 0) {
        const QRect fields = m_model.cropFields();
        showEditMarker(tr("W: %1 H: %2").arg(fields.width()).arg(fields.height()), event->position());
    }
}

void imageEditorCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragHandle < 0)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before updateCursor, which would otherwise keep the cursor of the handle just let
    // go.
    m_dragHandle = -1;
    m_model.endCropDrag();
    hideEditDisplayMarker();
    updateCursor(event->position().toPoint());
}

// Centres the marker 30 pixels above the point. The size is adjusted first because the position
// depends on it: 80 x 24 at (200, 100) goes to (160, 58).
void imageEditorCanvas::showEditMarker(const QString &text, const QPointF &at)
{
    m_marker->setText(text);
    m_marker->adjustSize();
    m_marker->move(int(at.x() - m_marker->width() / 2.0), int(at.y() - m_marker->height() / 2.0 - 30));
    m_marker->show();
    m_marker->raise();
}

// While a message is up, another one only replaces its text; the place and the 700 ms of the first
// still hold.
void imageEditorCanvas::showEditMarkerTemp(const QString &text)
{
    m_marker->setText(text);
    if (m_markerBusy)
        return;
    m_markerBusy = true;
    m_marker->adjustSize();
    // The added height and 30 outweigh showEditMarker's upward shift, so the marker ends up just
    // below the middle: in a widget 400 high, a 24-pixel marker has its top at 212.
    showEditMarker(text, QPointF(width() / 2.0, height() / 2.0 + m_marker->height() + 30));
    m_markerTimer.start(700);
}

void imageEditorCanvas::hideEditDisplayMarker()
{
    m_marker->hide();
}

} // namespace zunds
