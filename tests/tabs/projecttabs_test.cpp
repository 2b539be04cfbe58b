/*
 * Runs ProjectTabs and its tab bar with recording script views in place of web canvases, and
 * checks which projects end up open, active, cached or removed. The fixture gives ProjectTabs host
 * callbacks that create views, answer save prompts and note removals; a test acts on the tabs,
 * then reads those notes or tabs.live(). Since tabs.live() belongs to the active project, a test
 * must create or select a project before it edits or checks it. Duplication can reply later, so
 * those tests pump events until the answer comes. The closing tests use TabBarModel alone, for
 * frame geometry and for the order of its events.
 */
#include "app/tabs/projecttabs.h"
#include "model/project/projectwriter.h"
#include "support/recordingscriptview.h"
#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Pumps events until done() holds or ms milliseconds have passed. The result is a fresh call of
// done(), so a condition met in the last pass still counts, and one that holds at the start
// returns true with no event processed.
bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // processEvents returns once nothing is pending, so this polls instead of sleeping; 20 caps a
    // single pass so that a busy queue cannot put off the next check for long.
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Key for the canned page content in a view's answers. Answers are stored by script text, so this
// has to stay identical to the script the duplication evaluates, spaces included.
const QString kContentScript =
    QStringLiteral("({content: getStoredDocHTML(), bg: $('#custom-backgrounds').html() || '', "
                   "bgLive:$('#custom-backgrounds-live').html() || ''})");

struct TabsFixture : ::testing::Test
{
    TestEnvironment env;
    // Built from env's support folder, so env has to be declared before it.
    ProjectTabs tabs{env.supportFolder()};
    // Owns the views, while ProjectTabs gets raw pointers. Entries stay until the test ends, so a
    // saved canvas pointer can still be compared after its project closes.
    std::vector<std::unique_ptr<RecordingScriptView>> views;
    // Replies to the save prompt, taken from the front, one for each prompt.
    QList<SaveChoice> answers;
    QStringList removedViews;
    bool windowClosed = false;

    RecordingScriptView *makeView()
    {
        views.push_back(std::make_unique<RecordingScriptView>(QStringLiteral("view%1").arg(views.size())));
        RecordingScriptView *v = views.back().get();
        // The script text contains the page content, so this success answer fits only a duplicate
        // of "<p>Home</p>" with active page 1. The failure test relies on that by supplying
        // different content.
        v->answers.insert(
            QStringLiteral("(function(){duplicatedProjectStartState(\"<p>Home</p>\",\"1\");return true;})()"),
            true);
        return v;
    }

    void SetUp() override
    {
        ProjectTabs::Host host;
        host.createNewWebViewCanvas = [this]() -> ScriptView * { return makeView(); };
        host.removeProjectView = [this](const QString &id, ScriptView *) { removedViews << id; };
        // With no answer queued the prompt says Cancel, so an unexpected prompt stops the close
        // and shows up as a tab that is still there.
        host.promptSaveBeforeClose = [this](const QString &) {
            return answers.isEmpty() ? SaveChoice::Cancel : answers.takeFirst();
        };
        // Reports success before returning and writes no file. It marks tabs.live(), so the
        // project being saved has to be the active one.
        host.saveProject = [this](const QString &, std::function<void(SaveOutcome)> done) {
            tabs.live().session.changesSaved = true;
            done(SaveOutcome::Saved);
        };
        host.closeWindow = [this] { windowClosed = true; };
        tabs.setHost(host);
        // Takes view0, so the canvases made on request are numbered from view1.
        tabs.setInitialCanvas(makeView());
        // Lets duplicates finish without a pause; the tab-switching test raises it to get time to
        // act in between.
        tabs.duplicatePrimeDelayMs = 0;
    }

    // Fills in the new project through tabs.live(), which works because creating a project also
    // makes it the active one. The project that was active before moves to the background.
    QString newProject(const QString &name)
    {
        const QString id = tabs.createNewZundsProject();
        tabs.live().state.siteName = name;
        tabs.live().session.projectName = name + QStringLiteral(".zund");
        // One page object goes into both lists, so state and session refer to the same record, as
        // an edit through either would show.
        auto page = pageObj::create();
        tabs.live().state.pageData = {page};
        tabs.live().session.pageObjects = {page};
        tabs.live().state.currentActivePage = QStringLiteral("1");
        return id;
    }
};

