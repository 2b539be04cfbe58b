// The project file codec on a synthetic 2,000-page project, beside
// libplist's bare parse and serialise of the same bytes.
//   build/bench/bench_archive --benchmark_min_time=0.5
#include "model/archive/keyedarchive.h"
#include "model/project/projectreader.h"
#include "model/project/projectwriter.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <QRandomGenerator>

namespace {

using namespace zunds;
using archive::Value;

// Builds one generated project in memory, saves it once, and times the codec at different depths:
// the whole project path, the keyed-archive layer alone, and libplist on the same bytes. fixture()
// holds the state, canvas parts and bytes that the benchmarks share, and each asks for it before
// its timed loop, so building it is not measured. Decoding starts from the saved bytes; encoding
// starts from the state, a ready value tree or a parsed plist, so neighbouring timings show what a
// layer adds.
ProjectState syntheticProject(int pages)
{
    ProjectState s;
    s.projectID = QStringLiteral("BENCH001");
    // The fixed seed repeats the same thumbnail bytes on every run, which keeps timings and
    // archive size comparable.
    QRandomGenerator random(7);
    QByteArray thumb(2048, '\0');
    for (char &c : thumb)
        c = char(random.bounded(256));
    QString markup;
    for (int i = 0; i < pages; ++i) {
        auto page = pageObj::create();
        page->setPageId(QString::number(i + 1));
        page->setName(QStringLiteral("Page %1").arg(i + 1));
        // The dash and the accented letter keep this string out of ASCII, which binary plists
        // store differently from plain ASCII text.
        page->setTitle(QStringLiteral("Title of page %1 – café").arg(i + 1));
        page->setPageDescription(
            QStringLiteral("A description long enough to look like one, page %1.").arg(i));
        page->setThumbData(thumb);
        QVariantMap attachment;
        attachment.insert(QStringLiteral("Name"), QStringLiteral("file%1.css").arg(i));
        attachment.insert(QStringLiteral("Path"), QStringLiteral("/home/user/site/file%1.css").arg(i));
        page->setPageAttachments({attachment});
        s.pageData.append(page);
        // The order list must carry the same text as setPageId: both use i + 1, so the first page
        // is "1" in each, while file and image names count from 0.
        s.pageOrder.append(Value::string(QString::number(i + 1)));
        Value asset = Value::dictionary();
        asset.appendEntry(QStringLiteral("path"),
                          Value::string(QStringLiteral("/home/user/img/%1.png").arg(i)));
        asset.appendEntry(QStringLiteral("name"), Value::string(QStringLiteral("%1.png").arg(i)));
        asset.appendEntry(QStringLiteral("embedded"), Value::boolean(false));
        asset.appendEntry(QStringLiteral("groups"), Value::string(QStringLiteral("all")));
        s.projectAssetArray.append(asset);
        // arg() fills both %1 marks with the same number. The markup of all the pages ends up in
        // one long string.
        markup += QStringLiteral("<div class=\"zund\" data-page=\"%1\"><h1>Heading %1</h1><p>Text</p></div>")
                      .arg(i);
    }
    for (int i = 0; i < 40; ++i) {
        auto swatch = swatchObject::create();
        swatch->setSwatchID(QString::number(i));
        s.swatchThumb.append(swatch);
    }
    s.zundData = markup;
    s.customClassData = QStringLiteral(".a{color:red;}").repeated(500);
    return s;
}

// Members initialise in declaration order, and that order matters: parts is made from state, and
// bytes from both.
struct Fixture
{
    ProjectState state = syntheticProject(2000);
    CanvasSaveParts parts = canvasPartsFromState(state);
    QByteArray bytes = writeProjectArchive(state, parts);
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Bytes to project state: the keyed-archive decoder and the reading rules.
void BM_DecodeProject(benchmark::State &st)
{
    const QByteArray &bytes = fixture().bytes;
    ProjectReadOptions options;
    options.freshProjectID = QStringLiteral("FRESH001");
    for (auto _ : st) {
        QString error;
        const auto root = archive::decodeKeyedArchive(bytes, archive::ClassPolicy::project(), &error);
        // A new state per iteration means each decode fills an empty project. It is also destroyed
        // inside the loop, so freeing the pages counts in the time.
        ProjectState state;
        applyProjectArchive(*root, state, options, nullptr, &error);
        benchmark::DoNotOptimize(state.pageData.size());
    }
    st.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_DecodeProject)->Unit(benchmark::kMillisecond);

// The keyed-archive decoder alone (bytes to archive values).
void BM_DecodeArchiveOnly(benchmark::State &st)
{
    const QByteArray &bytes = fixture().bytes;
    for (auto _ : st) {
        QString error;
        benchmark::DoNotOptimize(archive::decodeKeyedArchive(bytes, archive::ClassPolicy::project(), &error));
    }
}
BENCHMARK(BM_DecodeArchiveOnly)->Unit(benchmark::kMillisecond);

// The floor for the decoders: libplist builds its node tree from the same bytes and frees it
// within the iteration, as the decoders' results are freed in theirs.
void BM_LibplistParse(benchmark::State &st)
{
    const QByteArray &bytes = fixture().bytes;
    for (auto _ : st) {
        plist_t root = nullptr;
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
}
BENCHMARK(BM_LibplistParse)->Unit(benchmark::kMillisecond);

// Project state to bytes, canvas parts tidied for storage.
void BM_EncodeProject(benchmark::State &st)
{
    const Fixture &f = fixture();
    for (auto _ : st)
        benchmark::DoNotOptimize(writeProjectArchive(f.state, f.parts));
}
BENCHMARK(BM_EncodeProject)->Unit(benchmark::kMillisecond);

// The keyed-archive encoder alone (archive values to bytes).
void BM_EncodeArchiveOnly(benchmark::State &st)
{
    const Fixture &f = fixture();
    // Built once outside the loop, so only the encoding of the value tree is timed, not its
    // construction from the state.
    const Value root = projectArchiveRoot(f.state, f.parts);
    for (auto _ : st)
        benchmark::DoNotOptimize(archive::encodeKeyedArchive(root));
}
BENCHMARK(BM_EncodeArchiveOnly)->Unit(benchmark::kMillisecond);

void BM_LibplistSerialise(benchmark::State &st)
{
    const QByteArray &bytes = fixture().bytes;
    // The tree is parsed once before the loop; only the buffer is made anew each time, and it must
    // go back through libplist's own free function.
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    for (auto _ : st) {
        char *out = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &out, &length);
        benchmark::DoNotOptimize(out);
        plist_to_bin_free(out);
    }
    plist_free(root);
}
BENCHMARK(BM_LibplistSerialise)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
