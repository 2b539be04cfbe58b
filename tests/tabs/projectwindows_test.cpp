// Projects moved into windows of their own.
#include "app/tabs/projecttabs.h"
#include "support/recordingscriptview.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Sets only the callbacks for creating, removing and showing views. With no save prompt wired,
// closing a project window here depends on changesSaved.
struct WindowsFixture : ::testing::Test
{
    TestEnvironment env;
    ProjectTabs tabs{env.supportFolder()};
    // Keeps the views alive for the whole test, so canvas pointers can be compared after a move.
    std::vector<std::unique_ptr<RecordingScriptView>> views;
    // Windows are noted as "identifier:name", removals by identifier alone.
    QStringList shownInWindow, removedViews;

    ScriptView *makeView()
    {
        views.push_back(std::make_unique<RecordingScriptView>());
        return views.back().get();
    }

    void SetUp() override
    {
        ProjectTabs::Host host;
        host.createNewWebViewCanvas = [this] { return makeView(); };
        host.removeProjectView = [this](const QString &id, ScriptView *) { removedViews << id; };
        host.showProjectInWindow = [this](const QString &id, ScriptView *, const QString &name) {
            shownInWindow << id + QLatin1Char(':') + name;
        };
        tabs.setHost(host);
        tabs.setInitialCanvas(makeView());
    }

    // Writes the name to the live session, so it relies on creation having made the new project
    // active. The name is used as given, extension included.
    QString newProject(const QString &name)
    {
        const QString id = tabs.createNewZundsProject();
        tabs.live().session.projectName = name;
        return id;
    }
};

} // namespace

TEST_F(WindowsFixture, AProjectMovedIntoAWindowLeavesTheBarAndStaysSwitchable)
{
    const QString a = newProject(QStringLiteral("A.zund"));
    const QString b = newProject(QStringLiteral("B.zund"));
    // Creating B put A into the cache, which is why its canvas is found there. The pointer is kept
    // to show that the move reuses this view instead of making another.
    ScriptView *canvasA = tabs.cache().getCachedProjectWithID(a)->webview;

    // Nothing happens before a project window exists.
    tabs.tabBar().selectTabAtIndex(1);
    tabs.makeMainWindowProjectActive();
    EXPECT_EQ(tabs.activeOpenProjectID(), b);

    // A cached project goes into its window, loses its tab and becomes active.
    ASSERT_TRUE(tabs.moveProjectIntoWindow(a));
    EXPECT_EQ(shownInWindow, QStringList{a + QStringLiteral(":A.zund")});
    EXPECT_EQ(tabs.tabBar().tabIDs(), QStringList{b});
    EXPECT_EQ(tabs.activeOpenProjectID(), a);
    EXPECT_EQ(tabs.WKwebCanvas(), canvasA);
    EXPECT_EQ(tabs.subProjectWindowArray(), QStringList{a});

    // A click in the document window brings the selected tab's project back.
    tabs.makeMainWindowProjectActive();
    EXPECT_EQ(tabs.activeOpenProjectID(), b);
    tabs.selectProjectInWindow(a);
    EXPECT_EQ(tabs.activeOpenProjectID(), a);

    // Unknown identifiers change nothing.
    EXPECT_FALSE(tabs.moveProjectIntoWindow(QStringLiteral("NOPE0000")));
    EXPECT_EQ(tabs.activeOpenProjectID(), a);
}

// The same request is made with unsaved changes, after saving, and once more when the project is
// gone; only the second succeeds.
TEST_F(WindowsFixture, AProjectWindowClosesOnlyWhenItsProjectIsSaved)
{
    const QString a = newProject(QStringLiteral("A.zund"));
    const QString b = newProject(QStringLiteral("B.zund"));
    ASSERT_TRUE(tabs.moveProjectIntoWindow(a));
    // The move made A active, so this marks A and not B.
    tabs.live().session.changesSaved = false;

    // A refusal must leave everything as it was: A stays active and its view is not removed.
    EXPECT_FALSE(tabs.requestCloseProjectInWindow(a));
    EXPECT_EQ(tabs.activeOpenProjectID(), a);
    EXPECT_TRUE(removedViews.isEmpty());

    tabs.live().session.changesSaved = true;
    EXPECT_TRUE(tabs.requestCloseProjectInWindow(a));
    // The tab's project is active again and the window's project is gone.
    EXPECT_EQ(tabs.activeOpenProjectID(), b);
    EXPECT_EQ(removedViews, QStringList{a});
    EXPECT_EQ(tabs.cache().getCachedProjectWithID(a), nullptr);
    // A is no longer known, so a repeated request is refused and removes nothing further.
    EXPECT_FALSE(tabs.requestCloseProjectInWindow(a));
}

// With its only project in a window the bar is empty, so closing has no tab to fall back on and
// must clear both the active identifier and the canvas. The project was never marked unsaved, so
// the close is allowed.
TEST_F(WindowsFixture, TheLastProjectInAWindowClosesToNoActiveProject)
{
    const QString a = newProject(QStringLiteral("A.zund"));
    ASSERT_TRUE(tabs.moveProjectIntoWindow(a));
    EXPECT_TRUE(tabs.tabBar().tabIDs().isEmpty());
    EXPECT_TRUE(tabs.requestCloseProjectInWindow(a));
    EXPECT_EQ(removedViews, QStringList{a});
    EXPECT_TRUE(tabs.activeOpenProjectID().isEmpty());
    EXPECT_EQ(tabs.WKwebCanvas(), nullptr);
}
