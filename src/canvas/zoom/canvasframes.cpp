/*
 * Keeps a record of frame and zoom for each canvas and of size and bounds origin for each
 * container, and recalculates them when the breakpoint, the container or the zoom changes. The
 * zoom commands and the fit end in setZoomScale, which records the new scale at once and has
 * applyZoom write the frame, the drawn scale and the origin, directly or step by step. Listeners
 * learn of new geometry through canvasGeometryChanged. A canvas must first be registered with
 * setCanvasContainer; sizing and zooming ignore unknown ones. Outside split view a zoom change
 * carries over to the other canvases.
 */
#include "canvas/zoom/canvasframes.h"

#include "canvas/bridge/breakpoints.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/scriptview.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <cmath>

namespace zunds {

CanvasFrames::CanvasFrames(QObject *parent) : QObject(parent)
{
    m_labelTimer.setInterval(zoom::labelStepMs);
    connect(&m_labelTimer, &QTimer::timeout, this, &CanvasFrames::stepLabelCount);
}

CanvasFrames::~CanvasFrames()
{
    // The animation is a child object, deleted only by the QObject base after the members are
    // gone. Stopping it here ends its steps while the maps they use still exist.
    if (m_animation)
        m_animation->stop();
}

ScriptView *CanvasFrames::active() const
{
    // Host callbacks are optional: without this one there is no active canvas, and the commands
    // that need one do nothing.
    return m_host.activeCanvas ? m_host.activeCanvas() : nullptr;
}

bool CanvasFrames::splitMode() const
{
    return m_host.splitViewMode && m_host.splitViewMode();
}

// --- containers and canvases ---

void CanvasFrames::setContainerSize(CanvasContainerKey container, const QSizeF &size)
{
    // Key 0 is never stored, so looking it up gives a default Container, whose QSizeF is invalid
    // with width and height -1.
    if (container == 0)
        return;
    m_containers[container].size = size;
}

QSizeF CanvasFrames::containerSize(CanvasContainerKey container) const
{
    return m_containers.value(container).size;
}

QPointF CanvasFrames::boundsOrigin(CanvasContainerKey container) const
{
    return m_containers.value(container).boundsOrigin;
}

void CanvasFrames::setCanvasContainer(ScriptView *canvas, CanvasContainerKey container)
{
    if (!canvas)
        return;
    // This is the one place that creates a canvas record, starting at scale 1. For a known canvas
    // only the container changes; frame and zoom stay until it is sized again.
    m_canvases[canvas].container = container;
    if (container != 0 && !m_containers.contains(container))
        m_containers.insert(container, Container{});
}

CanvasContainerKey CanvasFrames::containerOf(ScriptView *canvas) const
{
    return m_canvases.value(canvas).container;
}

void CanvasFrames::removeCanvas(ScriptView *canvas)
{
    m_canvases.remove(canvas);
}

void CanvasFrames::removeContainer(CanvasContainerKey container)
{
    m_containers.remove(container);
    // The canvases keep their frames and zoom but belong to no container, so sizing and centring
    // skip them until they get a new one.
    for (Canvas &canvas : m_canvases)
        if (canvas.container == container)
            canvas.container = 0;
}

QRectF CanvasFrames::frame(ScriptView *canvas) const
{
    return m_canvases.value(canvas).frame;
}

void CanvasFrames::setFrame(ScriptView *canvas, const QRectF &frame)
{
    const auto it = m_canvases.find(canvas);
    // An unchanged frame sends no signal, which spares listeners needless work and stops a slot
    // that sets the same frame from looping.
    if (it == m_canvases.end() || it->frame == frame)
        return;
    it->frame = frame;
    Q_EMIT canvasGeometryChanged(canvas);
}

double CanvasFrames::zoomScale(ScriptView *canvas) const
{
    const auto it = m_canvases.constFind(canvas);
    return it == m_canvases.cend() ? 1.0 : it->zoomScale;
}

double CanvasFrames::shownScale(ScriptView *canvas) const
{
    const auto it = m_canvases.constFind(canvas);
    return it == m_canvases.cend() ? 1.0 : it->shownScale;
}

QRect CanvasFrames::displayRect(ScriptView *canvas) const
{
    const auto it = m_canvases.constFind(canvas);
    if (it == m_canvases.cend())
        return {};
    // Uses the drawn scale rather than the recorded one, so the widget follows a running
    // animation. The namespace is spelled out because the member function hides the free function
    // of the same name.
    return zunds::displayRect(it->frame, m_containers.value(it->container).boundsOrigin, it->shownScale);
}

// --- sizing for the breakpoint ---

int CanvasFrames::getDesktopWebViewWidth(ScriptView *canvas) const
{
    const auto it = m_canvases.constFind(canvas);
    const double width = it == m_canvases.cend() ? 0.0 : m_containers.value(it->container).size.width();
    return desktopWebViewWidth(canvasViewState().activeBreakpoint, width, zoomScale(canvas));
}

void CanvasFrames::setWebviewWidth(ScriptView *canvas, bool sync)
{
    const auto it = m_canvases.constFind(canvas);
    if (it == m_canvases.cend() || it->container == 0)
        return;
    const Container container = m_containers.value(it->container);
    // Only the vertical position is carried over from the old frame; the rest is worked out from
    // the width, the container and the recorded zoom.
    const QRectF frame = webViewFrameForWidth(
        getDesktopWebViewWidth(canvas), canvasViewState().scrollBarsForced, container.size.width(),
        container.size.height(), it->frame.y(), it->zoomScale, container.boundsOrigin.x());
    setFrame(canvas, frame);
    if (sync)
        syncWebCanvasFrames(frame);
}

void CanvasFrames::prepareNewCanvas(ScriptView *canvas)
{
    const auto it = m_canvases.find(canvas);
    if (it == m_canvases.end() || it->container == 0)
        return;
    // The project shown so far goes back to 100 % first; outside split view
    // every canvas shares its zoom.
    if (ScriptView *current = active(); current && current != canvas && zoomScale(current) != 1.0)
        setZoomScale(1.0, false, current);
    // Written directly, so it holds even while a running animation makes setZoomScale return
    // early. It must come before the sizing, which reads the recorded zoom.
    it->zoomScale = it->shownScale = 1.0;
    const QSizeF size = m_containers.value(it->container).size;
    // The height is one less than the container's, so 900 gives 899, and never falls below 0 when
    // the container has no size yet.
    it->frame = QRectF(0, 0, getDesktopWebViewWidth(canvas), std::max(0.0, size.height() - 1));
    setWebviewWidth(canvas, false);
    autoCenterWebView(canvas);
    zoomFitWebViewCanvas(canvas);
    Q_EMIT canvasGeometryChanged(canvas);
}

void CanvasFrames::refitCanvas(ScriptView *canvas)
{
    if (!m_canvases.contains(canvas))
        return;
    // Only the active canvas passes its frame on, and not in split view, where each pane is sized
    // by itself.
    setWebviewWidth(canvas, canvas == active() && !splitMode());
    zoomFitWebViewCanvas(canvas);
}

// --- zoom ---

void CanvasFrames::applyZoom(ScriptView *canvas, const ZoomFrames &frames, double shown)
{
    const auto it = m_canvases.find(canvas);
    // An animation can still be running when its canvas is removed; its remaining steps then find
    // no record and are dropped.
    if (it == m_canvases.end())
        return;
    it->frame = frames.frame;
    it->shownScale = shown;
    if (it->container != 0)
        m_containers[it->container].boundsOrigin = frames.boundsOrigin;
    Q_EMIT canvasGeometryChanged(canvas);
}

void CanvasFrames::setZoomScale(double scale, bool animated, ScriptView *canvas)
{
    // A request made during an animation is dropped, not queued. The QPointer turns null by itself
    // once the finished animation has been deleted.
    if (m_animation)
        return;
    const auto it = m_canvases.find(canvas);
    if (it == m_canvases.end())
        return;
    const Container container = m_containers.value(it->container);
    // Clamping comes before the comparison, so zooming further at a limit counts as no change and
    // sends no signal.
    const double s = clampZoom(scale);
    const double old = it->zoomScale;
    if (old == s)
        return;

    // Recorded before the width is computed, because getDesktopWebViewWidth reads this value.
    it->zoomScale = s;
    // The desktop width depends on whether the canvas is zoomed at all; the
    // room for an always-visible scroll bar stays, so the page keeps its width.
    const int width =
        getDesktopWebViewWidth(canvas) + (canvasViewState().scrollBarsForced ? kForcedScrollBarWidth : 0);
    const ZoomFrames target = zoomFrames(old, s, container.size, container.boundsOrigin, it->frame, width);
    Q_EMIT zoomScaleChanged(canvas, s);

    if (animated) {
        const QRectF startFrame = it->frame;
        const QPointF startOrigin = container.boundsOrigin;
        const QSizeF size = container.size;
        auto *animation = new QVariantAnimation(this);
        animation->setDuration(zoom::animationMs);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this, canvas, old, s, startFrame, startOrigin, size, width](const QVariant &value) {
                    const double t = value.toDouble();
                    // Each step is computed from the copied start values, not from the previous
                    // step, so rounding does not add up. From 1.0 to 1.5, a value of 0.5 shows
                    // 1.25.
                    const double shown = old + (s - old) * t;
                    const ZoomFrames step = zoomFrames(old, shown, size, startOrigin, startFrame, width);
                    applyZoom(canvas, step, shown);
                });
        // The end state is applied once more from `target`, so the canvas lands exactly on `s` and
        // on the frame handed to the other canvases.
        connect(animation, &QVariantAnimation::finished, this,
                [this, canvas, target, s] { applyZoom(canvas, target, s); });
        m_animation = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        applyZoom(canvas, target, s);
    }

    // The other canvases take the final scale and frame at once, even while this one is still
    // animating towards them.
    if (!splitMode()) {
        for (ScriptView *other : m_canvases.keys()) {
            if (other == canvas)
                continue;
            Canvas &c = m_canvases[other];
            c.zoomScale = c.shownScale = s;
            Q_EMIT zoomScaleChanged(other, s);
        }
        syncWebCanvasFrames(target.frame);
    }
}

