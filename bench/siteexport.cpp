// A 1,000-page site written from canned export data into a staging folder
// and swapped into place, beside a bare write of the same page bytes in the
// same run. Reports pages/s for both; every page links to ten others, so a
// rewrite that replaced per target page would show here. A third run writes
// one page with 40 photos (half JPEG, half PNG, 3 megapixels each), each
// decoded as a picture before it goes: pictures/s.
//   build/bench/bench_siteexport
#include "benchmain.h"
#include "export/exportfolder.h"
#include "export/exportrun.h"
#include "model/project/projectstate.h"
#include "platform/supportpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

constexpr int kPages = 1000;

// Input for one export, built before the timed loop. Entry i - 1 of the markup belongs to page ID
// i, so pages, valid IDs and markup must be added in the same order.
struct Site
{
    QTemporaryDir dir;
    ExportRequest request;
    PreExportValues pre;
    ExportData data;

    Site()
    {
        ProjectState state;
        state.homePageID = QStringLiteral("1");
        state.frameworkVersion = QStringLiteral("bootstrap5");
        state.siteWebAddress = QStringLiteral("https://example.org");
        QStringList markup;
        for (int i = 1; i <= kPages; ++i) {
            pageObjPtr page = pageObj::create();
            page->setPageId(QString::number(i));
            page->setName(QStringLiteral("Page %1").arg(i));
            page->setTitle(QStringLiteral("Page %1").arg(i));
            state.pageData << page;
            data.validPageIDs << QString::number(i);
            QString body = QStringLiteral("<section class=\"container\"><h1>Page %1</h1>").arg(i);
            // The modulo wraps links at the end of the site back to its start, so each target
            // exists: page 1 links to pages 3 to 12, and page 999 with k = 1 gives 1000 % 1000 + 1
            // = 1.
            for (int k = 1; k <= 10; ++k)
                body += QStringLiteral("<p>Text %1 <a href=\"Page-%2.html\">next</a> <img src=\"img/x.png\" alt=\"\"></p>")
                            .arg(k)
                            .arg((i + k) % kPages + 1);
            markup << body + QStringLiteral("</section>");
        }
        data.pageMarkup = markup;
        data.topMarkup = QStringLiteral("<nav><a href=\"index.html\">Home</a></nav>");
        data.siteCSS = QStringLiteral(".container{padding:1rem}");
        pre.siteSearch = true;
        // The local state ends with this constructor; the request keeps only the snapshot, so the
        // snapshot has to be made after the last page is added.
        request.snapshot = makeExportSnapshot(state);
        request.snapshot.resourceRoot = resourceRootPath();
    }
};

// Exports by turns into site0 and site1. The first two passes create the folders; from the third
// on, each pass replaces an earlier export, so the swap of an existing folder is timed too.
void BM_ExportSite(benchmark::State &state)
{
    Site site;
    int run = 0;
    for (auto _ : state) {
        site.request.folder = site.dir.filePath(QStringLiteral("site%1").arg(run++ % 2));
        ExportReport report;
        if (!writeExportedSite(site.request, site.pre, site.data, report)) {
            state.SkipWithError("export failed");
            return;
        }
    }
    // kIsRate divides the total by the elapsed time: 5 passes of 1,000 pages in 2 seconds show as
    // 2,500 pages/s.
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * double(state.iterations()), benchmark::Counter::kIsRate);
    // Replaced exports are removed in the background; not inside the folder
    // the site's destructor removes.
    ExportStaging::waitForRemovals();
}
// Wall-clock time also covers waiting for the disk and work on other threads, which the main
// thread's CPU time would leave out.
BENCHMARK(BM_ExportSite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Photos are drawn and saved before the loop, so only the export itself is timed. The project has
// a single page that shows all of them.
void BM_ExportPictures(benchmark::State &state)
{
    constexpr int kPictures = 40;
    QTemporaryDir dir;
    ProjectState project;
    project.homePageID = QStringLiteral("1");
    pageObjPtr page = pageObj::create();
    page->setPageId(QStringLiteral("1"));
    page->setName(QStringLiteral("Home"));
    project.pageData << page;
    ExportRequest request;
    request.snapshot = makeExportSnapshot(project);
    request.snapshot.resourceRoot = resourceRootPath();
    request.projectFilePath = dir.filePath(QStringLiteral("Photos.zund"));
    ExportData data;
    data.validPageIDs = {QStringLiteral("1")};
    QString body;
    QImage photo(2000, 1500, QImage::Format_RGB32);
    for (int i = 0; i < kPictures; ++i) {
        // The picture number shifts the rectangles by 17 pixels and the hue by one degree, so no
        // two photos are alike. For i = 2 and k = 20, the corner is at 2654 % 2000 = 654 across
        // and 1420 down, with hue 142.
        QPainter paint(&photo);
        for (int k = 0; k < 60; ++k)
            paint.fillRect((k * 131 + i * 17) % 2000, (k * 71) % 1500, 240, 180, QColor::fromHsv((k * 7 + i) % 360, 180, 220));
        paint.end();
        // Even numbers become JPEG and odd ones PNG: i = 3 is saved as photos/p3.png, while the
        // page refers to it as img/p3, without an ending.
        const QString name = QStringLiteral("photos/p%1.%2").arg(i).arg(i % 2 ? QStringLiteral("png") : QStringLiteral("jpg"));
        QDir().mkpath(dir.filePath(QStringLiteral("photos")));
        photo.save(dir.filePath(name));
        // Slashes stay as they are, so the result still reads as a path; other reserved characters
        // are encoded, a space as %20.
        data.images << QString::fromUtf8(QUrl::toPercentEncoding(dir.filePath(name), "/"));
        body += QStringLiteral("<img src=\"img/p%1\" alt=\"\">").arg(i);
    }
    data.pageMarkup = {body};
    PreExportValues pre;
    int run = 0;
    for (auto _ : state) {
        request.folder = dir.filePath(QStringLiteral("site%1").arg(run++ % 2));
        ExportReport report;
        // A warning counts as failure here, because an export that left a picture out would do
        // less work and look faster.
        if (!writeExportedSite(request, pre, data, report) || !report.warnings.isEmpty()) {
            state.SkipWithError("export failed or refused a picture");
            return;
        }
    }
    state.counters["pictures/s"] =
        benchmark::Counter(double(kPictures) * double(state.iterations()), benchmark::Counter::kIsRate);
    // The temporary folder is deleted when this function returns, so background removals inside it
    // must have ended by then.
    ExportStaging::waitForRemovals();
}
BENCHMARK(BM_ExportPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same number of page-sized files written without any work.
void BM_BareWrite(benchmark::State &state)
{
    Site site;
    // The first page's body twice over, converted to bytes once, so the loop does no text work.
    const QByteArray page = site.data.pageMarkup.first().toUtf8().repeated(2);
    int run = 0;
    for (auto _ : state) {
        // The number is never reused, so each pass writes into a new folder and replaces nothing.
        // Deleting that folder at the end of the pass is part of the measured time.
        const QString root = site.dir.filePath(QStringLiteral("bare%1").arg(run++));
        for (int i = 1; i <= kPages; ++i) {
            const QString folder = root + QStringLiteral("/Page-%1").arg(i);
            QDir().mkpath(folder);
            QFile f(folder + QStringLiteral("/index.html"));
            f.open(QIODevice::WriteOnly);
            f.write(page);
        }
        QDir(root).removeRecursively();
    }
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
