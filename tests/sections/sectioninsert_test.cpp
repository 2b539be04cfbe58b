// Adding a library section: the canvas call, the swatch import and remap,
// the class merge, the template assets, the code-page road.
#include "sectiontestsupport.h"

#include "assets/assethooks.h"
#include "classes/classsystemhooks.h"
#include "colours/colourhooks.h"
#include "sections/sectioninsert.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

struct RecordingClasses : ClassSystemHooks
{
    QList<QStringList> injected;
    void injectTemplateClasses(const QStringList &texts) override { injected << texts; }
};

// The project already has a different swatch 7 (and 12): the section's 7 becomes 13.
struct RenumberingColours : ColourHooks
{
    // Keeps the swatches as they arrived, so a test can see which records were filtered out before
    // the import.
    QVariantList pasted;
    QVariantList insertPastedGlobalColours(const QVariantList &swatches) override
    {
        pasted = swatches;
        // The answer is the same whatever was pasted: one old-to-new pair, from which bgc-7 has to
        // become bgc-13 and --swatch-var-7 has to become --swatch-var-13.
        return {QVariantMap{{QStringLiteral("old"), QStringLiteral("7")}, {QStringLiteral("new"), QStringLiteral("13")}}};
    }
};

struct RecordingAssets : AssetHooks
{
    QStringList added;
    QString addItemToProjAsset(const QString &path, const QString &, bool) override
    {
        added << path;
        return QStringLiteral("id");
    }
    // Matching on the ending makes the section's own old.png count as embedded, which sends it
    // down the refresh road instead of the add road.
    bool isEmbeddedAsset(const QString &path) override { return path.endsWith(QLatin1String("old.png")); }
    QString checkIfPathHasATempPath(const QString &) override { return QStringLiteral("/tmp/work/old.png"); }
};

struct InsertFixture : ::testing::Test
{
    QTemporaryDir dir;
    // Held by the fixture as well as by the hook, so the recordings can still be read after the
    // call under test.
    std::shared_ptr<RecordingClasses> classes = std::make_shared<RecordingClasses>();
    std::shared_ptr<RenumberingColours> colours = std::make_shared<RenumberingColours>();
    std::shared_ptr<RecordingAssets> assets = std::make_shared<RecordingAssets>();
    QStringList scripts;
    QStringList codeScripts;
    bool codePage = false;
    SectionInsertHost host;
    QString path;

    void SetUp() override
    {
        NeighbourHook<ClassSystemHooks>::install(classes);
        NeighbourHook<ColourHooks>::install(colours);
        NeighbourHook<AssetHooks>::install(assets);
        // The callbacks capture the fixture and read its members when called, so a test may set
        // codePage after SetUp has run.
        host.activePageIsCodePage = [this] { return codePage; };
        host.executeJS = [this](const QString &s) { scripts << s; };
        host.executeCodePageJS = [this](const QString &s) { codeScripts << s; };
        host.codePageFramework = [] { return QStringLiteral("bootstrap5"); };
        // The project lists the very file the section brings along, which together with
        // isEmbeddedAsset makes old.png a refresh case.
        host.projectAssetPaths = [this] { return QStringList{dir.filePath(QStringLiteral("S/assets/old.png"))}; };

        SectionRecord r = record(QStringLiteral("S"), QStringLiteral("hero"));
        // The backslashes here are part of the stored text: the markup holds \" and \' and must
        // lose exactly one level of escaping before it reaches the page.
        r.zundHTML = QStringLiteral("<div class=\\\"zund bgc-7\\\"><img src=\\\"<templateAssetPath>a.png\\\"><p>It\\'s "
                                    "</script></p></div>");
        r.classes = QStringLiteral(".t{color:var(--swatch-var-7);background:url(<templateAssetPath>a.png)}");
        // The stray "(null)}" after the closed rule is deliberate input; the expected styles end
        // at the brace before it.
        r.classesBG = QStringLiteral("#zund-1{background-image:url(\\\"<templateAssetPath>bg.png\\\");"
                                     "color:var(--swatch-var-7)}(null)}");
        // One usable swatch and one with an empty id, so that a pasted list of size 1 proves the
        // second was left out.
        r.swatchData = {QVariantMap{{QStringLiteral("swatchID"), QStringLiteral("7")}, {QStringLiteral("swatchHex"), QStringLiteral("#123456")}},
                        QVariantMap{{QStringLiteral("swatchID"), QString()}}};
        r.framework = QStringLiteral("bootstrap5");
        path = writeSection(dir.path(), QStringLiteral("S"), r);
        QDir().mkpath(dir.filePath(QStringLiteral("S/assets")));
        // One name per outcome: a.png and clip.mp4 are added, old.png is refreshed, LOUD.PNG fails
        // on its upper-case suffix and notes.txt on its type. Each QFile closes at the end of its
        // round, so the bytes are on disk before the insert.
        for (const char *name : {"a.png", "old.png", "LOUD.PNG", "clip.mp4", "notes.txt"}) {
            QFile f(dir.filePath(QStringLiteral("S/assets/") + QLatin1String(name)));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
    }
    void TearDown() override
    {
        // The hooks outlive the fixture, so they are cleared here; otherwise a later test would
        // still reach this test's recorders.
        NeighbourHook<ClassSystemHooks>::install(nullptr);
        NeighbourHook<ColourHooks>::install(nullptr);
        NeighbourHook<AssetHooks>::install(nullptr);
    }
};

} // namespace

