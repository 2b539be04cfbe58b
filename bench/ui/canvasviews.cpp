// The canvas at its breakpoint widths, beside the bare widget work under it:
//  - a breakpoint switch until the page reports its new inner width, beside a
//    bare resize of the same view to the same widths with the same wait;
//  - 1,000 pan steps with four open canvases kept in step, beside 1,000 bare
//    setGeometry calls moving the same view.
//   build/bench/bench_canvasviews
#include "webbench.h"

#include "app/document/canvasviews.h"
#include "app/document/zundsdocument.h"
#include "canvas/bridge/breakpoints.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/bridge/viewmodes.h"
#include "canvas/zoom/canvasframes.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "canvas/zoom/ui/canvasframesbinding.h"
#include "platform/ui/webcanvasview.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace zunds;

namespace {

ZundsDocument *g_document = nullptr;
canvasBG *g_workspace = nullptr;
// The first view is the one that gets resized and asked for its width; the others are there to be
// panned along. main deletes them all at the end.
QList<WebCanvasView *> g_views;

// Waits until the page of the first canvas reports an inner width of `width`.
void waitForWidth(int width)
{
    // The listener is connected before the script runs. The script compares innerWidth once per
    // animation frame and posts only when it equals the wanted width, so the wait ends when the
    // page itself has been laid out, not when the widget was resized.
    QEventLoop loop;
    auto connection = QObject::connect(g_views.first(), &WebCanvasView::scriptMessageReceived, &loop,
                                       [&](const QString &name, const QVariant &body) {
                                           // Checking the number as well as the name keeps a late
                                           // message for another width from ending this wait.
                                           if (name == QLatin1String("matchCount") && body.toInt() == width)
                                               loop.quit();
                                       });
    // Ends the wait after 5 seconds, so a width that is never reached cannot hang the run.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    g_views.first()->executeJS(QStringLiteral("(function(){var w=%1;function check(){if(innerWidth===w)"
                                              "window.webkit.messageHandlers.matchCount.postMessage(w);"
                                              "else requestAnimationFrame(check);}check();})();")
                                   .arg(width));
    loop.exec();
    QObject::disconnect(connection);
}

// Starts from mode 2, which main has set, so the first pass goes to 3 and each pass is a real
// change.
void BM_BreakpointSwitchUntilThePageHasItsWidth(benchmark::State &state)
{
    CanvasViewModes &modes = *canvasViews(*g_document).modes;
    CanvasFrames &frames = *canvasViews(*g_document).frames;
    int n = 2;
    for (auto _ : state) {
        n = n == 2 ? 3 : 2;
        modes.processSettingViewMode(n);
        // Asks for the frame's width after the switch. It is cut to a whole number because the
        // page compares it with innerWidth, which is an integer.
        waitForWidth(int(frames.frame(g_views.first()).width()));
    }
}

void BM_BareResizeUntilThePageHasItsWidth(benchmark::State &state)
{
    WebCanvasView *view = g_views.first();
    // The same two widths the breakpoint switch alternates between.
    const int widths[] = {768 + kForcedScrollBarWidth, 576 + kForcedScrollBarWidth};
    int i = 0;
    for (auto _ : state) {
        // The first pass takes widths[1], the narrower one, since the view starts at the wider one
        // of mode 2; a resize to the same size would measure nothing.
        i = 1 - i;
        view->resize(widths[i], view->height());
        waitForWidth(widths[i]);
    }
    // The loop resized the widget without telling CanvasFrames, so the width is set through it
    // again before the next benchmark.
    canvasViews(*g_document).frames->setWebviewWidth(view, true);
}

// Pans by +90 and -90 in turn, so the 1,000 steps of a pass add up to zero and the canvases do not
// drift away over the passes.
void BM_ThousandPanStepsFourCanvases(benchmark::State &state)
{
    CanvasFrames &frames = *canvasViews(*g_document).frames;
    ScriptView *active = g_document->WKwebCanvas();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            frames.processCanvasPan(active, (i & 1) ? -90.0 : 90.0);
    }
}

// Each position is worked out from start, 60 pixels to the right on even steps and none on odd
// ones. Two calls in a row thus never ask for the same place, which Qt would skip as no change.
void BM_ThousandBareSetGeometry(benchmark::State &state)
{
    WebCanvasView *view = g_views.first();
    const QRect start = view->geometry();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            view->setGeometry(start.translated((i & 1) ? 0 : 60, 0));
    }
    view->setGeometry(start);
}

BENCHMARK(BM_BreakpointSwitchUntilThePageHasItsWidth)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareResizeUntilThePageHasItsWidth)->Iterations(200)->Unit(benchmark::kMillisecond);
// One pass is 1,000 steps, so the milliseconds shown per pass read directly as microseconds per
// step.
BENCHMARK(BM_ThousandPanStepsFourCanvases)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandBareSetGeometry)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    ZundsDocument document;
    g_document = &document;
    // Has to come before the first use of canvasViews(document): the binding below and the
    // benchmarks dereference its frames and modes.
    wireCanvasViews(document);
    canvasBG workspace;
    g_workspace = &workspace;
    workspace.resize(1300, 800);
    CanvasFramesBinding binding(*canvasViews(document).frames);
    binding.watchContainer(&workspace);
    workspace.setPlacement(binding.placement());
    workspace.show();
    // Goes with the bare resize, whose two widths both include kForcedScrollBarWidth.
    canvasViewState().scrollBarsForced = true;
    // Creates projects BENCH000 to BENCH003, each view being added to the workspace and to the
    // document under the same ID.
    for (int i = 0; i < 4; ++i) {
        auto *view = new WebCanvasView;
        view->setProjectID(QStringLiteral("BENCH00%1").arg(i));
        workspace.addWidget(view);
        document.addProject(view->projectID(), view, {});
        g_views.append(view);
    }
    // Document and workspace must agree on the first canvas, because the pan takes the document's
    // active view while the others use g_views.first().
    document.selectProjectWithID(g_views.first()->projectID());
    workspace.setCurrentWidget(g_views.first());
    {
        // Only this canvas loads the editor page, as waitForWidth runs its script nowhere else.
        // The signal is connected before loading starts so it cannot be missed, and the timer
        // gives up after 30 seconds.
        QEventLoop loop;
        QObject::connect(g_views.first(), &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        g_views.first()->loadEditorPage();
        loop.exec();
    }
    // At 100 % the page's width is exactly the frame's.
    canvasViews(document).frames->zoomTo100();
    // The breakpoint benchmark counts on mode 2 as its starting point.
    canvasViews(document).modes->processSettingViewMode(2);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The views go while the workspace still exists; Qt takes a deleted child out of its parent,
    // so the workspace does not delete them a second time.
    qDeleteAll(g_views);
    return 0;
}
