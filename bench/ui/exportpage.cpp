// The editor page's half of an export of 1,000 pages (the export benchmark's
// pages, exportbenchsite.h): the page's cleaning of every page beside a bare
// serialisation of the same markup, and the whole exchange the export has
// with the page until every page's markup is on the native side. Reports
// pages/s; the writing half is bench_siteexport.
//   build/bench/bench_exportpage
#include "webbench.h"

#include "../exportbenchsite.h"
#include "export/exportprotocol.h"
#include "model/text/jsliteral.h"

#include <QApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

constexpr int kPages = 1000;
WebCanvasView *g_view = nullptr;
QString g_ids;

QVariant evaluateNow(const QString &script)
{
    QVariant answer;
    QEventLoop loop;
    g_view->evaluate(script, [&](const QVariant &v) {
        answer = v;
        loop.quit();
    });
    loop.exec();
    return answer;
}

void countPages(benchmark::State &state)
{
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The page's cleaning alone: every page's clean markup, its length answered.
void BM_CleanPages(benchmark::State &state)
{
    const QString script = QStringLiteral("getSectionCleanHTML('.page[data-pn]','static',%1,0).join('').length").arg(g_ids);
    for (auto _ : state)
        if (evaluateNow(script).toLongLong() <= 0)
            state.SkipWithError("no markup");
    countPages(state);
}
BENCHMARK(BM_CleanPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same pages' markup as the browser serialises it.
void BM_BareSerialisation(benchmark::State &state)
{
    const QString script = QStringLiteral("%1.split(',').map(function (id) { return document.getElementById('pc-' + id)"
                                          ".innerHTML; }).join('').length")
                               .arg(g_ids);
    for (auto _ : state)
        if (evaluateNow(script).toLongLong() <= 0)
            state.SkipWithError("no markup");
    countPages(state);
}
BENCHMARK(BM_BareSerialisation)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    WebCanvasView view;
    view.resize(1200, 800);
    view.setProjectID(QStringLiteral("BENCH001"));
    g_view = &view;
    bench::loadEditorPage(view);
    QString markup = bench::exportBenchMenu(kPages);
    QStringList ids;
    for (int n = 1; n <= kPages; ++n) {
        markup += bench::exportBenchPage(n, kPages).markup;
        ids << QString::number(n);
    }
    markup += bench::exportBenchFooter();
    g_ids = jsLiteral(ids.join(QLatin1Char(',')));
    view.executeJS(QStringLiteral("setProjectStartState(%1, '1');").arg(jsLiteral(markup)));
    bench::settle(view);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
