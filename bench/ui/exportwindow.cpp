// File ▸ Export of a 3,000-page project (exportbenchsite.h) in the program's
// own window: how long the export takes from the command to the end, the
// longest time the main thread went without turning its event loop while
// exporting (a 1 ms timer notes every turn), and how many times the
// progress moved. One export per run; ZUNDS_BENCH_PAGES sets the pages.
//   build/bench/bench_exportwindow
#include "webbench.h"

#include "../exportbenchsite.h"
#include "app/document/zundsdocument.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireexport.h"
#include "export/exportfolder.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace zunds;

namespace {

// Alerts are printed; the one question (replace the old export) is "replace all".
class BenchPrompter : public Prompter
{
public:
    void basicAlert(const QString &title, const QString &message) override
    {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(title), qPrintable(message));
    }
    bool question(const QString &, const QString &, const QString &, const QString &) override { return false; }
    int choose(const QString &, const QString &, const QStringList &) override { return 0; }
    std::optional<QString> promptForString(const QVariantMap &) override { return std::nullopt; }
};

// Lets the event loop run until `done` holds (at most five minutes).
bool waitLong(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 300000) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

void BM_ExportInWindow(benchmark::State &state)
{
    const int pages = qEnvironmentVariableIsSet("ZUNDS_BENCH_PAGES") ? qEnvironmentVariableIntValue("ZUNDS_BENCH_PAGES")
                                                                       : 3000;
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("site.zund"));
    QFile file(project);
    if (!file.open(QIODevice::WriteOnly) || file.write(bench::exportBenchProject(pages)) < 0) {
        state.SkipWithError("the project could not be written");
        return;
    }
    file.close();

    BenchPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.resize(1200, 800);
    window.show();
    bool loaded = false;
    QObject::connect(&window.document(), &ZundsDocument::layerTreeReceived, &window,
                     [&](const QString &, const QString &) { loaded = true; });
    if (!window.openProjectFile(project) || !waitLong([&] { return loaded; })) {
        state.SkipWithError("the project did not open");
        return;
    }
    ExportController *exporter = ExportController::of(window);
    const QString out = dir.filePath(QStringLiteral("out"));
    exporter->setLocationChooser([out](const QString &) { return std::optional<QString>(out); });

    for (auto _ : state) {
        int progressSteps = 0;
        auto progress = QObject::connect(&exporter->run(), &ExportRun::progressChanged, &window,
                                         [&](int, int) { ++progressSteps; });
        // Every turn of the event loop runs the timer; the longest gap
        // between two turns is the longest stall.
        QElapsedTimer sinceTurn;
        qint64 longest = 0;
        QTimer turns;
        turns.setTimerType(Qt::PreciseTimer);
        turns.setInterval(1);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            longest = qMax(longest, sinceTurn.restart());
        });
        bool finished = false, ok = false;
        auto end = QObject::connect(exporter, &ExportController::exportFinished, &window, [&](bool good, const QString &) {
            finished = true;
            ok = good;
        });
        QElapsedTimer clock;
        clock.start();
        sinceTurn.start();
        turns.start();
        exporter->quickExport();
        waitLong([&] { return finished; });
        turns.stop();
        const double seconds = double(clock.elapsed()) / 1000.0;
        QObject::disconnect(progress);
        QObject::disconnect(end);
        if (!ok) {
            state.SkipWithError("the export failed");
            break;
        }
        state.counters["pages"] = pages;
        state.counters["export_s"] = seconds;
        state.counters["longest_stall_ms"] = double(longest);
        state.counters["progress_steps"] = progressSteps;
    }
    ExportStaging::waitForRemovals();
}
BENCHMARK(BM_ExportInWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
