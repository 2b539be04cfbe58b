// The document window's projects with the real canvas: what the automation
// bridge writes is what a save writes, duplicates, opening through the bridge,
// and the close and quit chains of the window.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/delegate/appdelegate.h"
#include "app/document/bridgehost.h"
#include "app/document/canvasactions.h"
#include "app/document/projectfiles.h"
#include "app/menu/ui/mainmenu.h"
#include "app/prefs/ui/prefswindow.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/appprojectwindow.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/tabs/ui/apptabbaritem.h"
#include "app/tabs/ui/newprojectsheet.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/projectselectbutton.h"
#include "fonts/ui/fontpageview.h"
#include "fonts/ui/webfontmenu.h"
#include "app/ui/wiresections.h"
#include "app/ui/wirecanvasactions.h"
#include "app/ui/wiresite.h"
#include "app/document/wirepages.h"
#include "canvas/bridge/ui/writerview.h"
#include "canvas/layertree/ui/layertreepane.h"
#include "pages/pageoperations.h"
#include "pages/ui/pagesettingssheet.h"
#include "site/settings/ui/siteoptions.h"
#include "canvas/undo/canvasundo.h"
#include "model/project/projectload.h"
#include "platform/preferences.h"
#include "sections/sectiondocument.h"
#include "support/scriptedprompter.h"

#include <QFile>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QCheckBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

ProjectState readBack(const QString &path)
{
    ProjectState state;
    ProjectReadOptions options;
    options.freshProjectID = QStringLiteral("ZZZZZZZZ");
    QString error;
    EXPECT_TRUE(loadProjectFile(path, state, options, &error).has_value()) << error.toStdString();
    return state;
}

BridgeSettingValues settings(std::initializer_list<std::pair<const char *, const char *>> values)
{
    BridgeSettingValues out;
    for (const auto &[key, value] : values)
        out.append({QString::fromLatin1(key), QJsonValue(QString::fromUtf8(value))});
    return out;
}

// A window with two opened projects, A (cached) and B (active).
struct TwoProjects : ::testing::Test
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    QString pathA, pathB, idA, idB;

    void SetUp() override
    {
        pathA = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Alpha.zund"));
        pathB = copyArchiveFixture(dir, QStringLiteral("partial.zund"), QStringLiteral("Beta.zund"));
        window.document().setPrompter(&prompter);
        window.show();
        ASSERT_TRUE(openAndWait(window, pathA));
        idA = window.document().activeOpenProjectID();
        ASSERT_TRUE(openAndWait(window, pathB));
        idB = window.document().activeOpenProjectID();
        ASSERT_NE(idA, idB);
    }
    ProjectTabs &tabs() { return window.projectTabs(); }
    ProjectFiles &files() { return ProjectFiles::of(window.document()); }
    // The save questions get `answers` in turn, then `afterwards`; the
    // projects asked about are listed in `asked`.
    QStringList asked;
    void answerQuestions(QList<SaveChoice> answers, SaveChoice afterwards = SaveChoice::Cancel)
    {
        window.askSaveBeforeClose = [this, answers, afterwards](const QString &projectID) mutable {
            asked << projectID;
            return answers.isEmpty() ? afterwards : answers.takeFirst();
        };
    }
};

} // namespace

TEST_F(TwoProjects, BridgeSettingsOfActiveAndCachedProjectsAreSaved)
{
    // One copy of each project's containers: the files reach the tabs' own.
    EXPECT_EQ(files().projectState(idB), &tabs().live().state);
    ASSERT_NE(tabs().cache().getCachedProjectWithID(idA), nullptr);
    EXPECT_EQ(files().projectState(idA), &tabs().cache().getCachedProjectWithID(idA)->state);

    DocumentBridgeHost &bridge = window.bridgeHost();
    EXPECT_FALSE(
        bridge
            .updateProjectSettingsForID(idA, settings({{"siteName", "Harbour"}, {"siteAuthor", "Ana Lima"}}))
            .isEmpty());
    EXPECT_FALSE(bridge
                     .updateProjectSettingsForID(
                         idB, settings({{"siteName", "Lighthouse"}, {"globalSocialCardTitle", "Card B"}}))
                     .isEmpty());
    // Both are unsaved for the document too, so a save writes them.
    EXPECT_FALSE(window.document().changesSaved(idA));
    EXPECT_FALSE(window.document().changesSaved(idB));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Beta - Edited"));

    ASSERT_TRUE(saveAndWait(files()));
    tabs().tabBar().selectTabAtIndex(0);
    ASSERT_EQ(window.document().activeOpenProjectID(), idA);
    // The switch kept what the bridge wrote into the cached project.
    EXPECT_EQ(tabs().live().state.siteName, QStringLiteral("Harbour"));
    ASSERT_TRUE(saveAndWait(files()));

    const ProjectState savedA = readBack(pathA);
    EXPECT_EQ(savedA.siteName, QStringLiteral("Harbour"));
    EXPECT_EQ(savedA.siteAuthor, QStringLiteral("Ana Lima"));
    const ProjectState savedB = readBack(pathB);
    EXPECT_EQ(savedB.siteName, QStringLiteral("Lighthouse"));
    EXPECT_EQ(savedB.globalSocialCardData.value(QStringLiteral("socialCardTitle")).toString(),
              QStringLiteral("Card B"));
    EXPECT_TRUE(window.document().changesSaved(idA));
    EXPECT_TRUE(window.document().changesSaved(idB));
}

// The window's close and the program's quit walk every edited project.
struct CloseCase
{
    const char *name;
    bool quit;
    QList<SaveChoice> answers;
    int prompts;
    bool ended;           // quit: terminated; close: window hidden
    QStringList keptTabs; // "A", "B" that stay open
};

// Test output names a case by its name alone.
void PrintTo(const CloseCase &c, std::ostream *out)
{
    *out << c.name;
}

