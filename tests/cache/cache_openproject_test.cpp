/*
 * Checks how several open projects share one live state: leaving a project stores it as a snapshot
 * with its own canvas, and returning puts the same records and canvas back. The order is fixed:
 * store the active project, then replace the live one, then name the new active ID. Changes made
 * to a project in the background are logged on its snapshot and worked off when it returns, while
 * slow work must land in the project it was started for even if another is live by then. Embedded
 * asset files move between one shared folder and a parked folder for each project.
 */
#include "cache_support.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// The order of the members matters: the cache takes a reference to the live project and a folder
// from the environment, so both are declared before it and destroyed after it.
struct CacheFixture : ::testing::Test
{
    TestEnvironment env;
    LiveProject live;
    OpenProjectCache cache{live, env.supportFolder()};
    // The fixture owns these views and deletes them in its destructor; the cache just borrows the
    // pointers.
    QList<RecordingScriptView *> views;
    QList<QPair<ScriptView *, ScriptView *>> swaps;
    QStringList replayed;

    ~CacheFixture() override { qDeleteAll(views); }

    void SetUp() override
    {
        OpenProjectCache::Hooks hooks;
        hooks.createNewWebViewCanvas = [this]() -> ScriptView * {
            views.append(new RecordingScriptView(QStringLiteral("fresh")));
            return views.last();
        };
        hooks.swapCanvas = [this](ScriptView *from, ScriptView *to) { swaps.append(qMakePair(from, to)); };
        // Notes the tags the cache hands out on a restore, in their order, in place of applying
        // them.
        hooks.replayChange = [this](const QString &tag) { replayed.append(tag); };
        cache.setHooks(hooks);
    }

    // Opens a project the way a file open does: store the active one with a
    // new canvas, then the new project becomes live.
    RecordingScriptView *open(const QString &id, const QString &name)
    {
        // The first project has nothing before it to store, and storing then makes no canvas, so
        // its canvas is set by hand.
        if (cache.activeOpenProjectID().isEmpty()) {
            views.append(new RecordingScriptView(id));
            cache.setActiveCanvas(views.last());
        } else {
            // The argument true asks for a new canvas, which comes from the hook. This must come
            // before live is overwritten, or the snapshot would hold the new project under the old
            // ID.
            cache.storeCurrentProjectData(true);
        }
        live = sampleProject(id, name);
        cache.setActiveOpenProjectID(id);
        // The cast holds because the canvases in these tests are created by this fixture as
        // RecordingScriptView.
        return static_cast<RecordingScriptView *>(cache.WKwebCanvas());
    }

    void switchTo(const QString &id)
    {
        // With false no new canvas is made, since the project being restored brings its own.
        cache.storeCurrentProjectData(false);
        // An ASSERT leaves just this helper, not the test that called it, so the checks after a
        // failed switch still run.
        ASSERT_TRUE(cache.processLoadCachedProject(id));
    }
};

TEST(CacheSnapshotKeys, HoldsTheHundredTwentyFourKeysOnce)
{
    const QStringList keys = projectSnapshotKeys();
    EXPECT_EQ(keys.size(), 124);
    // A set drops duplicates, so an equal size proves that no key occurs twice.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 124);
    EXPECT_EQ(keys.first(), QStringLiteral("project_ID"));
    EXPECT_EQ(keys.last(), QStringLiteral("isCodePage"));
}