TEST_F(TabsFixture, NewProjectsOpenInTabsAndSwitchingKeepsThem)
{
    const QString a = newProject("Alpha");
    const QString b = newProject("Beta");
    const QString c = newProject("Gamma");
    EXPECT_EQ(tabs.tabBar().tabIDs(), (QStringList{a, b, c}));
    // The title was set when the tab was created; newProject's later change of siteName and
    // projectName does not rename it.
    EXPECT_EQ(tabs.tabBar().tabItems()[1].title, QStringLiteral("New Project"));
    EXPECT_EQ(tabs.activeOpenProjectID(), c);
    EXPECT_EQ(a.size(), 8);

    tabs.selectProjectWithID(a);
    // The encoded archive serves as a fingerprint of the state: a field lost or altered by caching
    // and restoring would change the bytes compared below.
    const QByteArray encodedA =
        writeProjectArchive(tabs.live().state, canvasPartsFromState(tabs.live().state));
    ScriptView *canvasA = tabs.WKwebCanvas();
    // Starts with a active, so a is put away on the move to b and restored by the last step.
    for (const QString &id : {b, c, a})
        tabs.selectProjectWithID(id);
    EXPECT_EQ(tabs.tabBar().selectedTabID(), a);
    EXPECT_EQ(tabs.WKwebCanvas(), canvasA);
    EXPECT_EQ(writeProjectArchive(tabs.live().state, canvasPartsFromState(tabs.live().state)), encodedA);
    tabs.selectProjectWithID(QStringLiteral("NOTATAB0")); // nothing happens
    EXPECT_EQ(tabs.activeOpenProjectID(), a);
}

TEST_F(TabsFixture, ClosingAnUnsavedBackgroundTabFollowsTheAnswer)
{
    const QString a = newProject("Alpha");
    const QString b = newProject("Beta");
    // Has to come before Gamma is created, while Beta is still the live project.
    tabs.live().session.changesSaved = false;
    const QString c = newProject("Gamma");

    answers = {SaveChoice::Cancel};
    tabs.tabBar().tabBarItemDidRequestClose(1);
    EXPECT_EQ(tabs.tabBar().count(), 3);
    EXPECT_EQ(tabs.activeOpenProjectID(), b); // selected for the prompt

    answers = {SaveChoice::DontSave};
    // Beta is already active from the cancelled attempt. Once it is gone, Gamma slides from index
    // 2 to 1 and becomes active.
    tabs.tabBar().tabBarItemDidRequestClose(1);
    EXPECT_EQ(tabs.tabBar().tabIDs(), (QStringList{a, c}));
    EXPECT_EQ(tabs.activeOpenProjectID(), c);
    EXPECT_EQ(tabs.cache().getCachedProjectWithID(b), nullptr);
    EXPECT_TRUE(removedViews.contains(b));
    EXPECT_EQ(tabs.live().state.siteName, QStringLiteral("Gamma"));

    // The answer list is empty, so a prompt would come back as Cancel. The chain reaches
    // closeWindow only because neither remaining project needs one.
    tabs.closeChain().closeMainWindow();
    EXPECT_EQ(tabs.tabBar().count(), 0);
    EXPECT_TRUE(windowClosed);
    EXPECT_TRUE(tabs.activeOpenProjectID().isEmpty());
    // Every project's view went, the last (live, never cached) one too.
    for (const QString &id : {a, c})
        EXPECT_TRUE(removedViews.contains(id)) << id.toStdString();
}

// A project opened from a file into the only tab: closing that tab removes
// its view, so the window closes with nothing of it left.
TEST_F(TabsFixture, ClosingTheOnlyTabOfAnOpenedProjectRemovesItsView)
{
    tabs.addOpenedProject(QStringLiteral("OPENED01"), QStringLiteral("Opened"));
    // The active project is held live and has no cache entry, so the view to remove cannot be
    // looked up in the cache when the tab closes.
    ASSERT_EQ(tabs.cache().getCachedProjectWithID(QStringLiteral("OPENED01")), nullptr);
    tabs.tabBar().tabBarItemDidRequestClose(0);
    EXPECT_EQ(removedViews, QStringList{QStringLiteral("OPENED01")});
    EXPECT_TRUE(windowClosed);
    EXPECT_TRUE(tabs.activeOpenProjectID().isEmpty());
    EXPECT_EQ(tabs.WKwebCanvas(), nullptr);
}