void CanvasFrames::zoomStep(bool in)
{
    // In preview mode the step never reaches the canvas, even if the host has set no previewZoom.
    if (m_host.previewMode && m_host.previewMode()) {
        if (m_host.previewZoom)
            m_host.previewZoom(in);
        return;
    }
    ScriptView *canvas = active();
    if (!canvas)
        return;
    // A level chosen by hand clears the fit latch, which the next fit calculation takes as input.
    canvasViewState().fitZoomLatched = false;
    const double scale = zoomScale(canvas);
    // Steps multiply or divide by the same factor, so one in and one out return to the starting
    // level unless a limit cut one short.
    setZoomScale(in ? scale * zoom::step : scale / zoom::step, true, canvas);
    setZoomBtnLabel(true);
}

void CanvasFrames::zoomInCanvas()
{
    zoomStep(true);
}

void CanvasFrames::zoomOutCanvas()
{
    zoomStep(false);
}

void CanvasFrames::zoomTo100()
{
    ScriptView *canvas = active();
    if (!canvas)
        return;
    canvasViewState().fitZoomLatched = false;
    setZoomScale(1.0, false, canvas);
    setZoomBtnLabel(false);
}

void CanvasFrames::zoomOutCanvasMax()
{
    ScriptView *canvas = active();
    if (!canvas)
        return;
    canvasViewState().fitZoomLatched = false;
    setZoomScale(zoom::minimum, false, canvas);
    setZoomBtnLabel(false);
}