class CloseAndQuit : public TwoProjects, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(CloseAndQuit, WalksThePromptsOfEveryUnsavedProject)
{
    const CloseCase &c = GetParam();
    window.document().setProjectStateUnsaved(idA);
    window.document().setProjectStateUnsaved(idB);
    int terminated = 0;
    window.terminateApplication = [&] { ++terminated; };
    answerQuestions(c.answers);

    if (c.quit)
        EXPECT_FALSE(window.applicationShouldTerminate());
    else
        window.close(); // the window's own close button
    QCoreApplication::processEvents();

    // The selected project (B) is asked about first, then A.
    EXPECT_EQ(asked, (QStringList{idB, idA}.mid(0, c.prompts)));
    EXPECT_EQ(terminated, c.quit && c.ended ? 1 : 0);
    EXPECT_EQ(window.isVisible(), c.quit || !c.ended);
    QStringList kept;
    for (const QString &id : tabs().tabBar().tabIDs())
        kept << (id == idA ? QStringLiteral("A") : QStringLiteral("B"));
    EXPECT_EQ(kept, c.keptTabs);
    // What stays open keeps its unsaved changes; a cancelled quit is forgotten.
    for (const QString &id : tabs().tabBar().tabIDs())
        EXPECT_FALSE(window.document().changesSaved(id));
    EXPECT_FALSE(tabs().closeChain().quitRequested);
}

INSTANTIATE_TEST_SUITE_P(
    Window, CloseAndQuit,
    ::testing::Values(
        CloseCase{"QuitDontSaveBoth", true, {SaveChoice::DontSave, SaveChoice::DontSave}, 2, true, {}},
        CloseCase{"QuitCancelOnSecond", true, {SaveChoice::DontSave, SaveChoice::Cancel}, 2, false, {"A"}},
        CloseCase{"QuitCancelOnFirst", true, {SaveChoice::Cancel}, 1, false, {"A", "B"}},
        CloseCase{"CloseButtonCancel", false, {SaveChoice::Cancel}, 1, false, {"A", "B"}},
        CloseCase{
            "CloseButtonDontSaveBoth", false, {SaveChoice::DontSave, SaveChoice::DontSave}, 2, true, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A tab's insert menu ▸ Recents offers only projects that are not open.
TEST_F(TwoProjects, TheTabsRecentsLeaveOutTheOpenProjects)
{
    const QString pathC = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Gamma.zund"));
    ASSERT_TRUE(openAndWait(window, pathC));
    // Gamma's tab is closed with its close button, as the user closes it.
    window.findChild<appTabBar *>()->tabItems().last()->closeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return window.document().openProjectDataArray().size() == 2; }));
    const QStringList recent = files().recentDocuments();
    ASSERT_TRUE(recent.contains(pathA) && recent.contains(pathC));

    std::unique_ptr<QMenu> menu(window.findChild<appTabBar *>()->tabItems().first()->buildInsertMenu(nullptr));
    QMenu *recents = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == QLatin1String("Recents"))
            recents = action->menu();
    ASSERT_NE(recents, nullptr);
    QStringList offered;
    for (QAction *action : recents->actions())
        offered << action->data().toString();
    EXPECT_FALSE(offered.contains(pathA));
    EXPECT_FALSE(offered.contains(pathB));
    EXPECT_TRUE(offered.contains(pathC));
}

TEST_F(TwoProjects, QuitSavesWhenAsked)
{
    window.document().setProjectStateUnsaved(idB);
    int terminated = 0;
    window.terminateApplication = [&] { ++terminated; };
    window.askSaveBeforeClose = [](const QString &) { return SaveChoice::Save; };
    tabs().tabBar().selectTabAtIndex(0);
    window.document().setProjectStateUnsaved(idA);
    window.bridgeHost().updateProjectSettingsForID(idA, settings({{"siteName", "Saved on quit"}}));

    EXPECT_FALSE(window.applicationShouldTerminate());
    ASSERT_TRUE(waitUntil([&] { return terminated > 0; }, 30000));
    EXPECT_TRUE(tabs().tabBar().tabIDs().isEmpty());
    EXPECT_EQ(readBack(pathA).siteName, QStringLiteral("Saved on quit"));
}

TEST_F(TwoProjects, TheQuitCommandWaitsForTheProjectsAndEndsAfterTheLast)
{
    // Wired as the program wires it: the delegate asks the window first.
    Preferences prefs(dir.filePath(QStringLiteral("Zunds.conf")));
    AppDelegate delegate(prefs);
    delegate.hooks.applicationShouldTerminate = [this] { return window.applicationShouldTerminate(); };
    window.terminateApplication = [&delegate] { delegate.terminate(); };
    int quits = 0;
    QObject::connect(&delegate, &AppDelegate::quitRequested, [&] { ++quits; });
    window.document().setProjectStateUnsaved(idA);
    window.document().setProjectStateUnsaved(idB);
    QList<SaveChoice> answers{SaveChoice::Cancel, SaveChoice::DontSave, SaveChoice::DontSave};
    int prompts = 0;
    window.askSaveBeforeClose = [&](const QString &) {
        ++prompts;
        return answers.takeFirst();
    };

    delegate.requestQuit(); // Cancel: the program goes on
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(tabs().tabBar().count(), 2);
    delegate.requestQuit(); // both projects are let go: the program ends once
    EXPECT_EQ(prompts, 3);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(tabs().tabBar().count(), 0);
}

TEST_F(TwoProjects, DismissedSavePanelCancelsTheQuit)
{
    // A new project has no file: Save asks where, and the user backs out.
    const QString idC = files().createNewZundsProject();
    ASSERT_FALSE(idC.isEmpty());
    window.document().setProjectStateUnsaved(idC);
    files().setSaveLocationChooser([](const QString &) { return std::optional<QString>(); });
    int terminated = 0;
    window.terminateApplication = [&] { ++terminated; };
    answerQuestions({}, SaveChoice::Save);

    EXPECT_FALSE(window.applicationShouldTerminate());
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList{idC});
    EXPECT_EQ(terminated, 0);
    EXPECT_EQ(tabs().tabBar().tabIDs(), (QStringList{idA, idB, idC}));
    EXPECT_FALSE(window.document().changesSaved(idC));
    EXPECT_FALSE(tabs().closeChain().quitRequested);
}

