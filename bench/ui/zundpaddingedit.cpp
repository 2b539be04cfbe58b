// A section's padding preset set on a page of 200 sections, timed from the
// call to the page's "UndoState" post, beside a round trip that reads the
// page's markup twice (what the undo step itself must at least do). The edit
// should stay within twice the markup reads. Each benchmark runs 200 calls
// and reports the median and 99th percentile in microseconds.
//   build/bench/bench_zundpaddingedit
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

WebCanvasView *g_paddingView = nullptr;

void BM_ReadPageMarkupTwice(benchmark::State &state)
{
    bench::runTimed(state, [](QEventLoop &loop) {
        g_paddingView->evaluate(QStringLiteral("document.getElementById('pc-1').innerHTML.length +"
                                               " document.getElementById('pc-1').innerHTML.length"),
                                [&loop](const QVariant &) { loop.quit(); });
    });
}

// Timed to the step's "UndoState"; the refreshed selection and layer tree
// that follow are awaited untimed.
void BM_PaddingEditToUndoState(benchmark::State &state)
{
    std::vector<double> micros;
    micros.reserve(200);
    std::chrono::steady_clock::time_point begin;
    QEventLoop *current = nullptr;
    int layerFills = 0;
    auto connection = QObject::connect(g_paddingView, &WebCanvasView::scriptMessageReceived,
                                       [&](const QString &name, const QVariant &) {
                                           if (name == QLatin1String("populateLayerTree"))
                                               ++layerFills;
                                           if ((name == QLatin1String("UndoState") || name == QLatin1String("globalUndoState")) && current) {
                                               micros.push_back(std::chrono::duration<double, std::micro>(
                                                                    std::chrono::steady_clock::now() - begin)
                                                                    .count());
                                               current->quit();
                                           }
                                       });
    int next = 0;
    for (auto _ : state) {
        QEventLoop loop;
        current = &loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        const int fillsBefore = layerFills;
        begin = std::chrono::steady_clock::now();
        g_paddingView->executeJS(EditorCall(QStringLiteral("setZundPadding"))
                                     .text(next++ % 2 ? QStringLiteral("zund-md") : QStringLiteral("zund-lg"))
                                     .flag(false)
                                     .script());
        loop.exec();
        current = nullptr;
        // The layer tree's refill comes in a later task of the page: waited
        // for here, so it does not run into the next timed edit.
        bench::waitFor([&] { return layerFills > fillsBefore; });
        bench::settle(*g_paddingView);
    }
    QObject::disconnect(connection);
    bench::reportMicros(state, std::move(micros));
}

BENCHMARK(BM_ReadPageMarkupTwice)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaddingEditToUndoState)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    WebCanvasView view;
    view.resize(1200, 800);
    view.setProjectID(QStringLiteral("BENCH022"));
    g_paddingView = &view;
    bench::loadEditorPage(view);
    // One page of 200 sections, each with a row of three columns of text; the
    // hundredth section is selected.
    view.executeJS(QStringLiteral(
        "(function(){ var page = document.createElement('div'); page.className = 'page active-page';"
        " page.id = 'pc-1'; for (var i = 0; i < 200; ++i) { var zund = document.createElement('section');"
        " zund.className = 'zund zund-md'; zund.id = 'z' + i; var c = document.createElement('div');"
        " c.className = 'container'; var row = document.createElement('div'); row.className = 'row';"
        " for (var j = 0; j < 3; ++j) { var col = document.createElement('div'); col.className = 'col';"
        " var p = document.createElement('p'); p.textContent = 'Section ' + i + ' column ' + j +"
        " ' with a sentence of ordinary length in it.'; col.appendChild(p); row.appendChild(col); }"
        " c.appendChild(row); zund.appendChild(c); page.appendChild(zund); }"
        " document.getElementById('doc-root').appendChild(page);"
        " AP = '1'; if (Zunds.undo) Zunds.undo.resetBaseline();"
        " Zunds.selection.select(document.getElementById('z100')); window.__benchReady = true; })();"));
    if (!bench::waitForPage(view, QStringLiteral("window.__benchReady === true")))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
