// A 500-page WordPress theme written from canned export data beside the
// static site of the same data (the theme should take at most about 1.5
// times as long), and the shortcode scan over 1 MB of page text beside one
// bare replace pass over it (at most about 3 times).
//   build/bench/bench_wordpress
#include "benchmain.h"
#include "cms/wordpress/wordpresstransforms.h"
#include "export/exportfolder.h"
#include "export/exportrun.h"
#include "model/project/projectstate.h"
#include "platform/supportpaths.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

constexpr int kWordpressPages = 500;

// The complete input of one export, built in memory so that the timed loop only has to write it.
// The temporary folder lives as long as this object and is deleted with it.
struct WordpressBenchSite
{
    QTemporaryDir dir;
    ExportRequest request;
    PreExportValues pre;
    ExportData data;

    explicit WordpressBenchSite(const QString &type)
    {
        ProjectState state;
        state.homePageID = QStringLiteral("1");
        state.frameworkVersion = QStringLiteral("bootstrap5");
        state.projectCMS = type;
        // Page object, ID and markup are appended in the same pass, so one index means the same
        // page in all three lists.
        for (int i = 1; i <= kWordpressPages; ++i) {
            pageObjPtr page = pageObj::create();
            page->setPageId(QString::number(i));
            page->setName(QStringLiteral("Page %1").arg(i));
            page->setTitle(QStringLiteral("Page %1").arg(i));
            state.pageData << page;
            data.validPageIDs << QString::number(i);
            QString body = QStringLiteral("<section class=\"container\"><h1>%WP_title%</h1>");
            // The link numbers wrap round and stay within 1 to 500: for k = 1, page 1 links to 3,
            // page 499 to 1 and page 500 to 2. arg() replaces only a percent sign followed by a
            // number, so the %WP_...% shortcodes come through untouched.
            for (int k = 1; k <= 10; ++k)
                body += QStringLiteral("<p>%WP_excerpt% <a href=\"Page-%1.html\">next</a> <img src=\"img/x.png\" alt=\"\"></p>")
                            .arg((i + k) % kWordpressPages + 1);
            data.pageMarkup << body + QStringLiteral("</section>");
        }
        data.topMarkup = QStringLiteral("<nav><a href=\"index.html\">Home</a> %WP_name%</nav>");
        data.siteCSS = QStringLiteral(".container{padding:1rem}");
        // Taken once every page is in the state; the assignment replaces the whole snapshot, so
        // the resource root has to be set after it.
        request.snapshot = makeExportSnapshot(state);
        request.snapshot.resourceRoot = resourceRootPath();
    }
};

void exportWordpressBenchSite(benchmark::State &state, const QString &type)
{
    WordpressBenchSite site(type);
    int run = 0;
    for (auto _ : state) {
        // Runs alternate between site0 and site1, so from the third one on the target folder
        // already holds an earlier export.
        site.request.folder = site.dir.filePath(QStringLiteral("site%1").arg(run++ % 2));
        ExportReport report;
        if (!writeExportedSite(site.request, site.pre, site.data, report)) {
            // SkipWithError doesn't leave the loop by itself, so the return has to follow.
            state.SkipWithError("export failed");
            return;
        }
    }
    // kIsRate divides the total by the elapsed time: 4 exports of 500 pages in 2 s show as 1000
    // pages/s.
    state.counters["pages/s"] =
        benchmark::Counter(double(kWordpressPages) * double(state.iterations()), benchmark::Counter::kIsRate);
    // Outside the timed loop, but still before `site` deletes its temporary folder.
    ExportStaging::waitForRemovals();
}

void BM_WordpressTheme(benchmark::State &state)
{
    exportWordpressBenchSite(state, QStringLiteral("wordpress"));
}
// Wall-clock time also counts disk waits and work on other threads, which the main thread's CPU
// time would miss.
BENCHMARK(BM_WordpressTheme)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StaticSiteOfTheSameData(benchmark::State &state)
{
    exportWordpressBenchSite(state, QString());
}
BENCHMARK(BM_StaticSiteOfTheSameData)->Unit(benchmark::kMillisecond)->UseRealTime();

QString wordpressBenchText()
{
    QString text;
    // Counts UTF-16 units, so the text takes about 2 MB in memory. The lone percent sign in "100%
    // of" makes the scan meet one that opens no shortcode.
    while (text.size() < (1 << 20))
        text += QStringLiteral("<div class=\"col\"><h3>%WP_title%</h3><p>%WP_excerpt% 100% of %WP_CustomField(price)%"
                               "</p><a href=\"%WP_link%\">more</a></div>\n");
    return text;
}

void BM_ReplaceWordpressShortcodes(benchmark::State &state)
{
    const QString text = wordpressBenchText();
    WordpressShortcodeNames names;
    // Matches the name inside %WP_CustomField(price)% in the text.
    names.customFields = {QStringLiteral("price")};
    for (auto _ : state)
        benchmark::DoNotOptimize(replaceWordpressShortcodes(text, names));
    // Two bytes for each QString character.
    state.SetBytesProcessed(qint64(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_ReplaceWordpressShortcodes)->Unit(benchmark::kMillisecond);

void BM_OneBareReplacePass(benchmark::State &state)
{
    const QString text = wordpressBenchText();
    for (auto _ : state) {
        // Each pass needs the untouched text, or the second would find nothing to replace. The
        // copy shares its data until replace() changes it, so the duplication falls within the
        // measured time.
        QString copy = text;
        benchmark::DoNotOptimize(copy.replace(QStringLiteral("%WP_title%"), QStringLiteral("<?php the_title(); ?>")));
    }
    state.SetBytesProcessed(qint64(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_OneBareReplacePass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