TEST_F(TwoProjects, DuplicateOpensAnIndependentCopyInANewTab)
{
    WebCanvasView *canvasA = nullptr;
    tabs().tabBar().selectTabAtIndex(0);
    canvasA = window.WKwebCanvas();
    std::optional<QJsonObject> reply;
    int replies = 0;
    window.bridgeHost().processDuplicateProject(idA, [&](const QJsonObject &r) {
        reply = r;
        ++replies;
    });
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }, 60000));
    ASSERT_TRUE(reply->value(QStringLiteral("success")).toBool()) << prompter.shown.size();
    const QString copyID = reply->value(QStringLiteral("newProjectID")).toString();
    EXPECT_EQ(reply->value(QStringLiteral("originalProjectID")).toString(), idA);
    EXPECT_EQ(copyID.size(), 8);
    EXPECT_NE(copyID, idA);
    EXPECT_NE(copyID, idB);

    // A new selected tab and its own canvas showing A's content.
    EXPECT_EQ(tabs().tabBar().tabIDs(), (QStringList{idA, idB, copyID}));
    EXPECT_EQ(tabs().activeOpenProjectID(), copyID);
    EXPECT_EQ(window.document().activeOpenProjectID(), copyID);
    WebCanvasView *copyCanvas = window.WKwebCanvas();
    ASSERT_NE(copyCanvas, nullptr);
    EXPECT_NE(copyCanvas, canvasA);
    EXPECT_EQ(copyCanvas->projectID(), copyID);
    EXPECT_EQ(evaluateNow(*copyCanvas, QStringLiteral("$('#doc-root .active-page p').text()")).toString(),
              QString::fromUtf8("Café ☕ 🎉 שלום l'ami"));
    EXPECT_EQ(window.tabBar()->tabItems().size(), 3);
    // The tab names the copy after the project's file name, extension
    // included; the window title without it.
    EXPECT_EQ(tabs().tabBar().tabItems().last().title, QStringLiteral("Alpha.zund Copy"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Alpha Copy"));
    window.document().setProjectStateUnsaved(copyID);
    EXPECT_TRUE(waitUntil([&] { return window.windowTitle() == QLatin1String("Alpha Copy - Edited"); }))
        << window.windowTitle().toStdString();
    EXPECT_EQ(tabs().tabBar().tabItems().last().title, QStringLiteral("Alpha.zund Copy"));
    EXPECT_TRUE(files().documentPath(copyID).isEmpty());

    // Independent: its own records, and a change to it leaves A alone.
    const ProjectState *copy = files().projectState(copyID);
    const ProjectState *source = files().projectState(idA);
    ASSERT_TRUE(copy && source);
    ASSERT_FALSE(copy->pageData.isEmpty());
    EXPECT_EQ(copy->pageData.size(), source->pageData.size());
    EXPECT_NE(copy->pageData.first().get(), source->pageData.first().get());
    window.bridgeHost().updateProjectSettingsForID(copyID, settings({{"siteName", "Only the copy"}}));
    EXPECT_EQ(files().projectState(copyID)->siteName, QStringLiteral("Only the copy"));
    EXPECT_NE(files().projectState(idA)->siteName, QStringLiteral("Only the copy"));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(replies, 1);

    // Switching back to A shows A on its own canvas.
    tabs().tabBar().selectTabAtIndex(0);
    EXPECT_EQ(window.WKwebCanvas(), canvasA);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Alpha"));
}

TEST_F(TwoProjects, BridgeOpenAnswersAfterTheLoadOrWithTheReason)
{
    const QString pathC = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Gamma.zund"));
    const QString broken = dir.filePath(QStringLiteral("Broken.zund"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a project");
    }
    struct Case
    {
        QString path;
        bool ok;
        QString reasonPart;
    };
    const Case cases[] = {
        {pathC, true, QString()},
        {pathA, true, QString()}, // open already: selected
        {dir.filePath(QStringLiteral("Missing.zund")), false, QStringLiteral("could not be found")},
        {broken, false, QStringLiteral("data corruption")},
    };
    for (const Case &c : cases) {
        std::optional<std::pair<bool, QString>> answer;
        QString activePathAtAnswer;
        window.bridgeHost().processOpenRecentProject(c.path, [&](bool ok, const QString &error) {
            answer = std::make_pair(ok, error);
            activePathAtAnswer = files().documentPath(window.document().activeOpenProjectID());
        });
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 20000)) << c.path.toStdString();
        EXPECT_EQ(answer->first, c.ok) << c.path.toStdString();
        if (c.ok) {
            // The project is loaded and active when the answer comes.
            EXPECT_EQ(activePathAtAnswer, c.path);
            EXPECT_NE(files().projectState(window.document().activeOpenProjectID()), nullptr);
        } else {
            EXPECT_TRUE(answer->second.contains(c.reasonPart)) << answer->second.toStdString();
        }
    }
}

