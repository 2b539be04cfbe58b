// An ID typed into the inspector reaching the page and coming back as the
// page's "change" post, beside an empty runJavaScript round trip. The edit
// should stay within twice the empty round trip. Each benchmark runs 1,000
// calls and reports the median and 99th percentile in microseconds.
//   build/bench/bench_inspectoridedit
#include "webbench.h"

#include "inspector/editorcall.h"
#include "platform/ui/webcanvasview.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace zunds;

namespace {

WebCanvasView *g_view = nullptr;

using bench::runTimed;

void BM_EmptyRunJavaScript(benchmark::State &state)
{
    runTimed(state, [](QEventLoop &loop) {
        g_view->evaluate(QStringLiteral("0"), [&loop](const QVariant &) { loop.quit(); });
    });
}

// Timed from the call to the page's "change" post; the edit's later posts
// (the refreshed selection, the layer tree) are awaited untimed, so one
// edit's tail does not fall into the next one's time.
void BM_IDEditToChange(benchmark::State &state)
{
    std::vector<double> micros;
    micros.reserve(1000);
    std::chrono::steady_clock::time_point begin;
    QEventLoop *current = nullptr;
    auto connection = QObject::connect(g_view, &WebCanvasView::scriptMessageReceived,
                                       [&](const QString &name, const QVariant &body) {
                                           if (name == QLatin1String("document")
                                               && body.toString() == QLatin1String("change"))
                                               micros.push_back(std::chrono::duration<double, std::micro>(
                                                                    std::chrono::steady_clock::now() - begin)
                                                                    .count());
                                           else if (current && name == QLatin1String("populateLayerTree"))
                                               current->quit();
                                       });
    int next = 0;
    for (auto _ : state) {
        QEventLoop loop;
        current = &loop;
        begin = std::chrono::steady_clock::now();
        g_view->executeJS(EditorCall(QStringLiteral("sidebarFieldDataChanged"))
                              .attribute(QStringLiteral("id"))
                              .text(QStringLiteral("heading-%1").arg(next++))
                              .script());
        loop.exec();
        bench::settle(*g_view);
    }
    QObject::disconnect(connection);
    bench::reportMicros(state, std::move(micros));
}

BENCHMARK(BM_EmptyRunJavaScript)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IDEditToChange)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    WebCanvasView view;
    view.resize(1200, 800);
    view.setProjectID(QStringLiteral("BENCH002"));
    g_view = &view;
    bench::loadEditorPage(view);
    // One page with one selected heading.
    view.executeJS(QStringLiteral(
        "(function(){ var page = document.createElement('div'); page.className = 'page active-page';"
        " page.id = 'pc-1'; var zund = document.createElement('section'); zund.className = 'zund';"
        " var h = document.createElement('h2'); h.id = 'heading'; h.textContent = 'Hello';"
        " zund.appendChild(h); page.appendChild(zund); document.getElementById('doc-root').appendChild(page);"
        " Zunds.selection.select(h); window.__benchReady = true; })();"));
    if (!bench::waitForPage(view, QStringLiteral("window.__benchReady === true")))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