TEST_F(TabsFixture, DuplicateGivesAnIndependentCopyWithANewIdentifier)
{
    const QString a = newProject("Alpha");
    // Gives the source a file, so that the empty saveLocation expected of the copy proves it was
    // not inherited.
    tabs.live().session.saveLocation = QStringLiteral("/projects/Alpha.zund");
    const QString b = newProject("Beta");
    ScriptView *canvasA = nullptr;
    tabs.selectProjectWithID(a);
    canvasA = tabs.WKwebCanvas();
    static_cast<RecordingScriptView *>(canvasA)->answers.insert(
        kContentScript, QVariantMap{{"content", "<p>Home</p>"}, {"bg", ""}, {"bgLive", ""}});
    // Puts Alpha in the background again, so the duplicate is made from a project that is not on
    // screen.
    tabs.selectProjectWithID(b);

    // Stays empty until the callback runs, which lets waitFor tell a missing reply from a failed
    // one; the counter checks that the callback ran once.
    std::optional<QJsonObject> reply;
    int replies = 0;
    tabs.processDuplicateProject(a, [&](QJsonObject r) {
        reply = r;
        ++replies;
    });
    ASSERT_TRUE(waitFor([&] { return reply.has_value(); }));
    EXPECT_EQ(replies, 1);
    EXPECT_TRUE(reply->value("success").toBool());
    EXPECT_EQ(reply->value("originalProjectID").toString(), a);
    const QString copy = reply->value("newProjectID").toString();
    EXPECT_EQ(copy.size(), 8);
    EXPECT_NE(copy, a);
    EXPECT_EQ(tabs.activeOpenProjectID(), copy);
    EXPECT_EQ(tabs.tabBar().tabIDs(), (QStringList{a, b, copy}));
    // The tab names the copy after the file name, extension included.
    EXPECT_EQ(tabs.tabBar().tabItems()[2].title, QStringLiteral("Alpha.zund Copy"));
    // Without a location the copy is not tied to Alpha's file.
    EXPECT_TRUE(tabs.live().session.saveLocation.isEmpty());
    EXPECT_NE(tabs.WKwebCanvas(), canvasA);

    // An edit to the copy's records leaves the source alone.
    tabs.live().state.pageData.first()->setValue(QStringLiteral("name"), QStringLiteral("Changed"));
    tabs.live().state.siteName = QStringLiteral("Copy site");
    tabs.selectProjectWithID(a);
    EXPECT_EQ(tabs.live().state.pageData.first()->value(QStringLiteral("name")).toString(),
              QStringLiteral("Home"));
    EXPECT_EQ(tabs.live().state.siteName, QStringLiteral("Alpha"));
    EXPECT_EQ(tabs.live().session.saveLocation, QStringLiteral("/projects/Alpha.zund"));
}