// A project moved into a window of its own is one of the window's projects:
// quitting and closing ask about it like a tab, and its window goes with it.
TEST_F(TwoProjects, QuitSavesTheEditedProjectOfAProjectWindow)
{
    ASSERT_TRUE(tabs().moveProjectIntoWindow(idB));
    QPointer<appProjectWindow> projectWindow = findProjectWindow(idB);
    ASSERT_FALSE(projectWindow.isNull());
    window.bridgeHost().updateProjectSettingsForID(idB, settings({{"siteName", "Kept in its window"}}));
    int terminated = 0;
    window.terminateApplication = [&] { ++terminated; };
    answerQuestions({}, SaveChoice::Save);

    EXPECT_FALSE(window.applicationShouldTerminate());
    ASSERT_TRUE(waitUntil([&] { return terminated > 0; }, 30000));
    EXPECT_EQ(asked, QStringList{idB});
    EXPECT_EQ(readBack(pathB).siteName, QStringLiteral("Kept in its window"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(projectWindow.isNull());
}

// Each window shows the name and state of the project it shows, and the main
// menu's keys act in a project window on that window's project.
TEST_F(TwoProjects, AProjectWindowShowsItsOwnProjectAndTakesTheMenusKeys)
{
    ASSERT_TRUE(tabs().moveProjectIntoWindow(idB));
    QPointer<appProjectWindow> projectWindow = findProjectWindow(idB);
    ASSERT_FALSE(projectWindow.isNull());
    QApplication::setActiveWindow(projectWindow);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == idB; }));
    ASSERT_TRUE(waitUntil([&] { return projectWindow->windowTitle() == QLatin1String("Beta"); }))
        << projectWindow->windowTitle().toStdString();
    // The document window keeps showing the project of its own tab.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Alpha"));
    EXPECT_EQ(window.projectSelectButton()->text(), QStringLiteral("Alpha"));

    // An edit in the project window marks that window only.
    auto *canvasB = dynamic_cast<WebCanvasView *>(window.document().project(idB)->canvas);
    ASSERT_NE(canvasB, nullptr);
    canvasB->executeJS(
        QStringLiteral("$('#doc-root .page.active-page').first().append($('<p>').text('Edited here'));"
                       "Zunds.changed();"));
    ASSERT_TRUE(waitUntil([&] { return !window.document().changesSaved(idB); }));
    ASSERT_TRUE(waitUntil([&] { return projectWindow->windowTitle() == QLatin1String("Beta - Edited"); }))
        << projectWindow->windowTitle().toStdString();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Alpha"));
    EXPECT_EQ(window.projectSelectButton()->text(), QStringLiteral("Alpha"));

    // Ctrl+S in the project window saves its project.
    QTest::keyClick(projectWindow, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.document().changesSaved(idB); }, 20000));
    EXPECT_EQ(projectWindow->windowTitle(), QStringLiteral("Beta"));
    EXPECT_TRUE(readBack(pathB).zundData.contains(QStringLiteral("Edited here")));
    EXPECT_TRUE(window.document().changesSaved(idA));

    // Back in the document window, its own project is the one the keys reach.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == idA; }));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Alpha"));
}

// The edit keys act in a project window on the project it shows: undo and
// redo, duplicate and delete, none of them on the main window's project.
TEST_F(TwoProjects, EditKeysInAProjectWindowActOnItsProject)
{
    ASSERT_TRUE(tabs().moveProjectIntoWindow(idB));
    QPointer<appProjectWindow> projectWindow = findProjectWindow(idB);
    ASSERT_FALSE(projectWindow.isNull());
    QApplication::setActiveWindow(projectWindow);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == idB; }));
    auto *canvasA = dynamic_cast<WebCanvasView *>(window.document().project(idA)->canvas);
    auto *canvasB = dynamic_cast<WebCanvasView *>(window.document().project(idB)->canvas);
    ASSERT_TRUE(canvasA && canvasB);
    canvasB->setFocus();
    const QString count = QStringLiteral("$('#doc-root .marked').length");
    auto marked = [&] { return evaluateNow(*canvasB, count).toInt(); };
    const int markedInA = evaluateNow(*canvasA, count).toInt();
    const int aBefore = evaluateNow(*canvasA, QStringLiteral("$('#doc-root *').length")).toInt();
    CanvasUndo *undo = canvasActions(window.document()).undo;
    const int steps = undo->undoManager()->undoCount();
    evaluateNow(*canvasB, QStringLiteral("$('#doc-root .page.active-page').first().append("
                                         "$('<p class=\"marked\">').text('Edited here'));"
                                         " Zunds.changed(); AEOM('Add Text'); true"));
    ASSERT_TRUE(waitUntil([&] { return undo->undoManager()->undoCount() > steps; }));
    ASSERT_EQ(marked(), 1);

    QTest::keyClick(projectWindow, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return marked() == 0; }));
    QTest::keyClick(projectWindow, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return marked() == 1; }));

    evaluateNow(*canvasB, QStringLiteral("Zunds.selection.select($('#doc-root .marked')[0]); true"));
    QTest::keyClick(projectWindow, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return marked() == 2; }));
    QTest::keyClick(projectWindow, Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return marked() == 1; }));

    EXPECT_EQ(evaluateNow(*canvasA, count).toInt(), markedInA);
    EXPECT_EQ(evaluateNow(*canvasA, QStringLiteral("$('#doc-root *').length")).toInt(), aBefore);
    EXPECT_EQ(window.document().activeOpenProjectID(), idB);
}