TEST_F(InsertFixture, ADesignPageGetsTheSectionItsClassesAndAssets)
{
    ASSERT_TRUE(processAddZundToPage(path, 2, host));
    const QString folder = dir.filePath(QStringLiteral("S/"));
    // Markup read back from its stored form once, swatch classes renumbered,
    // assets local, every value one script literal.
    const QString expectedMarkup = QStringLiteral("<div class=\"zund bgc-13\"><img src=\"%1assets/a.png\"><p>It's "
                                                  "</script></p></div>").arg(folder);
    ASSERT_FALSE(scripts.isEmpty());
    // The background styles go in twice: once with the page-relative img/ path and once with the
    // section's absolute assets path. The 2 is the position given to the call, handed on
    // unchanged.
    EXPECT_EQ(scripts.first(),
              addZundToPageScript(expectedMarkup,
                                  QStringLiteral("#zund-1{background-image:url(\"img/bg.png\");color:var(--swatch-var-13)}"),
                                  QStringLiteral("#zund-1{background-image:url(\"%1assets/bg.png\");"
                                                 "color:var(--swatch-var-13)}").arg(folder),
                                  2, QStringLiteral("bootstrap5")));
    ASSERT_EQ(colours->pasted.size(), 1) << "a swatch record without an id is skipped";
    ASSERT_EQ(classes->injected.size(), 1);
    // The merged class text already carries 13, so the swatch import has to run before the classes
    // are injected.
    EXPECT_EQ(classes->injected.first().first(),
              QStringLiteral(".t{color:var(--swatch-var-13);background:url(%1assets/a.png)}").arg(folder));
    // Listed suffixes only (case-sensitive); a project's own embedded asset is refreshed.
    EXPECT_EQ(assets->added, (QStringList{folder + QStringLiteral("assets/a.png"), folder + QStringLiteral("assets/clip.mp4")}));
    // The refresh script names the temporary copy from checkIfPathHasATempPath, not the path in
    // the section folder, and it comes after the insert script.
    EXPECT_TRUE(scripts.last().startsWith(QLatin1String("ROIS(\"/tmp/work/old.png\"")));
}

TEST_F(InsertFixture, ACodePageGetsMarkupThroughTheCodeEditor)
{
    codePage = true;
    ASSERT_TRUE(processAddZundToPage(path, 0, host));
    ASSERT_EQ(codeScripts.size(), 1);
    EXPECT_TRUE(codeScripts.first().startsWith(QLatin1String("insertHTMLAtSelection(")));
    // The position passed to processAddZundToPage comes out as the last argument of the editor
    // call.
    EXPECT_TRUE(codeScripts.first().endsWith(QLatin1String(",0);")));
    EXPECT_FALSE(scripts.isEmpty() && classes->injected.isEmpty());
    // Classes are merged on the code-page road too; only the way the markup travels differs.
    EXPECT_EQ(classes->injected.size(), 1);
}

TEST_F(InsertFixture, AnUnreadableSectionInsertsNothing)
{
    QString error;
    // Neither the folder nor the file exists, so the read fails before a script is sent or a class
    // is merged, and the reason comes back through the error pointer.
    EXPECT_FALSE(processAddZundToPage(dir.filePath(QStringLiteral("missing/data.znd")), 0, host, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(scripts.isEmpty());
    EXPECT_TRUE(classes->injected.isEmpty());
}
