// Rebuilding and filtering the page navigator over 2,000 pages in 100
// folders, beside a bare case-insensitive scan of the page names.
//   build/bench/bench_pagenavigator
#include "benchmain.h"
#include "pages/pagegroups.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

// Builds one site in memory, 100 folders of 20 pages, and times the navigator model on it against
// a plain loop over the same names. The constructor fills the project state first and then hands
// it to the page operations through a callback, from which the benchmarks take the navigator. All
// benchmarks share this one static site, so a filter set by one is still there for the next. The
// callback keeps a pointer to this object, which therefore must not be copied or moved.
struct Site
{
    ProjectState state;
    std::unique_ptr<PageOperations> pages;
    QStringList names;

    Site()
    {
        QStringList order;
        for (int folder = 0; folder < 100; ++folder) {
            PageGroup group{QStringLiteral("Folder %1").arg(folder), QStringLiteral("F%1").arg(folder), {}};
            for (int i = 0; i < 20; ++i) {
                pageObjPtr page = pageObj::create();
                // Page numbers run from 1 to 2000 without gaps: folder 3, i = 4 gives 3 * 20 + 4 +
                // 1 = 65.
                const int n = folder * 20 + i + 1;
                page->setPageId(QString::number(n));
                page->setName(QStringLiteral("Page %1 of section %2").arg(n).arg(folder));
                state.pageData.append(page);
                names << page->name();
                group.children << page->pageId();
            }
            appendPageGroup(state, group);
            order << group.id;
        }
        writePageOrder(state, order);
        PageOperations::Host host;
        host.activeState = [this] { return &state; };
        pages = std::make_unique<PageOperations>(std::move(host));
    }
};

Site &site()
{
    static Site s;
    return s;
}

void BM_NavigatorRebuildAndFilter(benchmark::State &state)
{
    PageNavigatorModel &nav = site().pages->navigator();
    for (auto _ : state) {
        nav.filterPages(QStringLiteral("page 1"));
        benchmark::DoNotOptimize(nav.roots().size());
    }
}

void BM_NavigatorRebuild(benchmark::State &state)
{
    PageNavigatorModel &nav = site().pages->navigator();
    // The filter benchmark leaves its search text in the shared navigator; clearing it makes this
    // one rebuild the full tree.
    nav.resetSearch();
    for (auto _ : state) {
        nav.reloadContent(true, false);
        benchmark::DoNotOptimize(nav.roots().size());
    }
}

void BM_BareCaseInsensitiveScan(benchmark::State &state)
{
    const QStringList &names = site().names;
    for (auto _ : state) {
        int matches = 0;
        // Matches every number that begins with 1: 1 + 10 + 100 + 1000 = 1111 of the 2000 names.
        // The section number never matches, since the word before it differs.
        for (const QString &name : names)
            matches += name.contains(QStringLiteral("page 1"), Qt::CaseInsensitive) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
}

BENCHMARK(BM_NavigatorRebuildAndFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavigatorRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCaseInsensitiveScan)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
