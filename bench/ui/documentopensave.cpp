// A 500-page project through the real window: open to canvas ready (the
// layer tree came back) and a full save (canvas answer, archive, atomic
// write). Beside each, the archive codec alone on the same project, so the
// share spent in the codec versus the canvas shows in the counters.
//   build/bench/bench_documentopensave
#include "webbench.h"

#include "app/document/projectfiles.h"
#include "app/ui/mainappwindow.h"
#include "model/archive/keyedarchive.h"
#include "model/project/projectreader.h"
#include "model/project/projectwriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

QTemporaryDir *g_dir = nullptr;
// Set by main once the temporary folder exists; both benchmarks open the project at this path.
QString g_path;

// Builds the project in memory. The page number ties its parts together: page 7 has the page ID
// "7", the entry "7" in pageOrder and the markup elements "pc-7" and "z7".
ProjectState project(int pages)
{
    ProjectState s;
    s.projectID = QStringLiteral("BENCH500");
    QString markup;
    for (int i = 0; i < pages; ++i) {
        auto page = pageObj::create();
        page->setPageId(QString::number(i + 1));
        page->setName(QStringLiteral("Page %1").arg(i + 1));
        page->setTitle(QStringLiteral("Title of page %1").arg(i + 1));
        s.pageData.append(page);
        s.pageOrder.append(archive::Value::string(QString::number(i + 1)));
        // The first arg fills every %1 with the page number, the second fills %2. For i = 0 the
        // tag starts with class "page active-page" and id "pc-1", for i = 1 with "page" and
        // "pc-2", so exactly one page is active.
        markup += QStringLiteral("<div class=\"page%2\" id=\"pc-%1\"><section class=\"zund\" id=\"z%1\">"
                                 "<h1>Heading %1</h1><p>Text of page %1</p></section></div>")
                      .arg(i + 1)
                      .arg(i == 0 ? QStringLiteral(" active-page") : QString());
    }
    s.zundData = markup;
    // 14 characters repeated 500 times give 7,000 characters of class rules.
    s.customClassData = QStringLiteral(".a{color:red;}").repeated(500);
    return s;
}

// Turns the event loop on the calling thread until `done` holds, so the slots that set the
// callers' flags run inside this call. The condition is tested before the clock, so it still
// counts if it came true during the last turn. False means the timeout passed.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A new window is made for each iteration, and building and destroying it both fall in the timed
// part. The codec's share is measured separately, with the benchmark's clock paused.
void BM_OpenToCanvasReady(benchmark::State &st)
{
    double codecMs = 0;
    for (auto _ : st) {
        mainAppWindow window;
        window.show();
        bool ready = false;
        // Connected before the project is opened, so the signal can't come too early to be
        // noticed.
        QObject::connect(&window.document(), &ZundsDocument::layerTreeReceived, [&] { ready = true; });
        window.openProjectFile(g_path);
        if (!waitUntil([&] { return ready; }))
            st.SkipWithError("the canvas never became ready");
        // The decoding below repeats work on the same file purely for the counter; the pause keeps
        // it out of the open time.
        st.PauseTiming();
        QElapsedTimer codec;
        codec.start();
        QFile file(g_path);
        file.open(QIODevice::ReadOnly);
        QString error;
        const auto root =
            archive::decodeKeyedArchive(file.readAll(), archive::ClassPolicy::project(), &error);
        ProjectState state;
        ProjectReadOptions options;
        options.freshProjectID = QStringLiteral("FRESH001");
        applyProjectArchive(*root, state, options, nullptr, &error);
        // Nanoseconds to milliseconds: 2,500,000 ns adds 2.5.
        codecMs += codec.nsecsElapsed() / 1e6;
        st.ResumeTiming();
    }
    // kAvgIterations divides the sum by the iteration count: 120 ms over 3 iterations is shown as
    // 40.
    st.counters["codec_ms"] = benchmark::Counter(codecMs, benchmark::Counter::kAvgIterations);
}
// Wall time is reported because the web engine works in processes of its own, which this thread's
// CPU time leaves out.
BENCHMARK(BM_OpenToCanvasReady)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opens one window before the loop and saves the same project from it repeatedly, so opening isn't
// part of the save time.
void BM_Save(benchmark::State &st)
{
    mainAppWindow window;
    window.show();
    bool ready = false;
    QObject::connect(&window.document(), &ZundsDocument::layerTreeReceived, [&] { ready = true; });
    window.openProjectFile(g_path);
    waitUntil([&] { return ready; });
    ProjectFiles &files = ProjectFiles::of(window.document());
    double codecMs = 0;
    for (auto _ : st) {
        bool finished = false;
        // The slot writes to `finished`, a local of this iteration, so it is disconnected below
        // before that variable goes away. Connecting before saveDoc also covers a save that ends
        // before the call returns.
        auto c = QObject::connect(&files, &ProjectFiles::saveFinished, [&] { finished = true; });
        // Marks the project as changed again, so each round starts from the same unsaved state.
        window.document().setProjectStateUnsaved();
        files.saveDoc();
        if (!waitUntil([&] { return finished; }))
            st.SkipWithError("the save never finished");
        QObject::disconnect(c);
        st.PauseTiming();
        // A reference to the state the program holds, so no copy is made before the codec's timer
        // starts.
        const ProjectState &state = *files.projectState(window.document().activeOpenProjectID());
        QElapsedTimer codec;
        codec.start();
        // Only the writing half of the codec is timed here, where the open benchmark times only
        // reading. DoNotOptimize keeps the unused archive from being optimised away.
        benchmark::DoNotOptimize(writeProjectArchive(state, canvasPartsFromState(state)));
        codecMs += codec.nsecsElapsed() / 1e6;
        st.ResumeTiming();
    }
    st.counters["codec_ms"] = benchmark::Counter(codecMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Save)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    g_path = dir.filePath(QStringLiteral("bench500.zund"));
    {
        // The inner block closes the file, and so flushes it, before a benchmark opens it.
        const ProjectState state = project(500);
        QFile file(g_path);
        file.open(QIODevice::WriteOnly);
        file.write(writeProjectArchive(state, canvasPartsFromState(state)));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
