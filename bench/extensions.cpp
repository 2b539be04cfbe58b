// Installing a 2,000-entry, 20 MB package through the installer's checked
// road beside bare libzip extraction of the same file, and the extension
// manager's refresh over 1,000 components beside a bare folder listing plus
// a libplist parse of the index.
//   build/bench/bench_extensions --benchmark_min_time=0.5
#include "benchmain.h"

#include "components/feskindexstore.h"
#include "components/feskrecord.h"
#include "components/manager/extensionlists.h"
#include "components/packages/coreaddons.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

using namespace zunds;

// A component package of `entries` files of random bytes, `total` bytes in all.
QString makePackage(const QString &folder, int entries, qint64 total)
{
    const QString path = folder + QStringLiteral("/Bench.zex");
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // libzip neither copies nor frees these bytes (the last argument of zip_source_buffer is 0)
    // and reads them only in zip_close, so they must stay alive until then. Growing the list moves
    // the QByteArray objects but not their heap data, so the pointers already handed over remain
    // valid.
    static QList<QByteArray> buffers;
    buffers.clear();
    // The fixed seed gives the same bytes in every run. Random bytes hardly compress, so the
    // archive stays about as large as its contents.
    QRandomGenerator random(11);
    QTemporaryDir tmp;
    writeFeskDataFile(tmp.filePath(QStringLiteral("data.fesk")),
                      {{QStringLiteral("feskID"), QStringLiteral("bench-1")}, {QStringLiteral("title"), QStringLiteral("Bench")},
                       {QStringLiteral("version"), QStringLiteral("1.0")}},
                      feskRecordKeys());
    // The record is read back into memory, so the archive doesn't depend on the temporary folder,
    // which goes away when this function returns.
    QFile data(tmp.filePath(QStringLiteral("data.fesk")));
    data.open(QIODevice::ReadOnly);
    buffers << data.readAll();
    zip_file_add(z, "data.fesk", zip_source_buffer(z, buffers.last().constData(), zip_uint64_t(buffers.last().size()), 0), 0);
    // data.fesk is the first entry, hence one file fewer here. For 2,000 entries and 20 MB each
    // file gets 20971520 / 2000 = 10485 bytes, the fraction dropped, so the total comes out
    // slightly under the figure asked for.
    for (int i = 0; i < entries - 1; ++i) {
        QByteArray bytes(int(total / entries), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        buffers << bytes;
        // Spreads the files over 20 folders, while the running number keeps the names unique: i =
        // 45 becomes files/5/f45.bin.
        const QByteArray name = QStringLiteral("files/%1/f%2.bin").arg(i % 20).arg(i).toUtf8();
        zip_file_add(z, name.constData(),
                     zip_source_buffer(z, buffers.last().constData(), zip_uint64_t(buffers.last().size()), 0), 0);
    }
    // The archive is written here, from the pointers into buffers.
    zip_close(z);
    return path;
}

void bareExtract(const QString &package, const QString &target)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(package).constData(), ZIP_RDONLY, &code);
    const zip_int64_t count = zip_get_num_entries(z, 0);
    // One 64 KB buffer serves all entries. A 10,485-byte file fits in a single read, and the next
    // read returns 0 and ends the loop.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        const QString out = target + QLatin1Char('/') + name;
        // QFile doesn't create missing folders, so the entry's folder has to exist before the file
        // is opened. mkpath also succeeds when the folder is already there.
        QDir().mkpath(QFileInfo(out).absolutePath());
        QFile file(out);
        file.open(QIODevice::WriteOnly);
        zip_file_t *entry = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_int64_t n = 0;
        while ((n = zip_fread(entry, buffer.data(), zip_uint64_t(buffer.size()))) > 0)
            file.write(buffer.constData(), n);
        zip_fclose(entry);
    }
    zip_close(z);
}

struct PackageFixture
{
    QTemporaryDir dir;
    // Needs dir to be declared above it: members are initialised in the order of their
    // declaration, and this one writes into that folder.
    QString package = makePackage(dir.path(), 2000, 20ll * 1024 * 1024);
};

PackageFixture &packageFixture()
{
    // Made on the first call and shared by both package benchmarks, which fetch the path before
    // their loops, so building the package isn't timed.
    static PackageFixture fixture;
    return fixture;
}

void BM_InstallPackage(benchmark::State &state)
{
    const QString package = packageFixture().package;
    for (auto _ : state) {
        // An empty support folder for each iteration, so no install meets the result of the one
        // before. Making and removing the folder is timed, as it is in the bare extraction.
        QTemporaryDir support;
        benchmark::DoNotOptimize(installExtensionInBackground(package, support.path(), QStringLiteral("fesks"), true));
    }
}
BENCHMARK(BM_InstallPackage)->Unit(benchmark::kMillisecond);

void BM_BareLibzipExtraction(benchmark::State &state)
{
    const QString package = packageFixture().package;
    for (auto _ : state) {
        QTemporaryDir target;
        bareExtract(package, target.path());
    }
}
BENCHMARK(BM_BareLibzipExtraction)->Unit(benchmark::kMillisecond);

struct SupportFixture
{
    QTemporaryDir dir;
    SupportFixture()
    {
        const QString root = dir.filePath(QStringLiteral("fesks"));
        QDir().mkpath(root);
        QVariantList entries;
        for (int i = 0; i < 1000; ++i) {
            const QString name = QStringLiteral("Component %1").arg(i);
            QDir().mkpath(root + QLatin1Char('/') + name);
            // feskRootDirName repeats the name of the folder just made, which ties the index entry
            // to it.
            entries << QVariantMap{{QStringLiteral("feskID"), QStringLiteral("c-%1").arg(i)},
                                   {QStringLiteral("title"), name},
                                   {QStringLiteral("author"), QStringLiteral("Ann")},
                                   {QStringLiteral("version"), QStringLiteral("1.%1").arg(i)},
                                   {QStringLiteral("feskRootDirName"), name}};
        }
        // The index is filled through the store itself, one entry at a time. This is slow setup
        // work, but it runs once, before the timed loops.
        for (const QVariant &entry : entries)
            FeskIndexStore(root).appendEntry(entry.toMap());
    }
};

SupportFixture &supportFixture()
{
    static SupportFixture fixture;
    return fixture;
}

void BM_ManagerRefresh(benchmark::State &state)
{
    const QString support = supportFixture().dir.path();
    for (auto _ : state) {
        // The lists are read again in each iteration, so the disk work counts as it does in the
        // bare listing below.
        const extensionlists::Lists lists = extensionlists::readAll(support, {});
        benchmark::DoNotOptimize(extensionlists::shownList(lists, extensionlists::All).size());
    }
}
BENCHMARK(BM_ManagerRefresh)->Unit(benchmark::kMillisecond);

void BM_BareListingAndIndexParse(benchmark::State &state)
{
    // The same folder and index that the manager's refresh reads, so both benchmarks face the same
    // 1,000 components.
    const QString root = supportFixture().dir.filePath(QStringLiteral("fesks"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
        QFile file(root + QStringLiteral("/installedFesks.plist"));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        plist_t plist = nullptr;
        plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &plist);
        benchmark::DoNotOptimize(plist_array_get_size(plist));
        // The tree belongs to the caller and is freed in each iteration; without this, memory
        // would grow with the number of iterations.
        plist_free(plist);
    }
}
BENCHMARK(BM_BareListingAndIndexParse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