// Covers three ways to fail: an unknown identifier, a page with no content, and a new canvas that
// cannot take the start state. After the last two, Alpha is still the only tab.
TEST_F(TabsFixture, FailedDuplicatesReplyOnceAndRestoreTheSource)
{
    const QString a = newProject("Alpha");
    tabs.live().session.saveLocation = QStringLiteral("/projects/Alpha.zund");
    auto *canvasA = static_cast<RecordingScriptView *>(tabs.WKwebCanvas());

    std::optional<QJsonObject> reply;
    tabs.processDuplicateProject(QStringLiteral("NOTOPEN0"), [&](QJsonObject r) { reply = r; });
    ASSERT_TRUE(reply.has_value()); // answered before the call returned
    EXPECT_FALSE(reply->value("success").toBool());
    EXPECT_EQ(reply->value("newProjectID").toString(), QString());
    EXPECT_EQ(reply->value("message").toString(),
              QStringLiteral("Duplicate project failed, couldn't find project with ID."));

    // Empty document root: nothing is made.
    canvasA->answers.insert(kContentScript, QVariantMap{{"content", ""}, {"bg", ""}, {"bgLive", ""}});
    // The earlier reply must be cleared, or waitFor would return at once and the checks would read
    // the old answer.
    reply.reset();
    tabs.processDuplicateProject(a, [&](QJsonObject r) { reply = r; });
    ASSERT_TRUE(waitFor([&] { return reply.has_value(); }));
    EXPECT_FALSE(reply->value("success").toBool());
    // Unlike the unknown identifier, an empty page is refused without a message.
    EXPECT_FALSE(reply->contains("message"));
    EXPECT_EQ(tabs.tabBar().count(), 1);

    // The start state fails in the new canvas: the source comes back, the copy goes.
    canvasA->answers.insert(kContentScript,
                            QVariantMap{{"content", "<p>Other</p>"}, {"bg", ""}, {"bgLive", ""}});
    reply.reset();
    // The new canvas knows only the start script for "<p>Home</p>", so the one built from
    // "<p>Other</p>" finds no success answer. By then the copy has been live, hence the checks
    // that Alpha's own canvas and location return.
    tabs.processDuplicateProject(a, [&](QJsonObject r) { reply = r; });
    ASSERT_TRUE(waitFor([&] { return reply.has_value(); }));
    EXPECT_FALSE(reply->value("success").toBool());
    EXPECT_EQ(tabs.activeOpenProjectID(), a);
    EXPECT_EQ(tabs.WKwebCanvas(), canvasA);
    EXPECT_EQ(tabs.live().session.saveLocation, QStringLiteral("/projects/Alpha.zund"));
    EXPECT_EQ(tabs.tabBar().count(), 1);
}

// Leaves the copy during the priming delay. The duplication must then give up without storing the
// copy's state under the source or leaving the copy behind.
TEST_F(TabsFixture, SwitchingTabsWhileADuplicateIsPrimedNeverOverwritesTheSource)
{
    const QString a = newProject("Alpha");
    tabs.live().session.saveLocation = QStringLiteral("/projects/Alpha.zund");
    static_cast<RecordingScriptView *>(tabs.WKwebCanvas())
        ->answers.insert(kContentScript, QVariantMap{{"content", "<p>Home</p>"}, {"bg", ""}, {"bgLive", ""}});
    const QString b = newProject("Beta");
    tabs.selectProjectWithID(a);
    // Long enough to edit the copy and switch away before priming ends; it must be set before the
    // duplicate starts.
    tabs.duplicatePrimeDelayMs = 200;

    std::optional<QJsonObject> reply;
    tabs.processDuplicateProject(a, [&](QJsonObject r) { reply = r; });
    ASSERT_TRUE(waitFor([&] { return tabs.activeOpenProjectID() != a; })); // the copy is live, untabbed
    const QString copy = tabs.activeOpenProjectID();
    // A marker: if the copy's live state were filed under Alpha, the last siteName check would
    // read this text.
    tabs.live().state.siteName = QStringLiteral("edited copy");
    tabs.selectProjectWithID(b);
    ASSERT_TRUE(waitFor([&] { return reply.has_value(); }));
    EXPECT_FALSE(reply->value("success").toBool());
    // Even in failure the reply names the abandoned copy, which has neither a cache entry nor a
    // tab.
    EXPECT_EQ(reply->value("newProjectID").toString(), copy);
    EXPECT_EQ(tabs.cache().getCachedProjectWithID(copy), nullptr);
    EXPECT_EQ(tabs.tabBar().tabIDs(), (QStringList{a, b}));
    tabs.selectProjectWithID(a);
    EXPECT_EQ(tabs.live().state.siteName, QStringLiteral("Alpha"));
    EXPECT_EQ(tabs.live().session.saveLocation, QStringLiteral("/projects/Alpha.zund"));
}

