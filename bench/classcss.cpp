// Class CSS on a generated 5,000-rule stylesheet: reading it against a bare
// split('}') (goal: at most 3x), compiling it against a bare append of the same
// pieces (at most 1.5x), and one value edit pushed to the canvas against a bare
// compile of the breakpoint (at most 1.3x), from the store and from the class
// editor.
//   build/bench/bench_classcss --benchmark_min_time=0.5
#include "classes/classcsstext.h"
#include "classes/classeditormodel.h"
#include "classes/classstore.h"
#include "silentclasshost.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zunds;
using bench::SilentHost;

QString makeStylesheet(int rules)
{
    QString css;
    for (int i = 0; i < rules; ++i) {
        switch (i % 5) {
        case 0: css += QStringLiteral(".c%1{width:%1px;margin:0 auto;color:#333;}").arg(i); break;
        case 1: css += QStringLiteral(".c%1:hover{background:url(data:image/png;base64,AAAA%1);}").arg(i); break;
        case 2: css += QStringLiteral(".c%1::before{content:\"}\";font-family:'Caf\u00e9 \\'x\\'';}").arg(i); break;
        case 3: css += QStringLiteral("h1,h2 .c%1{padding:1px 2px !important;}").arg(i); break;
        default: css += QStringLiteral(".c%1{transition:all 0.3s ease;box-shadow:0 1px 2px rgba(0,0,0,.5);}").arg(i);
        }
    }
    return css;
}

const QString &stylesheet()
{
    static const QString css = makeStylesheet(5000);
    return css;
}

void BM_CaptureClassCSS(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(captureClassCSS(stylesheet(), 1));
}
BENCHMARK(BM_CaptureClassCSS);

void BM_BareSplit(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(stylesheet().split(QLatin1Char('}')));
}
BENCHMARK(BM_BareSplit);

void BM_Compile(benchmark::State &state)
{
    const ClassRecordList records = captureClassCSS(stylesheet(), 1).records;
    for (auto _ : state)
        benchmark::DoNotOptimize(compileBreakpointCSS(records, 1));
}
BENCHMARK(BM_Compile);

void BM_BareAppend(benchmark::State &state)
{
    const ClassRecordList records = captureClassCSS(stylesheet(), 1).records;
    for (auto _ : state) {
        QString css;
        for (const ClassRecord &r : records) {
            css += r.name;
            css += QLatin1Char('{');
            css += r.rules;
            css += QLatin1Char('}');
        }
        benchmark::DoNotOptimize(css);
    }
}
BENCHMARK(BM_BareAppend);

void BM_ValueEditPush(benchmark::State &state)
{
    SilentHost host;
    ClassStore store(host);
    store.generateClassDataArray({stylesheet(), {}, {}, {}});
    int n = 0;
    for (auto _ : state)
        store.classValueChangedFromUI({QStringLiteral("c2500"), QStringLiteral("width"), QString::number(++n % 100),
                                       QStringLiteral("px")});
}
BENCHMARK(BM_ValueEditPush);

// The class editor's own road: one row changed, the record rewritten and the
// breakpoint pushed.
void BM_EditorValueEditPush(benchmark::State &state)
{
    SilentHost host;
    ClassStore store(host);
    store.generateClassDataArray({stylesheet(), {}, {}, {}});
    ClassEditorModel editor(store);
    editor.populateClassData(QStringLiteral("c2500"));
    int n = 0;
    for (auto _ : state) {
        editor.editValue(QStringLiteral("width"), QString::number(++n % 100) + QStringLiteral("px"));
        // The editor's undo history is its own; keep it from growing across iterations.
        if (n % 50 == 0)
            editor.populateClassData(QStringLiteral("c2500"));
    }
}
BENCHMARK(BM_EditorValueEditPush);

void BM_BareCompileOfBreakpoint(benchmark::State &state)
{
    const ClassRecordList records = captureClassCSS(stylesheet(), 1).records;
    for (auto _ : state)
        benchmark::DoNotOptimize(compileBreakpointCSS(records, 1));
}
BENCHMARK(BM_BareCompileOfBreakpoint);

} // namespace

BENCHMARK_MAIN();