TEST_F(TwoProjects, ClosingTheWindowTakesItsProjectWindowsAlong)
{
    ASSERT_TRUE(tabs().moveProjectIntoWindow(idB));
    QPointer<appProjectWindow> projectWindow = findProjectWindow(idB);
    ASSERT_FALSE(projectWindow.isNull());
    window.document().setProjectStateUnsaved(idB);
    answerQuestions({SaveChoice::Cancel, SaveChoice::DontSave});

    // Cancel: the window and the edited project's window stay as they were.
    window.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList{idB});
    EXPECT_TRUE(window.isVisible());
    ASSERT_FALSE(projectWindow.isNull());
    EXPECT_TRUE(projectWindow->isVisible());
    EXPECT_FALSE(window.document().changesSaved(idB));

    // Don't Save: both windows close, the file is left as it was.
    const QByteArray before = [&] {
        QFile file(pathB);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    window.close();
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }, 5000));
    EXPECT_EQ(asked, (QStringList{idB, idB}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(projectWindow.isNull());
    EXPECT_TRUE(tabs().openProjectWindows().isEmpty());
    QFile file(pathB);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// A new project, and the last project closed, bring the window's controls
// back to their empty state: writer mode left, the settings sheets open on
// their first tabs again.
TEST_F(TwoProjects, ANewProjectAndTheLastCloseLeaveWriterModeAndForgetTheSettingsTabs)
{
    CanvasActionWidgets *actions = CanvasActionWidgets::of(window);
    ASSERT_NE(actions, nullptr);
    writerView *writer = actions->writerModeView();
    ASSERT_NE(writer, nullptr);
    SiteWindows *site = siteWindows(window);
    ASSERT_NE(site, nullptr);
    PageOperations &pages = documentPageOperations(window.document());
    const auto useSettingsSheets = [&] {
        // Project Settings on its Fonts tab, closed again.
        site->openProjectSettingTab(siteOptions::Fonts);
        siteOptions *settings = site->siteOptionsController();
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(settings->currentTab(), int(siteOptions::Fonts));
        settings->reject();
        // Page Settings on its third tab, chosen with a click on the tab.
        pages.openPageOptions();
        pageOptions *sheet = nullptr;
        for (pageOptions *each : window.findChildren<pageOptions *>())
            if (each->isVisible())
                sheet = each;
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->selectedTab(), 0);
        auto *tabBar = sheet->findChild<QTabBar *>();
        ASSERT_NE(tabBar, nullptr);
        QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(2).center());
        ASSERT_EQ(sheet->selectedTab(), 2);
        sheet->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(pages.lastSettingsTab, 2);
        actions->toggleWriterView();
        ASSERT_TRUE(writer->writerModeOn());
    };

    useSettingsSheets();
    window.newProjectFromUser();
    if (newProjectStartWindow *start = window.newProjectSheet())
        start->closeWindow();
    EXPECT_FALSE(writer->writerModeOn());
    EXPECT_EQ(site->siteOptionsController()->currentTab(), int(siteOptions::General));
    EXPECT_EQ(pages.lastSettingsTab, 0);

    // Closing every tab with its close button ends in the same state.
    tabs().tabBar().selectTabAtIndex(0);
    ASSERT_EQ(window.document().activeOpenProjectID(), idA);
    useSettingsSheets();
    answerQuestions({}, SaveChoice::DontSave);
    while (!window.document().openProjectDataArray().isEmpty()) {
        const qsizetype open = window.document().openProjectDataArray().size();
        window.findChild<appTabBar *>()->tabItems().last()->closeButton()->click();
        ASSERT_TRUE(waitUntil([&] { return window.document().openProjectDataArray().size() < open; }));
    }
    EXPECT_FALSE(writer->writerModeOn());
    EXPECT_EQ(site->siteOptionsController()->currentTab(), int(siteOptions::General));
    EXPECT_EQ(pages.lastSettingsTab, 0);
}

// The new-project sheet stays bound to the project it was opened for.
TEST_F(TwoProjects, NewProjectSheetWritesOnlyIntoTheNewProject)
{
    const ProjectState before = *files().projectState(idA);
    window.newProjectFromUser();
    newProjectStartWindow *sheet = window.newProjectSheet();
    ASSERT_NE(sheet, nullptr);
    const QString idNew = window.document().activeOpenProjectID();
    ASSERT_EQ(sheet->projectID(), idNew);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);

    // The first project's tab is chosen while the sheet is up.
    tabs().tabBar().selectTabAtIndex(0);
    ASSERT_EQ(window.document().activeOpenProjectID(), idA);
    sheet->siteNameField->setText(QStringLiteral("Fresh Site"));
    Q_EMIT sheet->siteNameField->textEdited(QStringLiteral("Fresh Site"));
    const int german = sheet->pageLangButton->findText(QStringLiteral("German"));
    sheet->pageLangButton->setCurrentIndex(german);
    Q_EMIT sheet->pageLangButton->activated(german);
    const int php = sheet->pageExtDropdown->findText(QStringLiteral("PHP"));
    sheet->pageExtDropdown->setCurrentIndex(php);
    Q_EMIT sheet->pageExtDropdown->activated(php);
    sheet->closeWindow();

    const ProjectState *a = files().projectState(idA);
    EXPECT_EQ(a->siteName, before.siteName);
    EXPECT_EQ(a->projectLang, before.projectLang);
    EXPECT_EQ(a->defaultPageExt, before.defaultPageExt);
    for (const pageObjPtr &page : a->pageData) {
        EXPECT_NE(page->value(QStringLiteral("pageLang")).toString(), QStringLiteral("de"));
        EXPECT_NE(page->value(QStringLiteral("pageSuffix")).toString(), QStringLiteral("php"));
    }
    EXPECT_TRUE(window.document().changesSaved(idA));

    const ProjectState *fresh = files().projectState(idNew);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->siteName, QStringLiteral("Fresh Site"));
    EXPECT_EQ(fresh->projectLang, QStringLiteral("de"));
    EXPECT_EQ(fresh->defaultPageExt, QStringLiteral("php"));
    EXPECT_FALSE(window.document().changesSaved(idNew));
}

// A framework chosen with the keyboard in the sheet reaches the project and
// the section bars, which mark the sections made for another framework.
TEST_F(TwoProjects, TheSheetsFrameworkReachesTheProjectAndTheSectionBars)
{
    window.newProjectFromUser();
    newProjectStartWindow *sheet = window.newProjectSheet();
    ASSERT_NE(sheet, nullptr);
    const QString idNew = window.document().activeOpenProjectID();
    SectionDocument *sections = documentSections(window);
    ASSERT_NE(sections, nullptr);
    QSignalSpy reloads(sections, &SectionDocument::componentsReloaded);

    QTest::keyClick(sheet->frameworkButton, Qt::Key_Down);
    EXPECT_EQ(sheet->frameworkButton->currentData().toString(), QStringLiteral("bootstrap4"));
    EXPECT_EQ(files().projectState(idNew)->frameworkVersion, QStringLiteral("bootstrap4"));
    EXPECT_EQ(reloads.count(), 1);
    sheet->closeWindow();
}