TEST(TabBarModelGeometry, FramesFollowTheBarWidth)
{
    TabBarModel bar;
    bar.setBarSize(800, 40);
    EXPECT_TRUE(bar.frameForTabAtIndex(0).isNull());
    for (const char *id : {"A", "B", "C"})
        bar.addTabWithTitle(id, id, false);
    // Margins and gaps are 8, so three tabs share 800 - 4 * 8 = 768, or 256 each, and the second
    // starts at 8 + 256 + 8 = 272. The height is 40 less 4 above and below.
    EXPECT_EQ(bar.frameForTabAtIndex(0), QRectF(8, 4, 256, 32));
    EXPECT_EQ(bar.frameForTabAtIndex(1).x(), 272);
    EXPECT_EQ(bar.frameForTabAtIndex(2), QRectF(536, 4, 256, 32));
    for (const char *id : {"D", "E", "F", "G", "H", "I"})
        bar.addTabWithTitle(id, id, false);
    // Nine tabs would get (800 - 10 * 8) / 9 = 80 each, below the minimum of 100, so they run past
    // the bar: 8 + 8 * 108 + 100 = 972.
    EXPECT_EQ(bar.frameForTabAtIndex(8).right(), 972);
    EXPECT_EQ(bar.frameForTabAtIndex(8).width(), 100);
    bar.setBarSize(800, 20);
    // 20 - 8 would leave 12, so the minimum height of 24 applies.
    EXPECT_EQ(bar.frameForTabAtIndex(0).height(), 24);
}

TEST(TabBarModelEvents, SelectionAddRemoveCycleAndDrag)
{
    TabBarModel bar;
    bar.setBarSize(800, 40);
    QStringList events;
    TabBarModel::Delegate d;
    d.didSelectTabAtIndex = [&](int i) { events << QStringLiteral("select %1").arg(i); };
    d.didAddTabWithID = [&](const QString &id) { events << "add " + id; };
    d.didCloseTabAtIndex = [&](int i, const QString &id) {
        events << QStringLiteral("closed %1 %2").arg(i).arg(id);
    };
    d.didMoveTabFromIndex = [&](int f, int t) { events << QStringLiteral("moved %1 %2").arg(f).arg(t); };
    bar.setDelegate(d);

    bar.addTabWithTitle("A", "A", false);
    EXPECT_EQ(events, QStringList{"select 0"}); // the first tab: selected, no add
    bar.addTabWithTitle("B", "B", false);
    bar.addTabWithTitle("C", "C", true);
    EXPECT_EQ(bar.selectedIndex(), 2);
    // Next from the last tab wraps to the first, and previous from the first wraps back to the
    // last.
    bar.selectNextTab();
    EXPECT_EQ(bar.selectedIndex(), 0);
    bar.selectPrevTab();
    EXPECT_EQ(bar.selectedIndex(), 2);

    // A 3-point wiggle is no drag.
    bar.selectTabAtIndex(0);
    events.clear();
    // Tab 0 is already selected, so pressing it must not report a selection either.
    bar.mouseDown(0, 50, bar.frameForTabAtIndex(0));
    bar.mouseDragged(53);
    bar.mouseUp();
    EXPECT_TRUE(events.isEmpty());
    // Dragging the selected first tab to the end.
    bar.mouseDown(0, 50, bar.frameForTabAtIndex(0));
    // Moves in small steps past both neighbours; 700 lies within the third slot, which spans 536
    // to 792.
    for (double x = 60; x <= 700; x += 20)
        bar.mouseDragged(x);
    bar.mouseUp();
    EXPECT_EQ(bar.tabIDs(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(bar.selectedIndex(), 2);
    // The whole drag gives one move from start to end, not one for each slot passed, and no
    // selection event although the selected index went from 0 to 2.
    EXPECT_EQ(events, QStringList{"moved 0 2"});

    // Removing a tab left of the selection keeps the same tab selected;
    // removing the selected last tab selects the new last one.
    events.clear();
    bar.removeTabAtIndex(0);
    EXPECT_EQ(bar.selectedTabID(), QStringLiteral("A"));
    bar.removeTabAtIndex(1);
    EXPECT_EQ(bar.selectedTabID(), QStringLiteral("C"));
    // Removing B shifts the selection from index 2 to 1 silently, as the tab is the same. Removing
    // A changes the selected tab, and that is reported before the close.
    EXPECT_EQ(events, (QStringList{"closed 0 B", "select 0", "closed 1 A"}));
    // An unknown identifier is ignored.
    bar.moveTabToWindow("nope");
    EXPECT_EQ(bar.count(), 1);
}

} // namespace
