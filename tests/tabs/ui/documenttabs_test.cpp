// Project tabs in the real document window: every opened project gets a tab,
// and switching tabs swaps the active project and its canvas without
// reloading the canvas page.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/ui/mainappwindow.h"
#include "support/scriptedprompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(DocumentTabs, SwitchingTabsSwapsProjectsWithoutReloadingCanvases)
{
    QTemporaryDir dir;
    const QString pathA = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Alpha.zund"));
    const QString pathB = copyArchiveFixture(dir, QStringLiteral("partial.zund"), QStringLiteral("Beta.zund"));
    ASSERT_FALSE(pathA.isEmpty());
    ASSERT_FALSE(pathB.isEmpty());

    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ProjectTabs &tabs = window.projectTabs();

    ASSERT_TRUE(openAndWait(window, pathA));
    const QString idA = window.document().activeOpenProjectID();
    WebCanvasView *canvasA = window.WKwebCanvas();
    ASSERT_NE(canvasA, nullptr);
    ASSERT_TRUE(openAndWait(window, pathB));
    const QString idB = window.document().activeOpenProjectID();
    WebCanvasView *canvasB = window.WKwebCanvas();
    ASSERT_NE(idA, idB);
    ASSERT_NE(canvasA, canvasB);

    // Each opened project has its own tab in the window's tab bar.
    ASSERT_EQ(tabs.tabBar().tabIDs(), (QStringList{idA, idB}));
    EXPECT_EQ(window.tabBar()->tabItems().size(), 2);
    EXPECT_EQ(tabs.activeOpenProjectID(), idB);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Beta"));

    int reloadsA = 0;
    QObject::connect(canvasA, &QWebEngineView::loadStarted, [&] { ++reloadsA; });

    struct Step
    {
        int index;
        QString projectID;
        WebCanvasView *canvas;
        QString title;
    };
    const Step steps[] = {{0, idA, canvasA, QStringLiteral("Alpha")},
                          {1, idB, canvasB, QStringLiteral("Beta")},
                          {0, idA, canvasA, QStringLiteral("Alpha")}};
    for (const Step &step : steps) {
        tabs.tabBar().selectTabAtIndex(step.index);
        QCoreApplication::processEvents();
        EXPECT_EQ(tabs.activeOpenProjectID(), step.projectID);
        EXPECT_EQ(window.document().activeOpenProjectID(), step.projectID);
        EXPECT_EQ(window.WKwebCanvas(), step.canvas);
        EXPECT_EQ(tabs.WKwebCanvas(), step.canvas);
        EXPECT_EQ(window.windowTitle(), step.title);
        // The project left waits in the open-project cache with its own canvas.
        const QString other = step.projectID == idA ? idB : idA;
        ProjectSnapshot *cached = tabs.cache().getCachedProjectWithID(other);
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(cached->webview, step.canvas == canvasA ? canvasB : canvasA);
    }
    // A's page was shown again as it was, never loaded afresh.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(reloadsA, 0);
    EXPECT_EQ(evaluateNow(*canvasA, QStringLiteral("$('#doc-root .active-page p').text()")).toString(),
              QString::fromUtf8("Café ☕ 🎉 שלום l'ami"));
}

TEST(DocumentTabs, ClosingAnEditedTabAsksFirst)
{
    QTemporaryDir dir;
    const QString pathA = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Alpha.zund"));
    const QString pathB = copyArchiveFixture(dir, QStringLiteral("partial.zund"), QStringLiteral("Beta.zund"));
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ProjectTabs &tabs = window.projectTabs();
    ASSERT_TRUE(openAndWait(window, pathA));
    const QString idA = window.document().activeOpenProjectID();
    ASSERT_TRUE(openAndWait(window, pathB));
    const QString idB = window.document().activeOpenProjectID();
    tabs.tabBar().selectTabAtIndex(0);
    window.document().setProjectStateUnsaved(idB);

    QStringList asked;
    QList<SaveChoice> answers{SaveChoice::Cancel, SaveChoice::DontSave};
    window.askSaveBeforeClose = [&](const QString &projectID) {
        asked << projectID;
        return answers.takeFirst();
    };

    // Cancel keeps the tab and its unsaved changes; the edited tab was brought forward to ask.
    tabs.tabBar().tabBarItemDidRequestClose(1);
    EXPECT_EQ(asked, QStringList{idB});
    EXPECT_EQ(tabs.tabBar().tabIDs(), (QStringList{idA, idB}));
    EXPECT_FALSE(window.document().changesSaved(idB));

    // Don't Save closes it: its tab, its document project and its canvas go.
    tabs.tabBar().tabBarItemDidRequestClose(1);
    EXPECT_EQ(asked, (QStringList{idB, idB}));
    EXPECT_EQ(tabs.tabBar().tabIDs(), QStringList{idA});
    EXPECT_EQ(window.document().project(idB), nullptr);
    EXPECT_EQ(window.document().activeOpenProjectID(), idA);
    EXPECT_EQ(tabs.activeOpenProjectID(), idA);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Alpha"));
    EXPECT_EQ(tabs.cache().getCachedProjectWithID(idB), nullptr);
}
