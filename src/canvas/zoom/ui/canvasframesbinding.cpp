/*
 * Ties the frames and zoom held by CanvasFrames to the widgets that show them. Containers pull
 * rectangles through placement() and place(), while canvasGeometryChanged pushes them through
 * apply(), which also sets the page zoom. In the other direction, one event filter on containers,
 * canvases and the canvases' child widgets reports sizes, parent changes and wheel or pinch input
 * to the frames. place() registers a container and a canvas the first time it meets them, so
 * neither has to be announced beforehand.
 */
#include "canvas/zoom/ui/canvasframesbinding.h"

#include "canvas/bridge/canvasviewstate.h"
#include "canvas/zoom/canvasframes.h"
#include "platform/ui/webcanvasview.h"

#include <QChildEvent>
#include <QNativeGestureEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <cmath>

namespace zunds {

namespace {

CanvasContainerKey keyOf(QWidget *container)
{
    // The widget's address is the key, and 0 is left to mean "in no container". Keys must be
    // dropped when the widget is destroyed, since a later widget may get the same address.
    return CanvasContainerKey(container);
}

} // namespace

CanvasFramesBinding::CanvasFramesBinding(CanvasFrames &frames, QObject *parent)
    : QObject(parent), m_frames(&frames)
{
    connect(&frames, &CanvasFrames::canvasGeometryChanged, this, &CanvasFramesBinding::apply);
}

WebCanvasView *CanvasFramesBinding::canvasOf(ScriptView *view)
{
    // Null when the record belongs to some other kind of ScriptView; apply() then does nothing.
    return dynamic_cast<WebCanvasView *>(view);
}

CanvasPlacement CanvasFramesBinding::placement()
{
    // Containers may keep the function longer than this object lives. It then returns no
    // rectangle, and canvasBG lets the child fill the container.
    QPointer<CanvasFramesBinding> self(this);
    return [self](QWidget *child, QWidget *container) -> std::optional<QRect> {
        if (!self)
            return std::nullopt;
        return self->place(child, container);
    };
}

void CanvasFramesBinding::watchContainer(QWidget *container)
{
    // place() calls this on each layout, so a known container must return early, or the connection
    // below would pile up.
    if (!container || m_containers.contains(container))
        return;
    if (!m_frames)
        return;
    m_containers.insert(container);
    container->installEventFilter(this);
    // Reported at once, because a container that already has its size may send no resize event.
    m_frames->setContainerSize(keyOf(container), container->size());
    // The pointer serves only as a key here; the widget part is already gone when `destroyed`
    // arrives.
    connect(container, &QObject::destroyed, this, [this, container] {
        m_containers.remove(container);
        if (m_frames)
            m_frames->removeContainer(keyOf(container));
    });
}

void CanvasFramesBinding::watchCanvas(WebCanvasView *view)
{
    if (!view)
        return;
    // Converted while the view is whole, as the lambdas below need the ScriptView address even
    // when the view is being destroyed.
    ScriptView *script = view;
    view->installEventFilter(this);
    // Children made before the filter was installed send no ChildAdded to it; later ones are
    // caught in eventFilter().
    for (QObject *child : view->children())
        watchInputOf(view, child);
    connect(view, &QObject::destroyed, this, [this, script] {
        m_appliedZoom.remove(script);
        if (m_frames)
            m_frames->removeCanvas(script);
    });
    // A new page load starts at the engine's default zoom.
    connect(view, &QWebEngineView::loadFinished, this, [this, script] {
        // Forgetting the value forces a new setZoomFactor(). Otherwise a remembered 0.5 would
        // equal the shown 0.5 and apply() would skip the call.
        m_appliedZoom.remove(script);
        apply(script);
    });
}

void CanvasFramesBinding::watchInputOf(WebCanvasView *view, QObject *child)
{
    if (!child || !child->isWidgetType() || m_inputTargets.contains(child))
        return;
    m_inputTargets.insert(child, view);
    child->installEventFilter(this);
    connect(child, &QObject::destroyed, this, [this, child] { m_inputTargets.remove(child); });
}

std::optional<QRect> CanvasFramesBinding::place(QWidget *child, QWidget *container)
{
    auto *view = qobject_cast<WebCanvasView *>(child);
    if (!view || !container || !m_frames)
        return std::nullopt;
    ScriptView *script = view;
    // Done first, so the frames have the container's size before a canvas is prepared or fitted in
    // it.
    watchContainer(container);
    const CanvasContainerKey key = keyOf(container);
    // A new canvas is prepared, one that changed container is fitted again, and one that stayed
    // only has its rectangle read.
    if (!m_frames->knows(script)) {
        watchCanvas(view);
        m_frames->setCanvasContainer(script, key);
        m_frames->prepareNewCanvas(script);
    } else if (m_frames->containerOf(script) != key) {
        m_frames->setCanvasContainer(script, key);
        m_frames->refitCanvas(script);
    }
    return m_frames->displayRect(script);
}

void CanvasFramesBinding::containerResized(QWidget *container, const QSize &size)
{
    const CanvasContainerKey key = keyOf(container);
    if (!m_frames || m_frames->containerSize(key) == QSizeF(size))
        return;
    m_frames->setContainerSize(key, size);
    // The canvases shown there are sized for the new width and fitted again.
    for (QObject *child : container->children()) {
        auto *view = qobject_cast<WebCanvasView *>(child);
        // isVisibleTo() looks at the child relative to the container, so the shown canvas is
        // fitted even while the window itself is hidden, and other tabs' canvases are skipped.
        if (!view || !view->isVisibleTo(container) || m_frames->containerOf(view) != key)
            continue;
        m_frames->refitCanvas(view);
    }
}

void CanvasFramesBinding::apply(ScriptView *script)
{
    WebCanvasView *view = canvasOf(script);
    // A hidden canvas (another tab's) is placed when its container shows it.
    if (!view || m_applying || !m_frames || view->isHidden())
        return;
    const CanvasContainerKey key = m_frames->containerOf(script);
    const double scale = m_frames->shownScale(script);
    const auto applied = m_appliedZoom.constFind(script);
    // The tolerance keeps rounding noise from causing an engine call.
    if (applied == m_appliedZoom.cend() || std::abs(*applied - scale) > 1e-9) {
        view->setZoomFactor(scale);
        m_appliedZoom.insert(script, scale);
    }
    QWidget *parent = view->parentWidget();
    // While the view's parent is not the container on record, as in the middle of a move, the
    // rectangle would be in the wrong coordinates. place() supplies it once the new container lays
    // the canvas out.
    if (key == 0 || !parent || keyOf(parent) != key)
        return;
    // setGeometry() sends events at once; the flag stops a geometry signal raised by them from
    // entering apply() again.
    m_applying = true;
    view->setGeometry(m_frames->displayRect(script));
    m_applying = false;
}

bool CanvasFramesBinding::canvasInput(WebCanvasView *view, QEvent *event)
{
    if (!m_frames)
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Both axes are added because a turn may be reported on either, and only the sign counts:
        // -120 gives one step out, 0 gives none.
        if (wheel->modifiers() & Qt::ControlModifier) {
            // The engine's own zoom never runs: Ctrl+wheel steps the canvas zoom.
            const int direction = wheel->angleDelta().y() + wheel->angleDelta().x();
            m_frames->wheelZoom(direction > 0 ? 1 : direction < 0 ? -1 : 0);
            // Accepted, or the application hands the turn on to the parents.
            wheel->accept();
            return true;
        }
        if (wheel->modifiers() & Qt::AltModifier)
            return false;
        const QPointF delta = wheelScrollDelta(*wheel);
        // Sideways must be more than twice the vertical part: (30, 10) pans, (30, 20) does not.
        // The page still gets the turn either way, as false is returned.
        if (std::abs(delta.x()) > 2 * std::abs(delta.y()))
            m_frames->processCanvasPan(view, delta.x());
        return false;
    }
    case QEvent::NativeGesture: {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            m_frames->magnify(gesture->value());
            gesture->accept();
            return true;
        }
        // Swallowed without any action, so the engine does not zoom by itself.
        if (gesture->gestureType() == Qt::SmartZoomNativeGesture) {
            gesture->accept();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool CanvasFramesBinding::eventFilter(QObject *watched, QEvent *event)
{
    // Containers are tested first. Returning false lets the widget handle its own resize
    // afterwards.
    if (auto *container = qobject_cast<QWidget *>(watched); container && m_containers.contains(container)) {
        if (event->type() == QEvent::Resize)
            containerResized(container, static_cast<QResizeEvent *>(event)->size());
        return false;
    }
    if (auto *view = qobject_cast<WebCanvasView *>(watched)) {
        if (event->type() == QEvent::ChildAdded)
            watchInputOf(view, static_cast<QChildEvent *>(event)->child());
        else if (event->type() == QEvent::Show)
            apply(view); // hidden canvases were left where they were
        else if (event->type() == QEvent::ParentChange) {
            // A move to an unwatched parent clears the record. A move to a watched one is left to
            // place(), which sees the different key and fits the canvas again.
            QWidget *parent = view->parentWidget();
            if (m_frames && (!parent || !m_containers.contains(parent)))
                m_frames->setCanvasContainer(view, 0);
        }
        // Input reaches the page's render widget first (below); a turn the
        // page leaves unused comes back up here and is not taken twice.
        return false;
    }
    // Null for an object that was never registered, and also once its canvas has been deleted.
    if (const auto target = m_inputTargets.value(watched); target)
        return canvasInput(target, event);
    return false;
}

} // namespace zunds
