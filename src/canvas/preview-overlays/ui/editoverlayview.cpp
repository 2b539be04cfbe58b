/*
 * Draws the edit-mode frame over one preview widget and turns mouse input on it into resizing,
 * moving, locking or removing that preview. A handle drag computes a new frame and passes it to
 * setFrame(), which sets the overlay and, while the overlay is visible, the target; the resize
 * event then puts handles and buttons in place. A drag on the body moves overlay and target by the
 * same step instead. The lock is kept on the target as a property and read afresh at each use.
 * Tooltips and workspace updates go out through previewHooks().
 */
#include "canvas/preview-overlays/ui/editoverlayview.h"

#include "controls/appicons.h"
#include "preview/previewhooks.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>

namespace zunds {

namespace {

// Shared by every overlay. While it is empty, locking makes no sound.
std::function<void(const QString &)> g_playSound;

QColor accentColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::Highlight);
}

// Gives the point in the coordinates of the top-level window, rounded to whole pixels. Unlike a
// widget's own coordinates, these do not shift when the widget moves under the pointer during a
// drag.
QPointF windowPointOf(const QWidget *widget, const QPointF &global)
{
    const QWidget *top = widget->window();
    return top ? QPointF(top->mapFromGlobal(global.toPoint())) : global;
}

// Null for a null object, for a property that is not set and for one that holds no QObject, so
// callers need only one test.
QObject *objectProperty(QObject *object, const char *name)
{
    return object ? object->property(name).value<QObject *>() : nullptr;
}

} // namespace

// --- editOverlayResizehandle ---

editOverlayResizehandle::editOverlayResizehandle(const QRectF &frame, editOverlayView *mainView,
                                                 OverlayEdge edge)
    : QWidget(mainView), m_mainView(mainView), m_edge(edge)
{
    setGeometry(frame.toRect());
    setCursor(edge == OverlayEdge::Left || edge == OverlayEdge::Right ? Qt::SizeHorCursor
                                                                      : Qt::SizeVerCursor);
}

void editOverlayResizehandle::paintEvent(QPaintEvent *)
{
    // A round knob, centred along the handle.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF knob((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(QPen(accentColour(this), 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob.adjusted(1, 1, -1, -1));
}

void editOverlayResizehandle::mousePressEvent(QMouseEvent *event)
{
    if (!m_mainView)
        return;
    // Every move of the drag is computed from this frame and not from the previous step, so
    // rounding to whole pixels does not add up.
    m_initialFrame = m_mainView->frame();
    if (!m_mainView->targetLocked())
        previewHooks().setEditToolTipDetails(
            sizeToolTipDetails(previewSizeLabel(m_initialFrame.width(), m_initialFrame.height()),
                               windowPointOf(this, event->globalPosition())));
    event->accept();
}

void editOverlayResizehandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_mainView || !(event->buttons() & Qt::LeftButton))
        return;
    QWidget *parent = m_mainView->parentWidget();
    // The frame is in the coordinates of the overlay's parent, so the pointer must be too. An
    // overlay without a parent is a window whose geometry is in global coordinates, and the global
    // position fits as it is.
    const QPointF pointer =
        parent ? QPointF(parent->mapFromGlobal(event->globalPosition().toPoint())) : event->globalPosition();
    const OverlayResize resize = overlayResize(m_edge, m_initialFrame, pointer);
    // Set before the check below, so the cursor follows the result even when the step is not
    // applied.
    setCursor(resize.horizontalCursor ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    if (!resize.apply)
        return;
    m_mainView->setFrame(resize.frame);
    previewHooks().setEditToolTipDetails(
        sizeToolTipDetails(previewSizeLabel(resize.frame.width(), resize.frame.height()),
                           windowPointOf(this, event->globalPosition())));
}

void editOverlayResizehandle::mouseReleaseEvent(QMouseEvent *event)
{
    // The workspace is updated once at the end of the drag, not at each move.
    previewHooks().setEditToolTipDetails(hiddenSizeToolTipDetails());
    previewHooks().updateWorkspace();
    event->accept();
}

