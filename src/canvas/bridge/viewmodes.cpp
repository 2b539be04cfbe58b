/*
 * Switches the canvas between breakpoints and keeps the view-option classes on the page's root
 * element in step with the program. A switch writes the shared canvasViewState() first and then
 * goes to the frames, the preview hooks, the active page, the code page and the signal, in that
 * order. The scroll-bar check works the other way: it asks the page, and the answer comes back
 * through scrollBarStyleChanged. Host callbacks may be unset, so each is tested before its call.
 * Two free functions turn a cursor marker message into a request and a frame.
 */
#include "canvas/bridge/viewmodes.h"

#include "canvas/bridge/breakpoints.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/scriptmessagerowhelpers.h"
#include "canvas/scriptview.h"
#include "canvas/zoom/canvasframes.h"
#include "classes/classsystemhooks.h"
#include "preview/previewhooks.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcViewModes, "zunds.canvas.viewmodes", QtInfoMsg)

namespace zunds {

std::optional<EditMarkerRequest> parseEditMarker(const QVariant &body)
{
    const QVariant parsed = rows::readJsonData(body);
    if (parsed.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = parsed.toMap();
    EditMarkerRequest request;
    request.value = map.value(QStringLiteral("value")).toString();
    const QVariant show = map.value(QStringLiteral("show"));
    request.show = rows::bodyBool(show).value_or(false);
    // This looks for the text anywhere in the value, so "border-radius: 8px" takes a point while
    // "border-top-left-radius: 8px" does not.
    if (request.value.contains(QLatin1String("border-radius"))) {
        // Numbers from the page are taken as numbers or not at all.
        const QVariant x = map.value(QStringLiteral("x"));
        const QVariant y = map.value(QStringLiteral("y"));
        auto isNumber = [](const QVariant &v) {
            const int type = v.metaType().id();
            return type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
        };
        const bool numbers = isNumber(x) && isNumber(y);
        if (numbers) {
            request.fromPagePoint = true;
            request.x = x.toDouble();
            request.y = y.toDouble();
        }
    }
    return request;
}

QRectF editMarkerFrame(double labelWidth, double height, const QPointF &point)
{
    // A label 60 wide, 24 high, at (200, 100) gives a width of 80 and the frame (160, 58, 80, 24),
    // whose centre lies at (200, 70).
    const double width = labelWidth + 20;
    return QRectF(point.x() - width * 0.5, point.y() - height * 0.5 - 30, width, height);
}

CanvasViewModes::CanvasViewModes(CanvasFrames &frames, Host host, QObject *parent)
    : QObject(parent), m_frames(frames), m_host(std::move(host))
{
}

int CanvasViewModes::activeBreakpoint() const
{
    return canvasViewState().activeBreakpoint;
}

void CanvasViewModes::processSettingViewMode(int n)
{
    const int breakpoint = normalizedBreakpoint(n);
    // Read once before the switch, so both tests below use the same answer.
    const bool preview = m_host.previewMode && m_host.previewMode();
    CanvasViewState &state = canvasViewState();
    if (breakpoint != state.activeBreakpoint) {
        // Stored before the calls below, so anything they reach that asks activeBreakpoint() gets
        // the new number.
        state.activeBreakpoint = breakpoint;
        classSystemHooks().showActiveBreakpoint(breakpoint);
        state.fitZoomLatched = false;

        ScriptView *active = m_host.activeCanvas ? m_host.activeCanvas() : nullptr;
        m_frames.setWebviewWidth(active, true);
        // In split view the scale goes back to 1.0 before the width is set and the zoom fitted,
        // canvas by canvas. Otherwise only the active canvas is fitted.
        if (m_host.splitViewMode && m_host.splitViewMode()) {
            const QList<ScriptView *> canvases = m_host.canvases ? m_host.canvases() : QList<ScriptView *>{};
            for (ScriptView *canvas : canvases) {
                m_frames.setZoomScale(1.0, false, canvas);
                m_frames.setWebviewWidth(canvas, false);
                m_frames.zoomFitWebViewCanvas(canvas);
            }
        } else if (active) {
            m_frames.zoomFitWebViewCanvas(active);
        }

        previewHooks().generateNewTempScreenShot();
        if (active)
            active->executeJS(QStringLiteral("setCanvasDeviceView(%1);").arg(breakpoint));
        // The global is set before onElementsSelected runs in the same script, so that handler
        // already sees the new breakpoint.
        if (m_host.executeCodePageJS)
            m_host.executeCodePageJS(
                QStringLiteral("zundsappActiveBreakpoint = %1;onElementsSelected(zundsSelectedElements);")
                    .arg(breakpoint));
        previewHooks().hideTempScreenShotShot(false, 0.1);

        if (!preview) {
            if (m_host.addNewNotification)
                m_host.addNewNotification(tr("You can change the visual characteristics of any element on a "
                                             "specific breakpoint using custom classes."),
                                          QStringLiteral("customClassBreakpoint"), true);
            if (m_host.focusActiveCanvas)
                m_host.focusActiveCanvas();
        }
        // The signal follows once state, canvases and class data have been dealt with. Choosing
        // the breakpoint that already shows emits nothing.
        classSystemHooks().refreshActiveClassData();
        Q_EMIT activeBreakpointChanged(breakpoint);
    }
    // Outside the comparison above, so the preview is told even when the breakpoint did not
    // change.
    if (preview)
        previewHooks().setPreviewModeBreakpoint(breakpoint);
}

void CanvasViewModes::setViewMode(int tag)
{
    processSettingViewMode(tag);
}

void CanvasViewModes::checkIfScrollBarsAreForced()
{
    ScriptView *active = m_host.activeCanvas ? m_host.activeCanvas() : nullptr;
    if (!active)
        return;
    // The answer may arrive after this object is gone; the QPointer is then null and the answer is
    // dropped.
    QPointer<CanvasViewModes> self(this);
    // An inner width of 1200 with a client width of 1185 gives 15, so the bars count as forced; 0
    // means they take no room.
    active->evaluate(QStringLiteral("window.innerWidth - document.documentElement.clientWidth"),
                     [self](const QVariant &answer) {
                         if (!self)
                             return;
                         // Only a number counts; anything else leaves the style alone.
                         const int type = answer.metaType().id();
                         if (type != QMetaType::Double && type != QMetaType::Int &&
                             type != QMetaType::LongLong)
                             return;
                         self->scrollBarStyleChanged(answer.toDouble() > 0);
                     });
}

void CanvasViewModes::scrollBarStyleChanged(bool forced)
{
    // Recorded even when no canvas is active to receive the class.
    canvasViewState().scrollBarsForced = forced;
    ScriptView *active = m_host.activeCanvas ? m_host.activeCanvas() : nullptr;
    if (active)
        active->executeJS(forced ? QStringLiteral("$('#doc-root').addClass('forced-scrollbar-style');")
                                 : QStringLiteral("$('#doc-root').removeClass('forced-scrollbar-style');"));
    qCDebug(lcViewModes) << "Scroll bars forced:" << forced;
}

void CanvasViewModes::reEnableCanvasViewModes(ScriptView *canvas)
{
    ScriptView *active = canvas ? canvas : m_host.activeCanvas ? m_host.activeCanvas() : nullptr;
    if (!active)
        return;
    // Classes are only added here, so an option that is off leaves the page as it is.
    if (m_host.wireframeMode && m_host.wireframeMode())
        active->executeJS(QStringLiteral("$('#doc-root').addClass('wireframe-mode');"));
    if (m_host.outlineMode && m_host.outlineMode())
        active->executeJS(QStringLiteral("$('#doc-root').addClass('outline-mode');"));
    if (m_host.darkSiteMode && m_host.darkSiteMode())
        active->executeJS(QStringLiteral("$('#doc-root').addClass('site-dark-mode dark-theme');"));
}

} // namespace zunds
