// 1,000 picker slider steps on a linked swatch (the swatch recoloured, its
// CSS entry rebuilt and pushed into the real editor page, then a round trip
// so the page has applied it) beside 1,000 bare steps of as many executeJS
// calls carrying scripts of the same total size, each followed by the same
// round trip. The goal: at most 1.5 times the bare calls. The first two
// benchmarks run each road on its own; the last takes the two in turn,
// step by step, and reports the ratio of their median step times (ratio),
// which a busy machine moves far less than the others' wall times.
// Beside the wall time, each run reports the processor time per step that
// the page's process and this process spent (page_cpu_us, app_cpu_us): on a
// busy machine the wall times swing, those much less.
// The page is not shown, so it draws no frames: a step's colours are set on
// the canvas on the next frame or when something reads computed styles,
// which here is never. ZUNDS_BENCH_SHOW_PAGE=1 shows it, and the slider's
// steps then pay for the frames they cause as well (the bare calls cause none).
//   build/bench/bench_swatchslider
#include "webbench.h"

#include "colours/colourdocument.h"
#include "colours/colourtext.h"
#include "model/project/projectstate.h"
#include "platform/ui/webcanvasview.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEnginePage>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace zunds;

namespace {

WebCanvasView *g_view = nullptr;
ColourDocument *g_colours = nullptr;
// Counted for every script; one step's share is kept before the runs.
qsizetype g_scriptBytes = 0;
int g_scriptCalls = 0;
qsizetype g_stepBytes = 0;
int g_stepCalls = 0;

// Processor time of every thread of a process so far, in microseconds.
double processCpuMicros(qint64 pid)
{
    double ns = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly))
            ns += QString::fromLatin1(stat.readAll()).section(QLatin1Char(' '), 0, 0).toDouble();
    }
    return ns / 1000.0;
}

// Runs the timed loop and adds the two processes' processor time per step.
template <typename Step> void runSteps(benchmark::State &state, Step step)
{
    const qint64 page = g_view->page()->renderProcessPid();
    const qint64 app = QCoreApplication::applicationPid();
    const double pageBefore = processCpuMicros(page), appBefore = processCpuMicros(app);
    for (auto _ : state)
        step();
    const double steps = std::max<double>(1, double(state.iterations()));
    state.counters["page_cpu_us"] = (processCpuMicros(page) - pageBefore) / steps;
    state.counters["app_cpu_us"] = (processCpuMicros(app) - appBefore) / steps;
}

void roundTrip()
{
    QEventLoop loop;
    g_view->evaluate(QStringLiteral("0"), [&loop](const QVariant &) { loop.quit(); });
    loop.exec();
}

// One slider step: the swatch recoloured to a new value, pushed, applied.
void sliderStep(int step)
{
    const Colour c = Colour::rgb((step % 256) / 255.0, 0.4, 0.6);
    g_colours->recolourSwatch(QStringLiteral("12"), convertNSColorToHexString(c), convertNSColorToRGBAString(c));
    roundTrip();
}

// One bare step: the same amount of script text in the same number of calls.
void bareStep()
{
    static const int calls = std::max(1, g_stepCalls);
    static const QString filler =
        QStringLiteral("var zundsBenchFiller = %1;")
            .arg(QString(std::max<qsizetype>(1, g_stepBytes / calls - 26), QLatin1Char('1')));
    for (int i = 0; i < calls; ++i)
        g_view->executeJS(filler);
    roundTrip();
}

void BM_LinkedSwatchSliderStep(benchmark::State &state)
{
    int step = 0;
    runSteps(state, [&step] { sliderStep(step++); });
}

void BM_BareExecuteJSOfTheSameSize(benchmark::State &state)
{
    runSteps(state, [] { bareStep(); });
}

