// Taking over an earlier version's support folder of 20,000 files (500 MB)
// beside `cp -a` of the same folder. Each run starts from an empty current
// folder; the old folder is made once.
#include "app/support/previousversion.h"
#include "app/support/supportmerge.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Measures a support folder merge through its three stages of plan, stage and commit, and sets it
// beside one run of the system copy program. Both benchmarks read the same generated folder, which
// is only a source and is reused by every iteration. Each iteration gets its own temporary target,
// made and removed while the clock is paused.
constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;
// Integer division gives 524288000 / 20000 = 26214 bytes a file, so the total falls slightly short
// of the full 500 MB.
constexpr int kFileBytes = 500 * 1024 * 1024 / (kFolders * kFilesPerFolder);

const QString &oldFolder()
{
    // Must be declared before the path, whose initializer writes into this folder; it also deletes
    // the files at exit.
    static QTemporaryDir root;
    static const QString folder = [] {
        const QString path = root.path() + QStringLiteral("/Zunds 6");
        const QByteArray bytes(kFileBytes, 'z');
        const char *items[] = {"zunds", "fesks", "templates", "fonts"};
        for (int f = 0; f < kFolders; ++f) {
            // Folders rotate through the four items, 50 to each: folder 5 has 5 % 4 = 1 and lands
            // in fesks/folder-5.
            const QString dir = path + QStringLiteral("/%1/folder-%2").arg(QLatin1String(items[f % 4])).arg(f);
            QDir().mkpath(dir);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                QFile file(dir + QStringLiteral("/file-%1.dat").arg(i));
                file.open(QIODevice::WriteOnly);
                file.write(bytes);
            }
        }
        return path;
    }();
    return folder;
}

void BM_MergeOldSupportFolder(benchmark::State &state)
{
    const QString old = oldFolder();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir current;
        for (const char *item : {"data", "zunds", "fesks", "templates", "fonts", "pacs"})
            QDir().mkpath(current.path() + QLatin1Char('/') + QLatin1String(item));
        state.ResumeTiming();
        const zunds::MergePlan plan =
            zunds::planSupportMerge(old, current.path(), zunds::previousVersionMergeItems(QString()));
        QString error;
        auto staged = zunds::stageSupportMerge(plan, {}, &error);
        QStringList added, replaced;
        // The empty check comes first, so the commit never dereferences a stage that failed;
        // either failure leaves its text in error.
        if (!staged || !zunds::commitStagedMerge(*staged, &added, &replaced, &error))
            state.SkipWithError(qPrintable(error));
        // Dropped while the clock runs, so the cost of releasing the staged merge counts too.
        staged.reset();
        state.PauseTiming();
        // Removing explicitly keeps the deletion out of the timing; the destructor runs after the
        // clock has resumed.
        current.remove();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeOldSupportFolder)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CopyOldSupportFolderWithCp(benchmark::State &state)
{
    const QString old = oldFolder();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir current;
        state.ResumeTiming();
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), old, current.path() + QStringLiteral("/copy")}) != 0)
            state.SkipWithError("cp failed");
        state.PauseTiming();
        current.remove();
        state.ResumeTiming();
    }
}
// Wall-clock time is needed because the copying happens in a child process, whose processor time
// is not this one's.
BENCHMARK(BM_CopyOldSupportFolderWithCp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