// --- editOverlayView ---

void editOverlayView::setDefaultSoundPlayer(std::function<void(const QString &)> playSound)
{
    g_playSound = std::move(playSound);
}

namespace {

// The program's own picture for a button's symbol, in the button's colour.
QIcon overlayButtonIcon(const QString &symbol, const QColor &colour)
{
    return appIcon(iconGlyphForImageName(symbol), colour);
}

} // namespace

editOverlayView::editOverlayView(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editOverlayView"));
    setFocusPolicy(Qt::ClickFocus);
    // The handles start with an empty rectangle; layoutControls() places them once the overlay has
    // a size.
    for (OverlayEdge edge : {OverlayEdge::Top, OverlayEdge::Bottom, OverlayEdge::Left, OverlayEdge::Right})
        m_handles.append(new editOverlayResizehandle(QRectF(), this, edge));

    m_trashButton = new QPushButton(this);
    m_trashButton->setObjectName(QStringLiteral("trashButton"));
    m_trashButton->setIcon(overlayButtonIcon(QStringLiteral("trash.square.fill"), QColor(221, 51, 51)));
    m_trashButton->setIconSize(QSize(20, 20));
    m_trashButton->setAccessibleName(QStringLiteral("trash.square.fill"));
    m_trashButton->setToolTip(tr("Remove"));
    m_trashButton->setStyleSheet(QStringLiteral("QPushButton{background:white;color:#d33;border:none;"
                                                "border-radius:4px;}"));
    connect(m_trashButton, &QPushButton::clicked, this, &editOverlayView::deleteView);

    m_lockButton = new QPushButton(this);
    m_lockButton->setObjectName(QStringLiteral("lockButton"));
    m_lockButton->setStyleSheet(
        QStringLiteral("QPushButton{background:rgba(0,0,0,128);color:white;border:none;"
                       "border-radius:4px;}"));
    connect(m_lockButton, &QPushButton::clicked, this, &editOverlayView::toggleViewLock);
    // Comes last because a resize leads to layoutControls(), which uses the handles and both
    // buttons. No target is set yet, so only the overlay's own geometry changes.
    setFrame(frame);
}

// Undoes the margin that setFrame() adds. A frame at (100, 50) sized 200 x 100 is stored as a
// widget at (92, 42) sized 216 x 116, and comes back here as the first rectangle.
QRectF editOverlayView::frame() const
{
    return QRectF(geometry()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

// The target follows only while the overlay is visible, so an overlay can be placed before it is
// shown without disturbing the preview. The target gets the same numbers, which fits only if its
// parent has the same origin as the overlay's.
void editOverlayView::setFrame(const QRectF &frame)
{
    setGeometry(frame.toRect().adjusted(-kMargin, -kMargin, kMargin, kMargin));
    if (isVisible() && m_target)
        m_target->setGeometry(frame.toRect());
}

editOverlayResizehandle *editOverlayView::handle(OverlayEdge edge) const
{
    for (editOverlayResizehandle *h : m_handles)
        if (h->edge() == edge)
            return h;
    return nullptr;
}

// False without a target and also when the property was never set, so a preview starts out
// unlocked.
bool editOverlayView::targetLocked() const
{
    return m_target && m_target->property("locked").toBool();
}

void editOverlayView::layoutControls()
{
    // The helper functions work from the frame's size, with the frame's corner as origin. The
    // offset moves their result into widget coordinates: a rectangle starting at x = -8 would land
    // at 0, the widget's edge.
    const QRectF f = frame();
    const QPointF offset(kMargin, kMargin);
    for (editOverlayResizehandle *h : m_handles)
        h->setGeometry(overlayHandleFrame(h->edge(), f.width(), f.height()).translated(offset).toRect());
    m_trashButton->setGeometry(overlayTrashButtonFrame(f.width()).translated(offset).toRect());
    m_lockButton->setGeometry(overlayLockButtonFrame(f.width()).translated(offset).toRect());
    // Also run at each layout, so that the button takes up a lock that was set on the target
    // without toggleViewLock().
    setLockBtnState();
}

void editOverlayView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void editOverlayView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accentColour(this), 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its path, so one more pixel of inset keeps the line inside
    // the frame. In a widget 216 wide the path runs from 9 to 207 and the line covers 8 to 208,
    // exactly the frame.
    painter.drawRoundedRect(QRectF(rect()).adjusted(kMargin + 1, kMargin + 1, -kMargin - 1, -kMargin - 1), 12,
                            12);
}

void editOverlayView::mousePressEvent(QMouseEvent *event)
{
    m_initialLocation = windowPointOf(this, event->globalPosition()).toPoint();
    event->accept();
}

void editOverlayView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint location = windowPointOf(this, event->globalPosition()).toPoint();
    const double zoom = previewHooks().workspaceZoomScale();
    // The pointer's step is in window pixels, so it goes through the zoom correction before it is
    // used as a distance in the workspace.
    const int dx = correctIntForZoomRatio(location.x() - m_initialLocation.x(), zoom);
    const int dy = correctIntForZoomRatio(location.y() - m_initialLocation.y(), zoom);
    // Both widgets get the same step relative to where they are, which keeps their distance
    // unchanged.
    move(pos() + QPoint(dx, dy));
    if (m_target)
        m_target->move(m_target->pos() + QPoint(dx, dy));
    // The next move must measure only its own step. With the pointer at 10 and then 15 from the
    // press, the steps are 10 and 5; without this line the second would be 15.
    m_initialLocation = location;
}