// The goal read without the machine's swings: a slider step and a bare step
// in turn (their order alternating), so a busy moment falls on both alike;
// the medians of their step times and the ratio of the medians.
void BM_SliderStepOverBareStepInTurn(benchmark::State &state)
{
    using clock = std::chrono::steady_clock;
    std::vector<double> slider, bare;
    slider.reserve(size_t(state.max_iterations));
    bare.reserve(size_t(state.max_iterations));
    auto micros = [](clock::time_point from, clock::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
    };
    int step = 0;
    for (auto _ : state) {
        const bool sliderFirst = step % 2 == 0;
        const clock::time_point start = clock::now();
        sliderFirst ? sliderStep(step) : bareStep();
        const clock::time_point middle = clock::now();
        sliderFirst ? bareStep() : sliderStep(step);
        const clock::time_point end = clock::now();
        slider.push_back(sliderFirst ? micros(start, middle) : micros(middle, end));
        bare.push_back(sliderFirst ? micros(middle, end) : micros(start, middle));
        ++step;
    }
    auto median = [](std::vector<double> &v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double sliderMedian = median(slider), bareMedian = median(bare);
    state.counters["slider_median_us"] = sliderMedian;
    state.counters["bare_median_us"] = bareMedian;
    state.counters["ratio"] = sliderMedian / std::max(1.0, bareMedian);
}

// For reading the two above, not a goal: the bare calls carry the same text
// every time, so the page compiles it once; slider steps carry new values,
// and the page compiles each. Here each bare call's text is new as well.
void BM_BareExecuteJSOfTheSameSizeNewText(benchmark::State &state)
{
    const int calls = std::max(1, g_stepCalls);
    const QString filler =
        QStringLiteral("var zundsBenchFiller = %1;")
            .arg(QString(std::max<qsizetype>(1, g_stepBytes / calls - 26 - 10), QLatin1Char('1')));
    static int serial = 0;
    runSteps(state, [&] {
        for (int i = 0; i < calls; ++i)
            g_view->executeJS(filler + QStringLiteral("//%1").arg(++serial, 8, 10, QLatin1Char('0')));
        roundTrip();
    });
}

BENCHMARK(BM_LinkedSwatchSliderStep)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareExecuteJSOfTheSameSize)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareExecuteJSOfTheSameSizeNewText)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SliderStepOverBareStepInTurn)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    WebCanvasView view;
    view.resize(1200, 800);
    if (qEnvironmentVariableIntValue("ZUNDS_BENCH_SHOW_PAGE") == 1)
        view.show();
    bench::loadEditorPage(view);
    // Without the page's colour functions every step would only throw.
    if (!bench::waitForPage(view, QStringLiteral("typeof updateSwatchCSSEntry === 'function'"))) {
        fprintf(stderr, "The editor page has no colour functions: build zunds_resources first.\n");
        return 1;
    }
    // A project of 60 swatches, swatch 12 among them.
    ProjectState project;
    project.swatchThumb = {makeDefaultSwatch()};
    for (int i = 1; i <= 60; ++i) {
        swatchObjectPtr s = swatchObject::create();
        s->setSwatchID(QString::number(i));
        s->setHexValue(QStringLiteral("#336699"));
        s->setRgbaValue(QStringLiteral("rgba(51,102,153,1.00)"));
        project.swatchThumb << s;
    }
    ColourDocument::Host host;
    host.activeProjectID = [] { return QStringLiteral("BENCH001"); };
    host.projectState = [&project](const QString &) { return &project; };
    host.executeJS = [&view](const QString &script) {
        g_scriptBytes += script.size();
        ++g_scriptCalls;
        view.executeJS(script);
    };
    ColourDocument colours(std::move(host));
    {
        QEventLoop loop;
        QObject::connect(&colours, &ColourDocument::swatchCSSPushed, &loop, &QEventLoop::quit);
        colours.generateGlobalSwatchCSSVars(false);
        loop.exec();
    }
    g_scriptBytes = 0;
    g_scriptCalls = 0;
    colours.recolourSwatch(QStringLiteral("12"), QStringLiteral("#FF0000"), QStringLiteral("rgba(255,0,0,1.00)"));
    g_stepBytes = g_scriptBytes;
    g_stepCalls = g_scriptCalls;
    g_view = &view;
    g_colours = &colours;
    // Both roads warm up alike (the freshly loaded page settles, the page's
    // functions are compiled), so the first timed run is not charged for it.
    for (int i = 0; i < 200; ++i) {
        const Colour c = Colour::rgb(i / 255.0, 0.2, 0.8);
        colours.recolourSwatch(QStringLiteral("12"), convertNSColorToHexString(c), convertNSColorToRGBAString(c));
        roundTrip();
        view.executeJS(QStringLiteral("var zundsBenchWarmUp = %1;").arg(i));
        roundTrip();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
