// The library build of a project of 2,000 linked assets against a bare
// existence check of the same paths: the build should cost at most 3x.
//   build/bench/bench_assetlibrary --benchmark_min_time=1
#include "assets/assetdocument.h"
#include "assets/assetrecords.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times generateAssetLibrary on a project linking 2,000 empty files, then a plain existence check
// of the same paths. One Library instance owns the temporary folder, paths, project state and
// document, and library() builds it on first use, before the timed loops. The document reaches the
// state through host callbacks that point back into that instance, so it must stay at one address.
struct Library
{
    QTemporaryDir dir;
    QStringList paths;
    zunds::ProjectState state;
    zunds::SessionContainers session;
    // Declared last so that it is destroyed first, while the state and folder its callbacks use
    // still exist.
    std::unique_ptr<zunds::AssetDocument> doc;

    Library()
    {
        zunds::setUpCoreAssetLibrary(state, false);
        zunds::resetAssetGroupArray(state);
        for (int i = 0; i < 2000; ++i) {
            // Spreads the files over 40 folders of 50: i = 41 gives folder-1/picture-41.png.
            const QString path = dir.filePath(QStringLiteral("folder-%1/picture-%2.png").arg(i % 40).arg(i));
            QDir().mkpath(QFileInfo(path).path());
            // Opening for writing creates an empty file, and the temporary QFile closes it at
            // once.
            QFile(path).open(QIODevice::WriteOnly);
            paths << path;
            state.projectAssetArray.append(zunds::makeAssetRecord(path, {}, {}, QString::number(i)));
        }
        zunds::AssetDocument::Host host;
        host.activeProjectID = [] { return QStringLiteral("BENCHBEN"); };
        // Whatever ID is asked for, the callback applies the change to the one state held here.
        host.withProject = [this](const QString &,
                                  const std::function<void(zunds::ProjectState &, zunds::SessionContainers &)> &apply) {
            apply(state, session);
            return true;
        };
        host.projectFilePath = [this](const QString &) { return dir.filePath(QStringLiteral("site.zund")); };
        host.executeJS = [](const QString &, const QString &) {};
        host.supportFolder = dir.filePath(QStringLiteral("support"));
        doc = std::make_unique<zunds::AssetDocument>(std::move(host));
    }
};

Library &library()
{
    static Library instance;
    return instance;
}

void BM_GenerateAssetLibrary(benchmark::State &state)
{
    Library &lib = library();
    for (auto _ : state)
        lib.doc->generateAssetLibrary(QStringLiteral("BENCHBEN"));
    // Counts paths rather than passes, so both benchmarks report comparable items per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * lib.paths.size());
}
BENCHMARK(BM_GenerateAssetLibrary)->Unit(benchmark::kMillisecond);

void BM_ExistenceCheckOnly(benchmark::State &state)
{
    Library &lib = library();
    for (auto _ : state)
        for (const QString &path : lib.paths)
            benchmark::DoNotOptimize(QFileInfo::exists(path));
    state.SetItemsProcessed(int64_t(state.iterations()) * lib.paths.size());
}
BENCHMARK(BM_ExistenceCheckOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