void editOverlayView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    previewHooks().updateWorkspace();
}

void editOverlayView::contextMenuEvent(QContextMenuEvent *event)
{
    // Right clicks stop at the overlay.
    event->accept();
}

void editOverlayView::wheelEvent(QWheelEvent *event)
{
    // Accepting the event keeps it from passing on to the parent, so the wheel does nothing over
    // the overlay.
    event->accept();
}

// The views named by the target's properties go first, since the target is needed to find them.
// Taking away the parent removes each view from the workspace at once, while deleteLater() leaves
// the deletion to the event loop. Without a target the overlay still hides and the workspace is
// still refreshed.
void editOverlayView::deleteView()
{
    hide();
    if (m_target) {
        for (const char *name : {"label", "optionsBtn"})
            if (auto *view = qobject_cast<QWidget *>(objectProperty(m_target, name))) {
                view->hide();
                view->setParent(nullptr);
                view->deleteLater();
            }
        // The preview is removed by its object name, so this has to run while the target still
        // exists.
        previewHooks().removeWorkspaceWebView(m_target->objectName());
        m_target->hide();
        m_target->setParent(nullptr);
        m_target->deleteLater();
    }
    // The pointer would clear itself only when the deferred deletion happens; until then the hooks
    // below could still find the old target here.
    m_target = nullptr;
    previewHooks().updateWorkspace();
    previewHooks().refreshWorkspaceMenu();
    previewHooks().zoomToFitWorkspace(true);
}

void editOverlayView::toggleViewLock()
{
    if (!m_target)
        return;
    const bool locked = !targetLocked();
    m_target->setProperty("locked", locked);
    setLockBtnState();
    for (editOverlayResizehandle *h : m_handles)
        h->setVisible(!locked);
    // Only locking is heard; unlocking is silent.
    if (locked && g_playSound)
        g_playSound(QStringLiteral("Frog"));
}

void editOverlayView::setLockBtnState()
{
    const bool locked = targetLocked();
    m_lockButton->setIcon(
        overlayButtonIcon(locked ? QStringLiteral("lock.fill") : QStringLiteral("lock.open.fill"), Qt::white));
    // Text stands in when no icon could be made; otherwise it is cleared so that the icon stands
    // alone.
    m_lockButton->setText(m_lockButton->icon().isNull() ? (locked ? tr("Locked") : tr("Lock")) : QString());
    m_lockButton->setAccessibleName(locked ? QStringLiteral("lock.fill") : QStringLiteral("lock.open.fill"));
}

} // namespace zunds
