/*
 * Keeps a stack of pages with one current, paints a translucent veil behind them, and turns wheel,
 * pinch and right-click input into calls on the hooks the window sets. Page geometry comes from
 * place(), which asks the placement function; adding a page, making it current, resizing and a new
 * placement all lead there. overShownChild() asks the same function, so the test for "over the
 * canvas" agrees with the layout. A hook may be left unset: it is tested before it is called.
 */
#include "canvas/zoom/ui/canvasbg.h"

#include "canvas/zoom/zoomcontrols.h"
#include "controls/appicons.h"

#include <QAction>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

namespace zunds {

QPointF wheelScrollDelta(const QWheelEvent &event)
{
    // Devices with only a notched wheel give no pixel delta; one notch of 120 then becomes 30
    // points.
    QPointF delta = event.pixelDelta();
    if (delta.isNull())
        // A notch (120) moves about as far as a short swipe.
        delta = QPointF(event.angleDelta()) / 4.0;
    // With Shift held, (0, 30) becomes (30, 0). A delta that already has an x part is left alone,
    // so a turn the platform has made horizontal is not swapped back.
    if ((event.modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPointF(delta.y(), 0);
    return delta;
}

canvasBG::canvasBG(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("canvasBG"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
}

int canvasBG::addWidget(QWidget *widget)
{
    // Null gives -1, and a widget already in the stack gives its old index without a second entry
    // or signal.
    if (!widget)
        return -1;
    const int existing = indexOf(widget);
    if (existing >= 0)
        return existing;
    widget->setParent(this);
    m_pages.append(widget);
    if (!m_current) {
        m_current = widget;
        // setParent() hides a widget, so the first page has to be shown explicitly. It becomes
        // current without currentWidgetChanged; only widgetAdded tells of it.
        widget->show();
    } else {
        widget->hide();
    }
    place(widget);
    Q_EMIT widgetAdded(widget);
    return int(m_pages.size()) - 1;
}

void canvasBG::removeWidget(QWidget *widget)
{
    const int index = indexOf(widget);
    if (index < 0)
        return;
    // Taken off the list before the reparenting below: losing a child sends ChildRemoved, and
    // event() would call back here. The nested call then finds no index and returns.
    m_pages.removeAt(index);
    if (widget->parentWidget() == this)
        widget->setParent(nullptr);
    if (m_current == widget) {
        // Cleared first so that setCurrentWidget() sees a change and emits. With A, B and C in the
        // stack and B current, removing B shows A, the first live page; with no page left, the
        // current one stays null and nothing is emitted.
        m_current = nullptr;
        for (const QPointer<QWidget> &page : std::as_const(m_pages))
            if (page) {
                setCurrentWidget(page);
                break;
            }
    }
}

void canvasBG::setCurrentWidget(QWidget *widget)
{
    if (indexOf(widget) < 0)
        return;
    const bool changed = m_current != widget;
    m_current = widget;
    for (const QPointer<QWidget> &page : std::as_const(m_pages))
        if (page && page != widget)
            page->hide();
    // Placed before it is shown, so the page appears at its final rectangle. Choosing the current
    // page again places and shows it once more, but emits nothing.
    place(widget);
    widget->show();
    if (changed)
        Q_EMIT currentWidgetChanged(widget);
}

int canvasBG::indexOf(QWidget *widget) const
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages.at(i) == widget)
            return i;
    return -1;
}

void canvasBG::setPlacement(CanvasPlacement placement)
{
    m_placement = std::move(placement);
    placePages();
}

void canvasBG::placePages()
{
    for (const QPointer<QWidget> &page : std::as_const(m_pages))
        if (page)
            place(page);
}

void canvasBG::place(QWidget *page)
{
    // A page that now has another parent is laid out by that parent, so its geometry is left
    // alone.
    if (!page || page->parentWidget() != this)
        return;
    std::optional<QRect> rect;
    // The function may do more than compute: CanvasFramesBinding's registers an unknown canvas
    // while answering. No rectangle means the page fills the workspace.
    if (m_placement)
        rect = m_placement(page, this);
    page->setGeometry(rect ? *rect : this->rect());
}

void canvasBG::setDarkAppearance(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    update();
}

void canvasBG::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A light veil over the window's background: darker in the light
    // appearance, lighter in the dark one.
    painter.fillRect(rect(), m_dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 13));
}