// A new project's sheet and file follow the user's embedding default.
TEST_F(TwoProjects, NewProjectsFollowTheEmbeddingPreference)
{
    Preferences prefs;
    const QVariant stored = prefs.value(QStringLiteral("embedAssetsByDefault"));
    for (const bool embed : {true, false}) {
        prefs.setText(QStringLiteral("embedAssetsByDefault"), embed ? QStringLiteral("1") : QStringLiteral("0"));
        prefs.sync();
        window.newProjectFromUser();
        ASSERT_NE(window.newProjectSheet(), nullptr);
        EXPECT_EQ(window.newProjectSheet()->embedAssetCheck->isChecked(), embed);
        window.newProjectSheet()->closeWindow();
        const QString id = window.document().activeOpenProjectID();
        EXPECT_EQ(files().projectState(id)->embedAssetsByDefault, embed);

        const QString path = dir.filePath(embed ? QStringLiteral("Embedded.zund") : QStringLiteral("Linked.zund"));
        files().setSaveLocationChooser([path](const QString &) { return std::optional<QString>(path); });
        // The canvas answers the save once its page is up.
        ASSERT_TRUE(waitUntil([&] {
            const ZundsDocument::OpenProject *project = window.document().project(id);
            return project && project->contentShown;
        }, 30000));
        window.document().setProjectStateUnsaved(id);
        ASSERT_TRUE(saveAndWait(files()));
        EXPECT_EQ(readBack(path).embedAssetsByDefault, embed);
    }
    if (stored.isValid())
        prefs.setValue(QStringLiteral("embedAssetsByDefault"), stored);
    else
        prefs.remove(QStringLiteral("embedAssetsByDefault"));
}

// The question before an edited project closes, as the user sees it.
TEST_F(TwoProjects, TheSaveQuestionUsesTheProgramsTitleTextsAndButtons)
{
    const QString idNew = files().createNewZundsProject();
    struct Case
    {
        QString projectID;
        QString message;
    };
    const Case cases[] = {
        {idB, QStringLiteral("Would you like to save changes to Beta before closing it?")},
        {idNew, QStringLiteral("Would you like to save this project before closing it?")},
    };
    for (const Case &c : cases) {
        QString title, text, informative, defaultButton;
        QStringList buttons;
        // Read once the modal box runs its own loop, then answered with Cancel.
        QTimer::singleShot(0, &window, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            informative = box->informativeText();
            QList<QAbstractButton *> shown = box->buttons();
            std::sort(shown.begin(), shown.end(),
                      [](QAbstractButton *a, QAbstractButton *b) { return a->x() < b->x(); });
            for (QAbstractButton *button : shown)
                buttons << button->text();
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            box->escapeButton()->click();
        });
        EXPECT_EQ(window.askSaveBeforeClose(c.projectID), SaveChoice::Cancel);
        EXPECT_EQ(title, QStringLiteral("Zunds"));
        EXPECT_EQ(text, QStringLiteral("Zunds"));
        EXPECT_EQ(informative, c.message);
        EXPECT_EQ(buttons, (QStringList{"Save", "Cancel", "Don't Save"}));
        EXPECT_EQ(defaultButton, QStringLiteral("Save"));
    }
}

// Choosing another interface language restarts the program through the
// regular quit: the question about the edited project comes first, Cancel
// keeps the program without a relaunch, and the relaunch is only decided once
// every project has closed.
TEST_F(TwoProjects, LanguageRestartWaitsForTheProjectsAndStopsOnCancel)
{
    Preferences prefs(dir.filePath(QStringLiteral("Zunds.conf")));
    AppDelegate delegate(prefs);
    ScriptedPrompter delegatePrompter;
    delegate.setPrompter(&delegatePrompter);
    delegate.hooks.applicationShouldTerminate = [this] { return window.applicationShouldTerminate(); };
    delegate.hooks.quitForRelaunch = [this] { return window.quitForRelaunch(); };
    window.terminateApplication = [&delegate] { delegate.terminate(); };
    window.relaunchApplication = [&delegate] { delegate.relaunchAfterDelay(1.0, true); };
    int quits = 0;
    QObject::connect(&delegate, &AppDelegate::quitRequested, [&] { ++quits; });
    window.document().setProjectStateUnsaved(idB);
    QList<SaveChoice> answers{SaveChoice::Cancel, SaveChoice::DontSave};
    int questions = 0;
    bool decidedDuringQuestion = false;
    window.askSaveBeforeClose = [&](const QString &) {
        ++questions;
        decidedDuringQuestion |= delegate.relaunchOnExit() || quits > 0;
        return answers.takeFirst();
    };

    PrefsWindow prefsWindow(delegate);
    auto *languages = prefsWindow.findChild<QComboBox *>(QStringLiteral("appLangPopBtn"));
    ASSERT_NE(languages, nullptr);
    const QString current = QLocale().name().section(QLatin1Char('_'), 0, 0);
    const int other = languages->findData(current == QLatin1String("de") ? QStringLiteral("fr")
                                                                        : QStringLiteral("de"));
    ASSERT_GE(other, 0);
    delegatePrompter.questionAnswers = {true, true}; // "Restart Zunds Now", twice

    Q_EMIT languages->activated(other);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(delegate.relaunchOnExit());
    EXPECT_FALSE(tabs().closeChain().relaunchPending);
    EXPECT_TRUE(tabs().tabBar().tabIDs().contains(idB));

    Q_EMIT languages->activated(other);
    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(decidedDuringQuestion);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(delegate.relaunchOnExit());
    EXPECT_TRUE(tabs().tabBar().tabIDs().isEmpty());
}

