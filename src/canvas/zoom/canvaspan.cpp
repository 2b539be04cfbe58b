// Panning the canvases sideways, keeping the tabs' canvases in step, and the
// zoom button's label: the rest of CanvasFrames.
#include "canvas/zoom/canvasframes.h"

#include "canvas/scriptview.h"

namespace zunds {

// --- pan ---

void CanvasFrames::processCanvasPan(ScriptView *canvas, double deltaX)
{
    if ((m_host.horizontalScrollActive && m_host.horizontalScrollActive()) ||
        (m_host.previewMode && m_host.previewMode()) ||
        (m_host.horizontalScrollLocked && m_host.horizontalScrollLocked()))
        return;
    const auto it = m_canvases.constFind(canvas);
    if (it == m_canvases.cend() || it->container == 0)
        return;
    const Container container = m_containers.value(it->container);
    PanInput in;
    in.delta = deltaX;
    in.frameX = it->frame.x();
    in.frameWidth = it->frame.width();
    in.scale = it->zoomScale;
    in.containerWidth = container.size.width();
    in.boundsX = container.boundsOrigin.x();
    if (m_host.sidebars)
        in.sidebars = m_host.sidebars();
    const PanResult pan = panPosition(in);
    if (pan.haptic && m_host.hapticFeedback)
        m_host.hapticFeedback();
    QRectF moved = it->frame;
    moved.moveLeft(pan.x);
    setFrame(canvas, moved);
    if (!splitMode())
        syncWebCanvasFrames(moved);
}

void CanvasFrames::syncWebCanvasFrames(const QRectF &frame)
{
    ScriptView *current = active();
    for (auto it = m_canvases.begin(); it != m_canvases.end(); ++it) {
        // A canvas in a project window of its own keeps its own frame.
        if (it.key() == current || it->container == 0 || it->frame == frame)
            continue;
        it->frame = frame;
        Q_EMIT canvasGeometryChanged(it.key());
    }
}

// --- zoom button ---

void CanvasFrames::setLabel(const QString &label)
{
    if (m_label == label)
        return;
    m_label = label;
    Q_EMIT zoomLabelChanged(label);
}

void CanvasFrames::setZoomBtnLabel(bool animated)
{
    ScriptView *canvas = active();
    const int value = zoomPercent(canvas ? zoomScale(canvas) : 1.0);
    // A new count replaces one still running, so the label always ends on
    // the latest value.
    m_labelTimer.stop();
    m_labelSteps.clear();
    if (!animated) {
        setLabel(zoomLabelText(value, false));
        return;
    }
    const int current = percentInLabel(m_label);
    if (current == value)
        return;
    if (current < 0) {
        setLabel(zoomLabelText(value, true));
        return;
    }
    m_labelSteps = labelCountValues(current, value);
    stepLabelCount();
    if (!m_labelSteps.isEmpty())
        m_labelTimer.start();
}

void CanvasFrames::stepLabelCount()
{
    if (m_labelSteps.isEmpty()) {
        m_labelTimer.stop();
        return;
    }
    setLabel(zoomLabelText(m_labelSteps.takeFirst(), true));
    if (m_labelSteps.isEmpty())
        m_labelTimer.stop();
}

} // namespace zunds
