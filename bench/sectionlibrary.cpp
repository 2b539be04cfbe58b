// The section library against its floor, each in the same run:
//  - building the library of 500 sections against a bare decode of the same
//    500 data.znd files: the build should cost at most 1.3x;
//  - one search keystroke over 2,000 sections against a bare case-insensitive
//    contains over their keywords: at most 2x.
//   build/bench/bench_sectionlibrary --benchmark_min_time=0.5
#include "sections/sectionfile.h"
#include "sections/sectionlibrary.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Generates section files on disk and measures two uses of the library built from them: loading it
// and searching it. Each has a floor that works on the same data, a plain read of every file and a
// plain substring test on every keyword text. Two libraries, of 500 and 2000 sections, are kept as
// statics and shared by the benchmarks. Their constructor writes the files, sets the two root
// folders and generates once, so the search benchmarks start with a filled library.
const QStringList kCategories = {QStringLiteral("hero"), QStringLiteral("features"), QStringLiteral("pricing"),
                                 QStringLiteral("footer"), QStringLiteral("contact")};

QByteArray smallJpeg()
{
    QImage image(36, 22, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 60);
    return bytes;
}

struct Sections
{
    QTemporaryDir dir;
    QStringList dataFiles;
    zunds::SectionLibrary library;

    explicit Sections(int n)
    {
        const QString core = dir.filePath(QStringLiteral("core-zunds"));
        const QString user = dir.filePath(QStringLiteral("zunds"));
        QDir().mkpath(core);
        QDir().mkpath(user);
        // Encoded once and used as thumbnail and preview of every section, so making the files
        // does not repeat the JPEG work.
        const QByteArray picture = smallJpeg();
        for (int i = 0; i < n; ++i) {
            zunds::SectionRecord r;
            r.name = QStringLiteral("Section %1").arg(i);
            r.categorie = kCategories.at(i % kCategories.size());
            // Section 42 gets pricing (42 % 5 = 2), block 42 and word42. The last word repeats
            // every 97 sections, so section 139 has word42 as well.
            r.keywords = QStringLiteral("%1,block %2,layout,word%3").arg(r.categorie).arg(i).arg(i % 97);
            r.description = QStringLiteral("A section of the benchmark, number %1.").arg(i);
            r.zundHTML = QStringLiteral("<div class=\\\"zund s%1\\\"><h2>Section %1</h2><p>Some text.</p></div>").arg(i);
            r.classes = QStringLiteral(".s%1{padding:40px 0;}").arg(i);
            r.thumb = picture;
            r.previewImg = picture;
            // Odd numbers go to the user folder and even ones to the core folder, so a build has
            // to gather half its sections from each root.
            const QString folder = (i % 2 ? user : core) + QStringLiteral("/section-%1").arg(i);
            QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/data.znd");
            zunds::writeSectionFile(path, zunds::sectionDictionary(r));
            dataFiles << path;
        }
        // The roots come first, since generating takes no folder arguments of its own.
        library.setRoots(core, user);
        library.generateZundLibary(false);
    }
};

Sections &sections(int n)
{
    // Both libraries are built on the first call, whichever size is asked for. Any number other
    // than 500 returns the large one.
    static Sections five(500);
    static Sections twoThousand(2000);
    return n == 500 ? five : twoThousand;
}

void BM_BuildLibrary500(benchmark::State &state)
{
    Sections &s = sections(500);
    for (auto _ : state) {
        // Repeats the call that the constructor already made, so each pass rebuilds a library that
        // is filled, over files that have not changed.
        s.library.generateZundLibary(false);
        benchmark::DoNotOptimize(s.library.zundObjects.size());
    }
}
BENCHMARK(BM_BuildLibrary500)->Unit(benchmark::kMillisecond);

void BM_BareDecode500(benchmark::State &state)
{
    Sections &s = sections(500);
    // One iteration reads all 500 files, so its time compares directly with one whole build.
    for (auto _ : state)
        for (const QString &path : s.dataFiles)
            benchmark::DoNotOptimize(zunds::readSectionFile(path));
}
BENCHMARK(BM_BareDecode500)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke2000(benchmark::State &state)
{
    Sections &s = sections(2000);
    bool flip = false;
    for (auto _ : state) {
        // Alternating texts, so every iteration is a real new search.
        s.library.processZundSearch(flip ? QStringLiteral("word4") : QStringLiteral("word42"));
        flip = !flip;
        benchmark::DoNotOptimize(s.library.zundObjects.size());
    }
}
BENCHMARK(BM_SearchKeystroke2000)->Unit(benchmark::kMicrosecond);

void BM_BareContains2000(benchmark::State &state)
{
    Sections &s = sections(2000);
    bool flip = false;
    for (auto _ : state) {
        // Alternates in the same order as the search benchmark, so both average over the same mix
        // of texts.
        const QString text = flip ? QStringLiteral("word4") : QStringLiteral("word42");
        flip = !flip;
        int hits = 0;
        for (const zunds::zundObjectPtr &object : s.library.zundObjectsOriginal)
            hits += object->keyword.contains(text, Qt::CaseInsensitive) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_BareContains2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
