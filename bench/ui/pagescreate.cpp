// Adding pages through the real canvas: from the request until the page's
// row is in the navigator, 200 pages one after another, beside the bare
// executeJS -> editor page -> script message round trip. Each reports the
// median and 99th percentile in microseconds.
//   build/bench/bench_pagescreate
#include "app/document/projectfiles.h"
#include "app/document/wirepages.h"
#include "app/ui/mainappwindow.h"
#include "pages/pageoperations.h"
#include "pages/ui/pagenavigator.h"
#include "platform/ui/webcanvasview.h"

#include "webbench.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <unistd.h>

using namespace zunds;
using zunds::bench::runTimed;

namespace {

// Set in main before the benchmarks run. They share this window and its project, so pages added by
// one are still there for the next.
mainAppWindow *g_window = nullptr;

void BM_ExecuteJSToMessage(benchmark::State &state)
{
    WebCanvasView *view = g_window->WKwebCanvas();
    QEventLoop *current = nullptr;
    // Connected once for all steps; current leads the handler to the loop of the running step and
    // is null until the first one begins.
    auto connection = QObject::connect(view, &WebCanvasView::scriptMessageReceived,
                                       [&current](const QString &name, const QVariant &) {
                                           if (current && name == QLatin1String("matchCount"))
                                               current->quit();
                                       });
    runTimed(state, [&current, view](QEventLoop &loop) {
        current = &loop;
        view->executeJS(QStringLiteral("window.webkit.messageHandlers.matchCount.postMessage(1);"));
    });
    // The handler refers to the local current, while the view lives on in the window, so the
    // connection has to go before this returns.
    QObject::disconnect(connection);
}

// Splits each addition at the pageActions message: toMessage holds the time from the request to
// its arrival, nativeUs the time pages.pageActions then takes. The step itself ends when the
// navigator's model resets with more rows than it had.
void BM_AddPageToNavigatorRow(benchmark::State &state)
{
    PageOperations &pages = documentPageOperations(g_window->document());
    QTreeView *tree = g_window->findChild<pageNavigator *>()->pageTree();
    int n = 0;
    std::vector<double> nativeUs;
    std::chrono::steady_clock::time_point requested;
    std::vector<double> toMessage;
    g_window->document().dispatcher().setOperation(
        QStringLiteral("pageActions"), [&](const QVariant &m, const MessageTarget &) {
            const auto a = std::chrono::steady_clock::now();
            toMessage.push_back(std::chrono::duration<double, std::micro>(a - requested).count());
            // This lambda takes the place of the operation, so it has to hand the message on for
            // the page to be handled at all.
            pages.pageActions(m);
            nativeUs.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count());
        });
    runTimed(state, [&](QEventLoop &loop) {
        // Taken anew for each step: with 5 rows before, a reset that still leaves 5 is passed over
        // and one that gives 6 ends the step.
        const int rows = tree->model()->rowCount();
        // The handle is shared because the loop is destroyed after this lambda has returned, and
        // the destroyed handler still needs it.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection =
            QObject::connect(tree->model(), &QAbstractItemModel::modelReset, &loop, [&loop, tree, rows] {
                if (tree->model()->rowCount() > rows)
                    loop.quit();
            });
        QObject::connect(&loop, &QObject::destroyed, [connection] { QObject::disconnect(*connection); });
        requested = std::chrono::steady_clock::now();
        pages.programicallyAddPage(QStringLiteral("Page %1").arg(++n));
    });
    std::sort(nativeUs.begin(), nativeUs.end());
    std::sort(toMessage.begin(), toMessage.end());
    // The middle of the sorted times: with 200 samples index 100 is read, the 101st smallest.
    state.counters["native_us"] = nativeUs[nativeUs.size() / 2];
    state.counters["to_message_us"] = toMessage[toMessage.size() / 2];
}

// The editor page's share: createNewPage until its "page" report, with no
// record made behind it.
void BM_CanvasCreateNewPageOnly(benchmark::State &state)
{
    ZundsDocument &document = g_window->document();
    WebCanvasView *view = g_window->WKwebCanvas();
    QEventLoop *current = nullptr;
    document.dispatcher().setOperation(QStringLiteral("pageActions"),
                                       [&current](const QVariant &, const MessageTarget &) {
                                           if (current)
                                               current->quit();
                                       });
    int n = 100000;
    runTimed(state, [&](QEventLoop &loop) {
        current = &loop;
        ++n;
        // A single arg(n) fills every %1, so the first step, with n raised to 100001, passes
        // 'p100001' twice and '100001' further on.
        view->executeJS(
            QStringLiteral("createNewPage('p%1','p%1','1','1','1','1','1','1','empty','','','',true,"
                           "'bootstrap5','%1','standard','html');setCanvasZoneSizes();")
                .arg(n));
    });
    // The handler above points at the local current, so before returning the operation is set to
    // one that calls pages.pageActions.
    PageOperations &pages = documentPageOperations(document);
    document.dispatcher().setOperation(
        QStringLiteral("pageActions"),
        [&pages](const QVariant &message, const MessageTarget &) { pages.pageActions(message); });
}

BENCHMARK(BM_ExecuteJSToMessage)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddPageToNavigatorRow)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasCreateNewPageOnly)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    zunds::bench::prepareWebEngineProcess();
    // Settings and support files of the run stay in a folder of their own.
    QTemporaryDir home;
    // The variables are set before the QApplication and the window exist, so what these read from
    // them while starting already points into home. Being declared first, home is also destroyed
    // last, after window and app are done with the folder.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("ZUNDS_SUPPORT_DIR", (home.path() + QStringLiteral("/support")).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    mainAppWindow window;
    window.resize(1200, 800);
    window.show();
    g_window = &window;
    {
        QEventLoop loop;
        // Connected before the project is requested; the wait ends with projectContentShown or
        // after 30 seconds, whichever comes first.
        QObject::connect(&window.document(), &ZundsDocument::projectContentShown, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        ProjectFiles::of(window.document()).createNewZundsProject();
        loop.exec();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