TEST(CacheSessionName, FollowsTheFileNameWithoutItsExtension)
{
    // Just the last extension is cut off, so my.site.zund keeps its inner dot. A bare .zund leaves
    // an empty name and is treated like a project without a path.
    const QList<QPair<QString, QString>> cases = {
        {QString(), "Zunds - New Project"},
        {"/home/u/My Site.zund", "Zunds - My Site"},
        {"/home/u/my.site.zund", "Zunds - my.site"},
        {"/home/u/.zund", "Zunds - New Project"},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(projectSessionName(path), name) << path.toStdString();
}

TEST_F(CacheFixture, SwitchingThroughThreeProjectsKeepsEveryContainerAndCanvas)
{
    RecordingScriptView *canvasA = open(QStringLiteral("AAAA1111"), QStringLiteral("Alpha"));
    // The encoded form stands for the whole state, so one comparison after the round trip covers
    // the fields that are saved.
    const QByteArray encodedA = encodeProject(live.state);
    // Kept to compare addresses later: equal content would not reveal that a record had been
    // copied.
    const pageObjPtr firstPageA = live.state.pageData.first();
    const SessionContainers sessionA = live.session;
    RecordingScriptView *canvasB = open(QStringLiteral("BBBB2222"), QStringLiteral("Beta"));
    RecordingScriptView *canvasC = open(QStringLiteral("CCCC3333"), QStringLiteral("Gamma"));
    EXPECT_NE(canvasA, canvasB);
    EXPECT_NE(canvasB, canvasC);
    // Emptied while A is in the background, so whatever is found later was sent during the
    // switches.
    canvasA->scripts.clear();

    switchTo(QStringLiteral("BBBB2222"));
    EXPECT_EQ(cache.WKwebCanvas(), canvasB);
    EXPECT_EQ(live.state.siteName, QStringLiteral("Beta"));
    switchTo(QStringLiteral("CCCC3333"));
    switchTo(QStringLiteral("AAAA1111"));

    EXPECT_EQ(cache.activeOpenProjectID(), QStringLiteral("AAAA1111"));
    EXPECT_EQ(cache.WKwebCanvas(), canvasA);
    EXPECT_EQ(encodeProject(live.state), encodedA);
    // Records are handed back, not copied: what the canvas and other views hold stays valid.
    EXPECT_EQ(live.state.pageData.first().get(), firstPageA.get());
    EXPECT_EQ(live.session.pageObjects.first().get(), firstPageA.get());
    EXPECT_EQ(live.session.saveLocation, sessionA.saveLocation);
    EXPECT_EQ(live.state.webpExportQuality, 63);
    EXPECT_EQ(live.state.zoomLevel, QStringLiteral("85"));
    // The canvas of A got nothing that would reload it while it was away.
    EXPECT_TRUE(canvasA->scripts.isEmpty()) << canvasA->scripts.join(QLatin1Char('\n')).toStdString();
    // The canvas left behind is told it lost focus.
    EXPECT_TRUE(canvasC->scripts.contains(QStringLiteral("resignProjectFocus();")));
    // Restoring does not take a snapshot out of the cache: the live project A is still counted
    // beside B and C.
    EXPECT_EQ(cache.openProjectDataArray().size(), 3u);
}

TEST_F(CacheFixture, FirstStoreAndUnknownRestoreChangeNothing)
{
    cache.storeCurrentProjectData(true); // no project yet: no canvas, no snapshot
    EXPECT_TRUE(views.isEmpty());
    EXPECT_TRUE(cache.openProjectDataArray().empty());

    open(QStringLiteral("AAAA1111"), QStringLiteral("Alpha"));
    const QByteArray before = encodeProject(live.state);
    EXPECT_FALSE(cache.processLoadCachedProject(QStringLiteral("NOPE0000")));
    EXPECT_EQ(cache.activeOpenProjectID(), QStringLiteral("AAAA1111"));
    EXPECT_EQ(encodeProject(live.state), before);
    EXPECT_EQ(cache.getCachedProjectWithID(QStringLiteral("NOPE0000")), nullptr);
    // Nothing is checked after this call; removing an unknown ID just has to return without harm.
    cache.removeCachedProjectWithID(QStringLiteral("NOPE0000"));
}

TEST_F(CacheFixture, BackgroundChangesAreLoggedOnceAndReplayedOnRestore)
{
    open(QStringLiteral("AAAA1111"), QStringLiteral("Alpha"));
    open(QStringLiteral("BBBB2222"), QStringLiteral("Beta"));
    ProjectSnapshot *a = cache.getCachedProjectWithID(QStringLiteral("AAAA1111"));
    ASSERT_NE(a, nullptr);
    // The flag starts out true, so the false below comes from logging the changes.
    EXPECT_TRUE(a->session.changesSaved);
    for (const char *tag :
         {"added-classes", "add-global-colors", "added-classes", "something-else", "added-assets"})
        cache.logCachedProjectBackgroundChange(*a, QString::fromLatin1(tag));
    // Five tags go in and four stay: the second added-classes is dropped, and the rest keep the
    // order in which they first came.
    EXPECT_EQ(a->projectChanges,
              (QStringList{"added-classes", "add-global-colors", "something-else", "added-assets"}));
    EXPECT_FALSE(a->session.changesSaved);
    a->assetsToEmbed = {QStringLiteral("/img/a.png")};
    a->hasAssetsToEmbed = true;

    switchTo(QStringLiteral("AAAA1111"));
    // Just two of the four tags reach the hook: something-else is not replayed, and added-assets
    // concerns the embedding instead. The log is emptied all the same.
    EXPECT_EQ(replayed, (QStringList{"added-classes", "add-global-colors"}));
    a = cache.getCachedProjectWithID(QStringLiteral("AAAA1111"));
    EXPECT_TRUE(a->projectChanges.isEmpty());
    // Embedding is off for this project: the waiting assets stay.
    EXPECT_EQ(a->assetsToEmbed, QStringList{QStringLiteral("/img/a.png")});
    // The unsaved mark travels from the snapshot into the live session, so the project still
    // counts as changed after the switch.
    EXPECT_FALSE(live.session.changesSaved);
}

TEST_F(CacheFixture, WaitingAssetsAreEmbeddedOffThreadIntoTheirOwnProject)
{
    Qt::HANDLE mainThread = QThread::currentThreadId();
    // Atomic because the hook sets it on a worker thread while the test reads it on the main
    // thread.
    std::atomic<bool> ranOffMain{false};
    // setHooks gets a whole new set, so the canvas hook has to be supplied again; open relies on
    // it for the second project.
    OpenProjectCache::Hooks hooks;
    hooks.createNewWebViewCanvas = [this]() -> ScriptView * {
        views.append(new RecordingScriptView(QStringLiteral("fresh")));
        return views.last();
    };
    // The path is kept in the result and no file is read, so the paths need not exist.
    hooks.convertAssetToData = [&](const QString &path) -> std::optional<archive::Value> {
        ranOffMain = QThread::currentThreadId() != mainThread;
        return archive::Value::string(QStringLiteral("embedded:") + path);
    };
    QStringList refreshed;
    hooks.assetsChanged = [&](const QString &id) { refreshed.append(id); };
    cache.setHooks(hooks);

    open(QStringLiteral("AAAA1111"), QStringLiteral("Alpha"));
    // Set on the live state while A is active; storing A when B opens carries the flag into A's
    // snapshot.
    live.state.embedAssetsByDefault = true;
    open(QStringLiteral("BBBB2222"), QStringLiteral("Beta"));
    ProjectSnapshot *a = cache.getCachedProjectWithID(QStringLiteral("AAAA1111"));
    a->assetsToEmbed = {QStringLiteral("/img/a.png"), QStringLiteral("/img/b.png")};
    a->hasAssetsToEmbed = true;
    cache.logCachedProjectBackgroundChange(*a, QStringLiteral("added-assets"));

    switchTo(QStringLiteral("AAAA1111"));
    // The waiting list is emptied as soon as the work is handed over, not when it is finished, so
    // a second switch cannot start the same assets again.
    EXPECT_TRUE(a->assetsToEmbed.isEmpty());
    // The user moves on before the work is done: it still lands in project A.
    switchTo(QStringLiteral("BBBB2222"));
    // The wait also keeps the local variables captured by the hooks alive until the work has
    // reported back.
    ASSERT_TRUE(waitFor([&] { return !refreshed.isEmpty(); }));
    EXPECT_TRUE(ranOffMain);
    EXPECT_EQ(refreshed, QStringList{QStringLiteral("AAAA1111")});
    // Two paths give two entries in A's snapshot, although B is live by now.
    EXPECT_EQ(a->state.projectEmbeddedAssetArray.size(), 2);
    // Null and empty both mean that nothing was added to B.
    EXPECT_TRUE(live.state.projectEmbeddedAssetArray.isNull() ||
                live.state.projectEmbeddedAssetArray.size() == 0);
}

TEST_F(CacheFixture, BackgroundEditOfAClosedProjectIsDropped)
{
    open(QStringLiteral("AAAA1111"), QStringLiteral("Alpha"));
    open(QStringLiteral("BBBB2222"), QStringLiteral("Beta"));
    // Empty means that the callback has not run yet, which a plain bool could not tell apart from
    // a refusal.
    std::optional<bool> applied;
    // The work comes in two stages: the first function produces an Apply, and the cache runs that
    // on the project's state if the project is still there. The last function learns whether it
    // did.
    cache.applyBackgroundEdit(
        QStringLiteral("AAAA1111"),
        [] {
            return OpenProjectCache::Apply(
                [](ProjectState &state, SessionContainers &) { state.siteName = QStringLiteral("changed"); });
        },
        [&](bool ok) { applied = ok; });
    // Removed before the test waits for the result, so the edit has no project left to go to.
    cache.removeCachedProjectWithID(QStringLiteral("AAAA1111"));
    ASSERT_TRUE(waitFor([&] { return applied.has_value(); }));
    EXPECT_FALSE(*applied);
    EXPECT_EQ(live.state.siteName, QStringLiteral("Beta"));
}

TEST_F(CacheFixture, EmbeddedAssetFoldersAreParkedAndNeverLost)
{
    const QString shared = cache.sharedEmbeddedAssetFolder();
    ASSERT_TRUE(QDir().mkpath(shared));
    QFile file(shared + QStringLiteral("/a.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A");
    file.close();

    // The first open stores nothing, so the file stays in the shared folder and belongs to A from
    // here on.
    open(QStringLiteral("AAAA1111"), QStringLiteral("Alpha"));
    open(QStringLiteral("BBBB2222"), QStringLiteral("Beta")); // parks A's folder
    EXPECT_FALSE(QFileInfo::exists(shared));
    EXPECT_TRUE(QFileInfo::exists(cache.parkedEmbeddedAssetFolder(QStringLiteral("AAAA1111")) + "/a.png"));

    // B now has assets of its own in the shared folder, and a stale parked
    // folder for B is in the way: the move is refused and both stay.
    QDir().mkpath(shared);
    QFile b(shared + QStringLiteral("/b.png"));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.close();
    QDir().mkpath(cache.parkedEmbeddedAssetFolder(QStringLiteral("BBBB2222")));
    QString error;
    // The argument false parks the shared folder under the given project, and true brings the
    // parked one back.
    EXPECT_FALSE(cache.cacheProjectEmbeddedAssets(QStringLiteral("BBBB2222"), false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(shared + QStringLiteral("/b.png")));

    // Bringing A back while the shared folder is taken leaves A parked.
    EXPECT_FALSE(cache.cacheProjectEmbeddedAssets(QStringLiteral("AAAA1111"), true, &error));
    EXPECT_TRUE(QFileInfo::exists(cache.parkedEmbeddedAssetFolder(QStringLiteral("AAAA1111")) + "/a.png"));
    EXPECT_FALSE(cache.cacheProjectEmbeddedAssets(QStringLiteral("../x"), true, &error));

    // A copy for a duplicate leaves the parked folder in place.
    QDir(shared).removeRecursively();
    EXPECT_TRUE(cache.copyProjectEmbeddedAssets(QStringLiteral("AAAA1111")));
    EXPECT_TRUE(QFileInfo::exists(shared + QStringLiteral("/a.png")));
    // The file is now in both places, which tells this copy from the move made when a project is
    // parked.
    EXPECT_TRUE(QFileInfo::exists(cache.parkedEmbeddedAssetFolder(QStringLiteral("AAAA1111")) + "/a.png"));
}

} // namespace
