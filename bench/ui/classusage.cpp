// Usage counts for 2,000 classes through the real editor page: the class
// manager's one batched evaluation (selectors passed as a value, each query
// inside try) beside one bare evaluation of the same selectors written into
// the script (goal: at most 1.5x). Median and 99th percentile in microseconds.
//   build/bench/bench_classusage
#include "app/document/zundsdocument.h"
#include "classes/classmanagerrules.h"
#include "platform/ui/webcanvasview.h"

#include "webbench.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace zunds;
using zunds::bench::runTimed;

namespace {

WebCanvasView *g_view = nullptr;
QStringList g_names;

void BM_ClassUsageScript(benchmark::State &state)
{
    const QString script = classUsageScript(g_names);
    runTimed(state, [&script](QEventLoop &loop) {
        g_view->evaluate(script, [&loop](const QVariant &) { loop.quit(); });
    });
}

void BM_BareEvaluation(benchmark::State &state)
{
    QStringList selectors;
    for (const QString &name : g_names)
        selectors << QStringLiteral("'.%1'").arg(name);
    const QString script = QStringLiteral("(function(){var r=document.getElementById('doc-root');"
                                          "return [%1].map(function(s){return r.querySelectorAll(s).length;});})();")
                               .arg(selectors.join(QLatin1Char(',')));
    runTimed(state, [&script](QEventLoop &loop) {
        g_view->evaluate(script, [&loop](const QVariant &) { loop.quit(); });
    });
}

BENCHMARK(BM_ClassUsageScript)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEvaluation)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    zunds::bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    ZundsDocument document;
    WebCanvasView view;
    view.resize(1200, 800);
    view.setProjectID(QStringLiteral("BENCH001"));
    document.addProject(view.projectID(), &view, {});
    g_view = &view;
    {
        QEventLoop loop;
        QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        view.loadEditorPage();
        loop.exec();
    }
    for (int i = 0; i < 2000; ++i)
        g_names << QStringLiteral("u%1").arg(i);
    {
        // 6,000 elements, three classes each, built as nodes.
        QEventLoop loop;
        view.evaluate(QStringLiteral("(function(){var r=document.getElementById('doc-root');"
                                     "for(var i=0;i<6000;++i){var d=document.createElement('div');"
                                     "d.className='u'+(i%2000)+' u'+((i*7)%2000)+' x';r.appendChild(d);}"
                                     "return r.children.length;})();"),
                      [&loop](const QVariant &) { loop.quit(); });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
