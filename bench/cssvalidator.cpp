// The class editor's code mode validates the whole text at each pause in
// typing. The shared engine (scripts evaluated once) against what each pause
// cost before, an engine made and both scripts evaluated per call (goal: the
// shared pause at least 20x cheaper), and the main thread's part of a pause,
// which only hands the text over.
//   build/bench/bench_cssvalidator --benchmark_min_time=0.5
#include "benchmain.h"
#include "classes/classeditormodel.h"
#include "classes/cssvalidator.h"
#include "platform/supportpaths.h"
#include "silentclasshost.h"

#include <QFile>

namespace {

using namespace zunds;

const QString kCodeText = QStringLiteral(
    "width: 200px;\nheight: 3em;\nmargin: 0 auto;\ncolor: #333;\nbackground: var(--swatch-var-3);\n"
    "transition: all 0.3s ease;\nbox-shadow: 0 1px 2px rgba(0,0,0,.5);\nfont-family: 'Open Sans', sans-serif;\n"
    "padding-top: 12px;\ncolor: 12px");

QString shippedScript(const char *relative)
{
    QFile file(resourceRootPath() + QLatin1Char('/') + QLatin1String(relative));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void BM_CodePauseSharedEngine(benchmark::State &state)
{
    validateCSSText(kCodeText); // the engine is made once, before timing
    for (auto _ : state)
        benchmark::DoNotOptimize(validateCSSText(kCodeText));
}
// The work is on the validator's thread: wall time counts.
BENCHMARK(BM_CodePauseSharedEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CodePauseFreshEngine(benchmark::State &state)
{
    const QString library = shippedScript("js/csstree.js"), validator = shippedScript("js/zunds-css-parser.js");
    for (auto _ : state)
        benchmark::DoNotOptimize(validateCSSTextWith(kCodeText, library, validator));
}
BENCHMARK(BM_CodePauseFreshEngine)->Unit(benchmark::kMillisecond);

// What the main thread spends at a pause: the request is handed over and a
// later one supersedes it.
void BM_CodePauseOnTheMainThread(benchmark::State &state)
{
    bench::SilentHost host;
    ClassStore store(host);
    store.generateClassDataArray({QStringLiteral(".x{width:10px;}"), {}, {}, {}});
    ClassEditorModel editor(store);
    editor.populateClassData(QStringLiteral("x"));
    validateCSSText(kCodeText);
    for (auto _ : state)
        editor.requestCodeText(kCodeText);
    // The queued validations finish outside the timing.
    editor.discardPendingCodeText();
    validateCSSText(kCodeText);
    QCoreApplication::processEvents();
}
// A pause in typing is at least 0.3 s long: a few hundred pauses are plenty.
BENCHMARK(BM_CodePauseOnTheMainThread)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
