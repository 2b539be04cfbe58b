// Round trip into the editor page and back: a script run by executeJS that
// posts a script message, with and without the dispatcher behind it, beside
// an empty runJavaScript call. Each benchmark runs 1,000 calls and reports
// the median and 99th percentile in microseconds.
//   build/bench/bench_canvasroundtrip
#include "webbench.h"

#include "app/document/zundsdocument.h"
#include "platform/ui/webcanvasview.h"


#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

// Both point to objects on main's stack. They are set before the benchmarks run and are valid only
// until main returns.
WebCanvasView *g_view = nullptr;
ZundsDocument *g_document = nullptr;

using bench::runTimed;

// The floor for the other two: the shortest script, timed until its result callback ends the loop.
void BM_EmptyRunJavaScript(benchmark::State &state)
{
    runTimed(state, [](QEventLoop &loop) {
        g_view->evaluate(QStringLiteral("0"), [&loop](const QVariant &) { loop.quit(); });
    });
}

// One listener serves all 1,000 calls, and current tells it which event loop to end. It does not
// look at the message name, so the first message to arrive ends the call.
void BM_ExecuteJSToMessage(benchmark::State &state)
{
    QEventLoop *current = nullptr;
    auto connection = QObject::connect(g_view, &WebCanvasView::scriptMessageReceived,
                                       [&current](const QString &, const QVariant &) {
                                           // Still null until the first timed call, so a message
                                           // that arrives earlier is ignored.
                                           if (current)
                                               current->quit();
                                       });
    runTimed(state, [&current](QEventLoop &loop) {
        // Set before the script starts, so the listener knows the loop when the answer comes.
        current = &loop;
        g_view->executeJS(QStringLiteral("window.webkit.messageHandlers.matchCount.postMessage(1);"));
    });
    // The view outlives this function but current does not; left connected, the listener would use
    // a dead variable in the next benchmark.
    QObject::disconnect(connection);
}

// Takes the longer way: the page's message reaches the view's signal, goes to the document's
// receiveScriptMessage and ends the loop only when the dispatcher calls the operation set below.
// The difference from BM_ExecuteJSToMessage is the cost of dispatching.
void BM_ExecuteJSToMessageThroughDispatcher(benchmark::State &state)
{
    QEventLoop *current = nullptr;
    auto connection = QObject::connect(g_view, &WebCanvasView::scriptMessageReceived,
                                       [](const QString &name, const QVariant &body) {
                                           g_document->receiveScriptMessage(g_view, name, body);
                                       });
    g_document->dispatcher().setOperation(QStringLiteral("findWindowProcessResults"),
                                          [&current](const QVariant &, const MessageTarget &) {
                                              if (current)
                                                  current->quit();
                                          });
    runTimed(state, [&current](QEventLoop &loop) {
        current = &loop;
        g_view->executeJS(QStringLiteral("window.webkit.messageHandlers.matchCount.postMessage(1);"));
    });
    QObject::disconnect(connection);
}

// A fixed count replaces the library's own choice, so the percentiles always rest on 1,000 calls;
// about 10 of them lie above the 99th.
BENCHMARK(BM_EmptyRunJavaScript)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExecuteJSToMessage)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExecuteJSToMessageThroughDispatcher)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Comes before the application object, because Qt WebEngine needs some process-wide settings,
    // such as shared OpenGL contexts, to be made by then.
    bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    ZundsDocument document;
    WebCanvasView view;
    view.resize(1200, 800);
    view.setProjectID(QStringLiteral("BENCH001"));
    document.addProject(view.projectID(), &view, {});
    g_view = &view;
    g_document = &document;
    // The page must be loaded before the runs start, since the scripts post through message
    // handlers that live in it.
    bench::loadEditorPage(view);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
