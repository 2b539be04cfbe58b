/*
 * Shows images and symbols in plain widgets. appImageView holds the image and an optional tint and
 * places it; subclasses with their own paintEvent prepare the painter with a zoom, backdrop or
 * clip and then call the shared paintImage. The symbols that follow the theme only set their tint
 * again, which repaints them. progressMarkers holds no image and draws its dots from two counts.
 */
#include "controls/ui/imageviews.h"

#include "controls/controlcolours.h"
#include "controls/controltheme.h"
#include "controls/imageoperations.h"
#include "controls/imageviewrules.h"
#include "controls/ui/viewanimations.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace zunds {

namespace {

// The view is the context object, so the connection ends with it and a callback that captures the
// view cannot outlive it.
void followTheme(QWidget *view, std::function<void()> setTheme)
{
    QObject::connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, view, std::move(setTheme));
}

QPainterPath roundedBounds(const QWidget *view, double radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(view->rect()), radius, radius);
    return path;
}

} // namespace

// --- appImageView -------------------------------------------------------------------

void appImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void appImageView::setTint(const QColor &tint)
{
    m_tint = tint;
    update();
}

// A 200 by 100 image in a 100 by 100 view is drawn 100 by 50 at y 25, while a 40 by 40 one keeps
// its size at 30, 30. Sizes are in logical units, so 80 pixels at a ratio of 2 count as 40.
// Without an image the rectangle is empty.
QRectF appImageView::imageRect() const
{
    if (m_image.isNull())
        return QRectF();
    QSizeF size = m_image.deviceIndependentSize();
    if (size.width() > width() || size.height() > height())
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    QRectF r(QPointF(0, 0), size);
    r.moveCenter(QRectF(rect()).center());
    return r;
}

void appImageView::paintImage(QPainter &p)
{
    if (m_image.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The tint goes onto a copy made for this paint, so image() still returns the untinted
    // original.
    p.drawImage(imageRect(), m_tint.isValid() ? tintedImageFromImage(m_image, m_tint) : m_image);
}

void appImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintImage(p);
}

// --- hoverImageView -------------------------------------------------------------------

void hoverImageView::enterEvent(QEnterEvent *event)
{
    appImageView::enterEvent(event);
    ViewAnimations::sharedAnimationController().scaleUp(this, 1.2f, false);
}

void hoverImageView::leaveEvent(QEvent *event)
{
    appImageView::leaveEvent(event);
    resetScale();
}

void hoverImageView::resetScale()
{
    // Keep this factor equal to the one in enterEvent, so that both name the same zoom.
    ViewAnimations::sharedAnimationController().scaleDown(this, 1.2f, 0.25f);
}

// Does not call the base paintEvent, which would open its own painter and draw the image without
// the zoom.
void hoverImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double scale = ViewAnimations::viewScale(this);
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);
    paintImage(p);
}

// --- tinted symbols ----------------------------------------------------------------------

cornerImage::cornerImage(const QString &edgeName, const QImage &topLeftGraphic, QWidget *parent)
    : appImageView(parent), edge(edgeName)
{
    setImage(cornerImageForEdge(topLeftGraphic, edge));
    setTint(cornerImageTint(appDarkMode()));
}

appIconView::appIconView(QWidget *parent) : appImageView(parent)
{
    // The theme signal reports only later changes, so the first tint has to be set here.
    setTheme();
    followTheme(this, [this] { setTheme(); });
}

void appIconView::setTheme()
{
    setTint(appIconTint(appDarkMode()));
}

textFieldOverlaySymbol::textFieldOverlaySymbol(QWidget *parent) : appImageView(parent)
{
    setTheme();
    followTheme(this, [this] { setTheme(); });
}

void textFieldOverlaySymbol::setTheme()
{
    setTint(systemLabelColour(appDarkMode()));
}

void textFieldOverlaySymbol::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedBounds(this, height() / 4.0), overlaySymbolBackground(appDarkMode()));
    paintImage(p);
}

// --- rounded thumbnails ----------------------------------------------------------------------

void pageThumbImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath bounds = roundedBounds(this, 8);
    p.setClipPath(bounds);
    // White goes under the image, to show through its transparent parts and around it, and the
    // border is stroked last so that the image cannot cover it.
    p.fillPath(bounds, Qt::white);
    paintImage(p);
    // A 2-wide stroke inside the clip leaves the 1-point border.
    p.strokePath(bounds, QPen(pageThumbBorder(appDarkMode()), 2));
}

void roundedImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(roundedBounds(this, 8));
    paintImage(p);
}

// --- progressMarkers -----------------------------------------------------------------------------

progressMarkers::progressMarkers(QWidget *parent) : QWidget(parent)
{
    followTheme(this, [this] { update(); });
}

void progressMarkers::setDotCount(double count)
{
    m_dotCount = count;
    update();
}

void progressMarkers::setFillCount(double count)
{
    m_fillCount = count;
    update();
}

void progressMarkers::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool dark = appDarkMode();
    const QList<QRectF> dots = progressDotRects(m_dotCount, QSizeF(size()));
    for (int i = 0; i < dots.size(); ++i) {
        // The count is a double compared with a whole index, so a fraction fills one more dot: 2.5
        // fills dots 0, 1 and 2.
        p.setBrush(progressDotColour(i < m_fillCount, dark));
        p.drawEllipse(dots[i]);
    }
}

} // namespace zunds