void CanvasFrames::zoomInFit()
{
    if (ScriptView *canvas = active())
        zoomFitWebViewCanvas(canvas);
}

void CanvasFrames::magnify(double magnification)
{
    if (m_host.previewMode && m_host.previewMode())
        return;
    ScriptView *canvas = active();
    if (!canvas)
        return;
    canvasViewState().fitZoomLatched = false;
    // Not animated: setZoomScale ignores calls while an animation runs, so the following
    // increments of the pinch would be lost.
    setZoomScale(pinchZoom(magnification, zoomScale(canvas)), false, canvas);
    setZoomBtnLabel(false);
}

void CanvasFrames::wheelZoom(int steps)
{
    // Only the sign counts: a turn of 3 zooms by one step, just like a turn of 1, and 0 does
    // nothing.
    if (steps > 0)
        zoomInCanvas();
    else if (steps < 0)
        zoomOutCanvas();
}

// Not a plain getter: it stores the new latch state, so a second call may start from a different
// one.
double CanvasFrames::getFitWorkspaceZoomLevel(ScriptView *canvas)
{
    const FitResult fit =
        fitWorkspaceZoomLevel(zoomScale(canvas), frame(canvas).width(),
                              containerSize(containerOf(canvas)).width(), canvasViewState().fitZoomLatched);
    canvasViewState().fitZoomLatched = fit.latched;
    return fit.zoom;
}

void CanvasFrames::zoomFitWebViewCanvas(ScriptView *canvas)
{
    // Without a usable container width there is nothing to fit to; this also catches the -1 of an
    // unknown container.
    if (!m_canvases.contains(canvas) || containerSize(containerOf(canvas)).width() <= 0)
        return;
    setZoomScale(getFitWorkspaceZoomLevel(canvas), false, canvas);
    setZoomBtnLabel(false);
}

void CanvasFrames::fitWorkspace()
{
    ScriptView *canvas = active();
    if (!canvas)
        return;
    // Going to 100 % first makes the fit start from scale 1 instead of the current zoom.
    setZoomScale(1.0, false, canvas);
    zoomFitWebViewCanvas(canvas);
}

void CanvasFrames::autoCenterWebView(ScriptView *canvas)
{
    const auto it = m_canvases.find(canvas);
    if (it == m_canvases.end() || it->container == 0)
        return;
    Container &container = m_containers[it->container];
    const double s = it->zoomScale;
    const SidebarOverlap sidebars = m_host.sidebars ? m_host.sidebars() : SidebarOverlap{};
    const double x =
        autoCenterDisplayX(container.size.width(), it->frame.width() * s,
                           normalizedBreakpoint(canvasViewState().activeBreakpoint) == 1, sidebars);
    // `x` is in screen units and is divided by the scale to get container coordinates: 100 at
    // scale 0.5 becomes 200. The same centred value becomes the bounds origin in the call below,
    // so the frame starts `x / s` to the right of it.
    it->frame.moveTo(centerCanvasBoundsX(s, container.size.width()) + x / s, 0);
    centerCanvasOnZoom(canvas);
}

void CanvasFrames::centerCanvasOnZoom(ScriptView *canvas)
{
    const auto it = m_canvases.constFind(canvas);
    if (it == m_canvases.cend() || it->container == 0)
        return;
    Container &container = m_containers[it->container];
    // The vertical origin goes back to 0 and only the horizontal one depends on the zoom. The
    // origin belongs to the container, so it holds for every canvas in it.
    container.boundsOrigin = QPointF(centerCanvasBoundsX(it->zoomScale, container.size.width()), 0);
    Q_EMIT canvasGeometryChanged(canvas);
}

} // namespace zunds
