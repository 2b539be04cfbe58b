// Switching project tabs against encoding a project: switching swaps shared
// containers and must cost far less than writing the project out.
#include "benchmain.h"
#include "canvas/scriptview.h"
#include "model/cache/openprojectcache.h"
#include "model/project/projectwriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

// Stands in for a canvas without a web page. Scripts are dropped, and evaluate calls back at once
// with an invalid QVariant, so a caller that waits for an answer still gets one.
class NullView : public ScriptView
{
public:
    QString projectID() const override { return {}; }
    void executeJS(const QString &) override {}
    void executeJS(const QString &, const QVariantMap &) override {}
    void evaluate(const QString &, std::function<void(const QVariant &)> cb) override
    {
        if (cb)
            cb(QVariant());
    }
};

// Makes a project whose page IDs start at 1 while the names start at 0: the first page is ID 1,
// "Page 0", with its section marked data-page 1.
LiveProject bigProject(const QString &id, int pages)
{
    LiveProject p;
    p.state.projectID = id;
    p.state.siteName = id;
    QString markup;
    for (int i = 0; i < pages; ++i) {
        auto page = pageObj::create();
        page->setValue(QStringLiteral("pageId"), QString::number(i + 1));
        page->setValue(QStringLiteral("name"), QStringLiteral("Page %1").arg(i));
        page->setValue(QStringLiteral("pageCode"),
                       QStringLiteral("<div class=\"row\"><p>text %1</p></div>").arg(i).repeated(20));
        p.state.pageData.append(page);
        markup += QStringLiteral(
                      "<section data-page=\"%1\"><div class=\"container\"><p>Section %1</p></div></section>")
                      .arg(i + 1);
    }
    p.state.zundData = markup;
    // Session and state hold pointers to the same page objects, so a change to a page shows in
    // both.
    p.session.pageObjects = p.state.pageData;
    return p;
}

// Both projects pass through the same live object, which the cache was given at the start. B is
// live when the loop begins, so the first pass stores B and loads A, the second stores A and loads
// B; each pass is one full switch.
void BM_TabSwitchStoreRestore(benchmark::State &state)
{
    QTemporaryDir dir;
    LiveProject live;
    OpenProjectCache cache(live, dir.path());
    NullView viewA, viewB;
    cache.setActiveCanvas(&viewA);
    live = bigProject(QStringLiteral("AAAA1111"), 300);
    cache.setActiveOpenProjectID(QStringLiteral("AAAA1111"));
    // A has to be stored before live is overwritten with B, otherwise the first pass would have no
    // stored A to load.
    cache.storeCurrentProjectData(false);
    live = bigProject(QStringLiteral("BBBB2222"), 300);
    cache.setActiveOpenProjectID(QStringLiteral("BBBB2222"));
    cache.setActiveCanvas(&viewB);
    bool toA = true;
    for (auto _ : state) {
        cache.storeCurrentProjectData(false);
        cache.processLoadCachedProject(toA ? QStringLiteral("AAAA1111") : QStringLiteral("BBBB2222"));
        toA = !toA;
    }
}
BENCHMARK(BM_TabSwitchStoreRestore)->Unit(benchmark::kMicrosecond);

// The project and its canvas parts are prepared once outside the loop, so the time is that of
// writeProjectArchive alone.
void BM_EncodeProject300Pages(benchmark::State &state)
{
    const LiveProject p = bigProject(QStringLiteral("AAAA1111"), 300);
    const CanvasSaveParts parts = canvasPartsFromState(p.state);
    for (auto _ : state)
        benchmark::DoNotOptimize(writeProjectArchive(p.state, parts));
}
BENCHMARK(BM_EncodeProject300Pages)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
