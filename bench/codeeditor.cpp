// The code field colours again only the lines an edit touched. Colouring one
// edited line of a 10,000-line page with the page's own function (the
// colours of its units, which the page turns into marks run by run),
// against a bare scan of that line with the tag pattern alone, in the same
// script engine (goal: at most 3x the bare scan). The same with the runs
// picked out (as the page does while it makes its marks), and the field's
// whole-text colouring at load, are shown beside them.
//   build/bench/bench_codeeditor --benchmark_min_time=0.5
#include "benchmain.h"

#include <QJSEngine>
#include <QJSValue>

namespace {

QString tenThousandLines()
{
    QString text;
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral("<div class=\"row-%1\"><a href=\"page-%1.html\">Link %1</a><!-- note --></div>\n").arg(i);
    return text;
}

struct Engine
{
    QJSEngine engine;
    QJSValue digits;
    QJSValue spans;
    QJSValue bare;
    Engine()
    {
        const QJSValue module = engine.importModule(QStringLiteral(ZUNDS_CODE_EDITOR_SOURCES "/highlight.js"));
        digits = module.property(QStringLiteral("colourDigits"));
        spans = module.property(QStringLiteral("colourSpans"));
        bare = engine.evaluate(QStringLiteral("(function (text) { const re = /(<[^>]*>)/g; let n = 0;"
                                              " while (re.exec(text) !== null) n++; return n; })"));
    }
};

void BM_RecolourOneEditedLine(benchmark::State &state)
{
    Engine e;
    const QString text = tenThousandLines();
    const QString line = text.section(QLatin1Char('\n'), 5000, 5000) + QLatin1Char('\n');
    for (auto _ : state)
        benchmark::DoNotOptimize(e.digits.call({QJSValue(line), QJSValue(0), QJSValue(false)}));
}
BENCHMARK(BM_RecolourOneEditedLine)->Unit(benchmark::kMicrosecond);

void BM_RecolourOneEditedLineToRuns(benchmark::State &state)
{
    Engine e;
    const QString line = tenThousandLines().section(QLatin1Char('\n'), 5000, 5000) + QLatin1Char('\n');
    for (auto _ : state)
        benchmark::DoNotOptimize(e.spans.call({QJSValue(line), QJSValue(0), QJSValue(false)}));
}
BENCHMARK(BM_RecolourOneEditedLineToRuns)->Unit(benchmark::kMicrosecond);

void BM_BareTagScanOfOneLine(benchmark::State &state)
{
    Engine e;
    const QString line = tenThousandLines().section(QLatin1Char('\n'), 5000, 5000) + QLatin1Char('\n');
    for (auto _ : state)
        benchmark::DoNotOptimize(e.bare.call({QJSValue(line)}));
}
BENCHMARK(BM_BareTagScanOfOneLine)->Unit(benchmark::kMicrosecond);

void BM_ColourWholeTextAtLoad(benchmark::State &state)
{
    Engine e;
    const QString text = tenThousandLines();
    for (auto _ : state)
        benchmark::DoNotOptimize(e.digits.call({QJSValue(text), QJSValue(0), QJSValue(false)}));
}
BENCHMARK(BM_ColourWholeTextAtLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