// "Close All Other Tabs" from a tab's context menu: saved projects close at
// once, an edited one stops at its question, and the kept tab stays.
TEST_F(TwoProjects, CloseAllOtherTabsFromATabsMenuAsksOnlyAboutEditedProjects)
{
    const QString pathC = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Gamma.zund"));
    ASSERT_TRUE(openAndWait(window, pathC));
    const QString idC = window.document().activeOpenProjectID();
    tabs().selectProjectWithID(idB);
    ASSERT_EQ(window.document().activeOpenProjectID(), idB);
    window.document().setProjectStateUnsaved();
    tabs().selectProjectWithID(idA);
    answerQuestions({SaveChoice::DontSave});

    appTabBar *bar = window.tabBar();
    ASSERT_EQ(bar->tabItems().size(), 3);
    appTabBarItem *kept = bar->tabItems().first();
    ASSERT_EQ(kept->tabID, idA);
    bool chosen = false;
    QTimer::singleShot(0, &window, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            if (action->text() == QLatin1String("Close All Other Tabs")) {
                chosen = true;
                action->trigger();
            }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, kept->rect().center(), kept->mapToGlobal(kept->rect().center()));
    QApplication::sendEvent(kept, &event);
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(waitUntil([&] { return bar->tabItems().size() == 1; }, 20000)) << bar->tabItems().size();
    EXPECT_EQ(bar->tabItems().first()->tabID, idA);
    EXPECT_EQ(asked, QStringList{idB});
    EXPECT_EQ(window.document().activeOpenProjectID(), idA);
    EXPECT_EQ(tabs().cache().getCachedProjectWithID(idC), nullptr);
    EXPECT_EQ(tabs().cache().getCachedProjectWithID(idB), nullptr);
}

// The web font menu follows the project shown: its liked fonts are marked.
TEST_F(TwoProjects, TheFontMenuMarksTheLikedFontsOfTheProjectShown)
{
    files().projectState(idA)->likedFonts = archive::Value::fromVariant(QVariantList{QStringLiteral("Sans Serif")});
    files().projectState(idB)->likedFonts = archive::Value::fromVariant(QVariantList{});
    webFontMenu *menu = webFontMenu::sidebarMenu(&window);
    ASSERT_NE(menu, nullptr);
    FontPageView &page = *menu->webView();
    const QString liked = QStringLiteral("$('#webFontList li.liked').map(function(){return this.id;}).get().join(',')");
    const auto likedAre = [&](const char *ids) {
        return waitUntil([&] {
            return evaluateNow(page, QStringLiteral("$('#sans-serif').length")).toInt() == 1 &&
                   evaluateNow(page, liked).toString() == QLatin1String(ids);
        }, 10000);
    };
    EXPECT_TRUE(likedAre("")) << evaluateNow(page, liked).toString().toStdString();
    appTabBar *bar = window.tabBar();
    ASSERT_EQ(bar->tabItems().size(), 2);
    QTest::mouseClick(bar->tabItems().first(), Qt::LeftButton);
    ASSERT_EQ(window.document().activeOpenProjectID(), idA);
    EXPECT_TRUE(likedAre("sans-serif")) << evaluateNow(page, liked).toString().toStdString();
    QTest::mouseClick(bar->tabItems().last(), Qt::LeftButton);
    ASSERT_EQ(window.document().activeOpenProjectID(), idB);
    EXPECT_TRUE(likedAre("")) << evaluateNow(page, liked).toString().toStdString();
}

// Tab and Shift+Tab in the canvas switch to the next and the previous project
// (wrapping round) instead of moving the focus on.
TEST_F(TwoProjects, TabbingOutOfTheCanvasSwitchesProjects)
{
    auto press = [&](bool back) {
        WebCanvasView *view = window.WKwebCanvas();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(waitUntil([&] { return view->focusProxy() != nullptr; }));
        view->setFocus();
        QTest::keyClick(view->focusProxy(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
    };
    press(false);
    EXPECT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == idA; }));
    press(true);
    EXPECT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == idB; }));
}

// A project whose file vanished from its folder is not written back: the
// user is told to use Save As and offered a status report, whose panel opens
// over the window on "Yes, generate report" and stays shut on "No".
TEST_F(TwoProjects, ASaveWhoseFileVanishedOffersTheStatusReport)
{
    ASSERT_TRUE(QFile::remove(pathB));
    for (const bool generate : {true, false}) {
        SCOPED_TRACE(generate ? "Yes" : "No");
        prompter.shown.clear();
        prompter.questionAnswers = {generate};
        window.document().setProjectStateUnsaved(idB);
        QString panelTitle;
        // The report's panel runs its own loop: it is read and dismissed there.
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                panelTitle = panel->windowTitle();
                panel->reject();
            }
        });
        watch.start();
        EXPECT_FALSE(saveAndWait(files()));
        watch.stop();
        EXPECT_FALSE(QFile::exists(pathB));
        EXPECT_FALSE(window.document().changesSaved());
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown.first().kind, QStringLiteral("question"));
        EXPECT_EQ(prompter.shown.first().title, QStringLiteral("Save Error"));
        EXPECT_TRUE(prompter.shown.first().message.startsWith(
            QLatin1String("Sorry, Zunds was unable to save the file data as there was an error with the location "
                          "being saved to, please try using the Save As command")));
        EXPECT_EQ(panelTitle, generate ? QStringLiteral("Generate Status Report") : QString());
    }
}