void canvasBG::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Listeners hear of the new size before the pages are placed. An event filter on this widget,
    // such as CanvasFramesBinding's, runs earlier still, so the frames it feeds already hold the
    // new size.
    Q_EMIT resized(size());
    placePages();
}

bool canvasBG::overShownChild(const QPoint &position) const
{
    // Only a placed canvas leaves background around it; a page that fills
    // the workspace (the empty-project label) counts as background.
    if (!m_current || !m_placement)
        return false;
    const std::optional<QRect> rect = m_placement(m_current, const_cast<canvasBG *>(this));
    return rect && rect->contains(position);
}

void canvasBG::wheelEvent(QWheelEvent *event)
{
    // Wheel turns over the canvas itself are the canvas's own; only the
    // background around it pans here.
    if (!overShownChild(event->position().toPoint()) && !(splitViewMode && splitViewMode()) && panCanvas) {
        const QPointF delta = wheelScrollDelta(*event);
        if (delta.x() != 0)
            panCanvas(delta.x());
    }
    // The base class ignores the event, so the turn also goes on to the parent widget.
    QWidget::wheelEvent(event);
}

bool canvasBG::event(QEvent *event)
{
    // A page moved elsewhere (into a split-view pane, a project window)
    // leaves the stack, as it does a stacked widget.
    if (event->type() == QEvent::ChildRemoved) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child && child->isWidgetType() && indexOf(static_cast<QWidget *>(child)) >= 0)
            removeWidget(static_cast<QWidget *>(child));
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture && magnify)
            magnify(gesture->value());
        // Native gestures of every kind end here, though only the zoom kind calls a hook.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

QMenu *canvasBG::workspaceMenu()
{
    // Parented here and deleted on close, so a caller shows the menu once and must not keep the
    // pointer.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // An unset hook counts as a visible pane, which gives the "Hide" title.
    const bool leftHidden = leftPaneHidden && leftPaneHidden();
    const bool rightHidden = rightPaneHidden && rightPaneHidden();
    for (const WorkspaceMenuItem &item : workspaceMenuItems(leftHidden, rightHidden)) {
        if (item.separatorBefore)
            menu->addSeparator();
        QAction *action = menu->addAction(tr(item.title.toUtf8().constData()));
        action->setIcon(appIcon(iconGlyphForImageName(item.icon)));
        action->setData(item.tag);
        action->setToolTip(item.accessibility);
        switch (item.action) {
        case WorkspaceAction::CenterCanvas:
            connect(action, &QAction::triggered, this, [this] {
                if (centerCanvas)
                    centerCanvas();
            });
            break;
        case WorkspaceAction::FitWorkspace:
            connect(action, &QAction::triggered, this, [this] {
                if (fitWorkspace)
                    fitWorkspace();
            });
            break;
        case WorkspaceAction::HideSideBar:
            // The tag is copied because `item` ends with the loop, long before the click. It tells
            // hideSideBar which side is meant: 0 for the layer tree, 1 for the inspector.
            connect(action, &QAction::triggered, this, [this, tag = item.tag] {
                if (hideSideBar)
                    hideSideBar(tag);
            });
            break;
        }
    }
    return menu;
}

void canvasBG::contextMenuEvent(QContextMenuEvent *event)
{
    // The canvas has its own menu (from its page); only the background offers this one.
    if (overShownChild(event->pos())) {
        // Ignoring the event lets it travel on to the parent widget instead of ending here.
        event->ignore();
        return;
    }
    workspaceMenu()->popup(event->globalPos());
    event->accept();
}

} // namespace zunds