// Dev Tools ▸ Reset Install forgets the first launch and the agreed terms;
// Reset Site Templates makes the next install of the shipped templates due.
TEST_F(TwoProjects, TheDevToolsResetItemsReachTheProgram)
{
    qputenv("ZUNDS_SUPPORT_DIR", dir.filePath(QStringLiteral("support")).toUtf8());
    Preferences prefs(dir.filePath(QStringLiteral("Zunds.conf")));
    prefs.setBool(QStringLiteral("ZundsAlreadyBeenLaunched"), true);
    prefs.setBool(QStringLiteral("termsConditionsAgreeV8"), true);
    prefs.setBool(QStringLiteral("useMCPServer"), false);
    prefs.setNumber(QStringLiteral("appCoreSiteTemplateSetVersion"), 99);
    AppDelegate delegate(prefs);
    ScriptedPrompter delegatePrompter;
    delegate.setPrompter(&delegatePrompter);
    delegate.applicationDidFinishLaunching();
    qunsetenv("ZUNDS_SUPPORT_DIR");
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    QAction *resetInstall = menu->actionForCommand(QStringLiteral("resetInstall"));
    QAction *resetTemplates = menu->actionForCommand(QStringLiteral("resetSiteTemplates"));
    ASSERT_TRUE(resetInstall && resetTemplates);
    EXPECT_EQ(resetInstall->text(), QStringLiteral("Reset Install"));
    EXPECT_EQ(resetTemplates->text(), QStringLiteral("Reset Site Templates"));
    ASSERT_TRUE(resetInstall->isEnabled() && resetTemplates->isEnabled());
    resetInstall->trigger();
    EXPECT_FALSE(prefs.contains(QStringLiteral("ZundsAlreadyBeenLaunched")));
    EXPECT_FALSE(prefs.contains(QStringLiteral("termsConditionsAgreeV8")));
    delegate.hooks.installCoreSiteTemplate = {};
    resetTemplates->trigger();
    EXPECT_EQ(prefs.doubleValue(QStringLiteral("appCoreSiteTemplateSetVersion")), 0.0);
}

// Purge ▸ Clear All Custom Project Data asks about the assets, the background
// images, the swatches and the classes in turn, each with its own question
// and nothing else shown; each answer counts by itself, on the project in
// front, and only the purges agreed to reach the page.
TEST_F(TwoProjects, ClearAllCustomProjectDataAsksAboutEachPurgeInTurn)
{
    tabs().tabBar().selectTabAtIndex(0);
    ASSERT_EQ(window.document().activeOpenProjectID(), idA);
    ASSERT_TRUE(window.document().changesSaved(idA));
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    QAction *item = menu->actionForCommand(QStringLiteral("clearAllCustomProjectData"));
    ASSERT_TRUE(item && item->isEnabled());
    auto shownTitles = [this] {
        QStringList titles;
        for (const ScriptedPrompter::Shown &shown : std::as_const(prompter.shown))
            titles << shown.kind + QLatin1Char(':') + shown.title;
        return titles;
    };
    QStringList purges;
    for (const char *title : {"Purge Project Assets", "Purge Zund Background Images", "Purge Global Swatches",
                              "Purge Custom Classes"})
        purges << QStringLiteral("question:") + QLatin1String(title);
    // The page's purge calls, in the order they arrive.
    WebCanvasView &canvas = *window.WKwebCanvas();
    evaluateNow(canvas, QStringLiteral("window.__purges = [];"
                                       "['removeAllZundBackgroundImages', 'DAS'].forEach(function (name) {"
                                       "  var own = window[name];"
                                       "  window[name] = function () { __purges.push(name);"
                                       "    return own.apply(this, arguments); }; }); 1"));
    auto pagePurges = [&] { return evaluateNow(canvas, QStringLiteral("__purges.join(',')")).toString(); };

    // Declined everywhere: nothing changes and the project stays saved.
    prompter.shown.clear();
    item->trigger();
    EXPECT_EQ(shownTitles(), purges);
    EXPECT_TRUE(window.document().changesSaved(idA));
    EXPECT_EQ(files().projectState(idA)->swatchThumb.size(), 2);
    EXPECT_FALSE(files().projectState(idA)->projectAssetArray.deref().items().empty());
    EXPECT_EQ(pagePurges(), QString());

    // Only the background images confirmed: the page removes them, and
    // nothing else is purged.
    prompter.shown.clear();
    prompter.questionAnswers = {false, true, false, false};
    item->trigger();
    EXPECT_EQ(shownTitles(), purges);
    EXPECT_EQ(pagePurges(), QStringLiteral("removeAllZundBackgroundImages"));
    EXPECT_EQ(files().projectState(idA)->swatchThumb.size(), 2);
    EXPECT_FALSE(window.document().changesSaved(idA));

    // Only the swatches confirmed: the white one is left, the assets stay.
    prompter.shown.clear();
    prompter.questionAnswers = {false, false, true, false};
    item->trigger();
    EXPECT_EQ(shownTitles(), purges);
    const QList<swatchObjectPtr> &swatches = files().projectState(idA)->swatchThumb;
    ASSERT_EQ(swatches.size(), 1);
    EXPECT_EQ(swatches.first()->swatchID(), QStringLiteral("-1"));
    EXPECT_FALSE(files().projectState(idA)->projectAssetArray.deref().items().empty());
    EXPECT_EQ(pagePurges(), QStringLiteral("removeAllZundBackgroundImages,DAS"));
}

// A home page named through the bridge is the one the page menu marks.
TEST_F(TwoProjects, AHomePageSetThroughTheBridgeIsMarkedInThePageMenu)
{
    layerTreePane *pane = window.findChild<layerTreePane *>();
    ASSERT_NE(pane, nullptr);
    auto homeEntries = [pane] {
        QStringList ids;
        for (QAction *action : pane->pageDropDownMenu()->actions())
            if (action->text().endsWith(QLatin1String("(Home Page)")))
                ids << action->data().toString();
        return ids;
    };
    ASSERT_EQ(homeEntries(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(window.bridgeHost().updateProjectSettingsForID(idB, settings({{"projHomePageID", "2"}})),
              QStringList{QStringLiteral("projHomePageID")});
    EXPECT_TRUE(waitUntil([&] { return homeEntries() == QStringList{QStringLiteral("2")}; }))
        << homeEntries().join(u',').toStdString();
    EXPECT_EQ(files().projectState(idB)->homePageID, QStringLiteral("2"));
}
