// The main menu on the real document window: one bar without doubled keys,
// key commands reaching the window's handlers, the menu's state around a
// project and the start window, the Purge commands, multi-view mode and
// project windows.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/recentprojects.h"
#include "app/delegate/ui/startwindow.h"
#include "app/delegate/ui/widgetdelegatewindows.h"
#include "app/document/projectfiles.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/shellflags.h"
#include "app/shell/toolwindowopeners.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/appprojectwindow.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/tabs/ui/apptabbaritem.h"
#include "app/tabs/ui/canvassplitview.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "controls/ui/hoverbuttons.h"
#include "app/tabs/ui/newprojectsheet.h"
#include "app/document/bridgehost.h"
#include <QLineEdit>
#include "app/ui/mainappwindow.h"
#include "app/ui/projectselectbutton.h"
#include "model/objecthelpers.h"
#include "platform/preferences.h"
#include "support/recordingscriptview.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Looks the command up in the menu that is current at the moment of the call, so a test builds its
// window first. Without a menu it gives null, which callers assert against before they use the
// action.
QAction *commandAction(const char *command)
{
    MainMenu *menu = MainMenu::current();
    return menu ? menu->actionForCommand(QString::fromLatin1(command)) : nullptr;
}

// Refreshes the menu's state before reading it, so the answer fits the project and windows of this
// moment and not an earlier validation. It needs a live MainMenu, as current() is used unchecked.
// A command without an action gives false, just like a disabled one.
bool commandEnabled(const char *command)
{
    MainMenu::current()->validateMenuItems();
    QAction *action = commandAction(command);
    return action && action->isEnabled();
}

// A project whose canvas records the scripts sent to it.
QString addRecordedProject(mainAppWindow &window, RecordingScriptView &view)
{
    // The view's own ID becomes the project's ID, so the file registry, the document and the
    // recorded scripts all speak of the same project. The document gets a pointer to the view,
    // which therefore has to outlive the window.
    const QString projectID = view.projectID();
    ProjectFiles::of(window.document()).registerProject(projectID);
    window.document().addProject(projectID, &view, ProjectStartContent{});
    // Lets work that adding the project has queued run now, so callers start from a settled
    // window.
    QCoreApplication::processEvents();
    return projectID;
}

// Walks the menu depth first and appends to what the list already holds, so one list can gather
// several menus. An entry that opens a submenu is not collected itself, only what lies below it,
// and separators are left out.
void collectActions(const QMenu *menu, QList<QAction *> &into)
{
    for (QAction *action : menu->actions()) {
        if (action->menu())
            collectActions(action->menu(), into);
        else if (!action->isSeparator())
            into.append(action);
    }
}

} // namespace

// Gathers the actions from the menu bar and from the window's children, then records an owner for
// each key; a key that already has an owner is a clash.
TEST(DocumentMenu, TheWindowHasOneMenuBarWithoutDoubledKeys)
{
    mainAppWindow window;
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->window(), &window);

    QStringList titles;
    QList<QAction *> actions;
    for (QAction *top : window.menuBar()->actions()) {
        if (!top->menu())
            continue;
        titles << top->menu()->objectName();
        collectActions(top->menu(), actions);
    }
    // One File menu (the table's), and no separate developer menu.
    EXPECT_EQ(titles.count(QStringLiteral("fileMenu")), 1);
    // The bar may hold just the menus MainMenu knows of, so a menu put there by other code makes
    // the counts differ.
    EXPECT_EQ(titles.size(), int(menu->topLevelMenus().size()));
    int fileMenus = 0;
    // Counts by visible text as well as by object name, so a second File menu under a different
    // object name would also be caught. Each comparison adds 0 or 1.
    for (QAction *top : window.menuBar()->actions())
        fileMenus += top->text() == QLatin1String("File");
    EXPECT_EQ(fileMenus, 1);

    // Every key combination of the window belongs to exactly one action.
    QHash<QString, QString> owners;
    // The search covers children at every depth, for shortcuts set on actions outside the menus.
    // Menu actions can turn up in both lists, so they are merged without repeats; an action listed
    // twice would clash with itself.
    QList<QAction *> all = window.findChildren<QAction *>();
    for (QAction *action : actions)
        if (!all.contains(action))
            all.append(action);
    for (QAction *action : std::as_const(all)) {
        // An action can carry several key combinations, and each one has to be free of other
        // owners.
        for (const QKeySequence &key : action->shortcuts()) {
            if (key.isEmpty())
                continue;
            const QString text = key.toString();
            EXPECT_FALSE(owners.contains(text))
                << text.toStdString() << " on both " << owners.value(text).toStdString() << " and "
                << action->text().toStdString();
            owners.insert(text, action->text());
        }
    }
    // Without this check the uniqueness test would also pass for a window that had no shortcuts at
    // all.
    for (const char *key : {"Ctrl+S", "Ctrl+Shift+S", "Ctrl+W", "Ctrl+Q", "Ctrl+N", "Ctrl+O", "Ctrl+Alt+I"})
        EXPECT_TRUE(owners.contains(QString::fromLatin1(key))) << key;
}

TEST(DocumentMenu, KeyCommandsReachTheWindowsHandlers)
{
    // View and prompter are declared before the window, so they are destroyed after it and the
    // pointers the window holds stay valid to its end.
    RecordingScriptView view(QStringLiteral("KEYS0001"));
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    int savePanels = 0;
    // Stands in for the save panel and returns no path, like a cancelled panel. The count shows
    // that the command arrived, and the project stays unsaved, which the close questions further
    // down depend on.
    ProjectFiles::of(window.document()).setSaveLocationChooser([&](const QString &) {
        ++savePanels;
        return std::optional<QString>();
    });
    QStringList asked;
    window.askSaveBeforeClose = [&](const QString &projectID) {
        asked << projectID;
        return SaveChoice::Cancel;
    };
    const QString projectID = addRecordedProject(window, view);
    // The close chain asks about projects with unsaved changes, so the project is marked edited
    // before any key is sent.
    window.document().setProjectStateUnsaved(projectID);
    window.show();
    window.activateWindow();
    // Qt delivers window shortcuts only to the active window, so keys sent before activation would
    // be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // The handler may run after the key event returns, hence the wait. The count must be exactly 1
    // here and 2 after Save As, so a key that fired twice would not go unnoticed.
    EXPECT_TRUE(waitUntil([&] { return savePanels == 1; }, 3000)) << "Save";
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return savePanels == 2; }, 3000)) << "Save As";

    // Close and Quit walk the close chain, which asks about the edited
    // project; Cancel keeps the window.
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return asked.size() == 1; }, 3000)) << "Close";
    // Quit can be tried on the same window only because the Cancel answer to Close has left it
    // open.
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return asked.size() == 2; }, 3000)) << "Quit";
    // Both commands asked about the same project, once each.
    EXPECT_EQ(asked, (QStringList{projectID, projectID}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.document().activeOpenProjectID(), projectID);
}

// Checks the enabled state in the order a session meets it: no project, start window up, project
// added, tool window registered and taken away again.
TEST(DocumentMenu, ItemsFollowTheProjectTheStartWindowAndTheToolWindows)
{
    RecordingScriptView view(QStringLiteral("STATE001"));
    mainAppWindow window;
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);

    // Without a project nothing can be saved or purged.
    EXPECT_FALSE(commandEnabled(menucommand::saveDoc));
    EXPECT_FALSE(commandEnabled(menucommand::saveAsDoc));
    EXPECT_FALSE(commandEnabled("clearAllGlobalSwatches"));
    EXPECT_TRUE(commandEnabled(menucommand::newProject));
    // The start window closes the document menus.
    hideMenuItems();
    EXPECT_FALSE(menu->mainItemWithTitle(QStringLiteral("Page"))->isEnabled());

    // Adding a project also has to undo what hideMenuItems did, so the Page menu is read again
    // right after it.
    addRecordedProject(window, view);
    EXPECT_TRUE(menu->mainItemWithTitle(QStringLiteral("Page"))->isEnabled());
    EXPECT_TRUE(commandEnabled(menucommand::saveDoc));
    EXPECT_TRUE(commandEnabled(menucommand::saveAsDoc));
    EXPECT_TRUE(commandEnabled("clearAllGlobalSwatches"));
    EXPECT_TRUE(commandEnabled("clearAllBackgroundImages"));
    // The class system and the asset manager are connected.
    EXPECT_TRUE(commandEnabled("clearAllCustomClasses"));
    EXPECT_TRUE(commandEnabled("clearAllProjectAssets"));

    // A tool window's item works once its window exists.
    ToolWindowOpeners &tools = ToolWindowOpeners::instance();
    // These commands are enabled with no opener registered by the test, unlike the extractor
    // below, which starts out disabled.
    EXPECT_TRUE(commandEnabled("openClassManager")) << "the class manager is built";
    EXPECT_TRUE(commandEnabled("openClassLibraryManager"));
    EXPECT_TRUE(commandEnabled("openMenuManager")) << "the menu manager is built";
    EXPECT_TRUE(commandEnabled("openProjectNotes")) << "the notes window is built";
    EXPECT_TRUE(commandEnabled("openProjectOverview"));
    EXPECT_TRUE(commandEnabled("openThemeManager"));
    EXPECT_TRUE(commandEnabled(menucommand::openProjectSettings));
    EXPECT_FALSE(commandEnabled("openExtractor"));
    int opened = 0;
    // The opener keeps a reference to the local counter and the registry is a shared instance, so
    // it has to be unregistered before this test ends.
    tools.registerOpener(toolwindow::extractor, {[&] { ++opened; }, [] {}, [] { return false; }});
    // Read straight from the action and not through commandEnabled, which would validate first.
    // Registering an opener has to update the item by itself, and so does unregistering it below.
    EXPECT_TRUE(commandAction("openExtractor")->isEnabled());
    commandAction("openExtractor")->trigger();
    EXPECT_EQ(opened, 1);
    tools.unregisterOpener(toolwindow::extractor);
    EXPECT_FALSE(commandAction("openExtractor")->isEnabled());
}

// Help ▸ Get Support and Community Forum open their pages of the help site
// (its address a setting) in the browser; Community the page the start
// window's Community tile opens.
TEST(DocumentMenu, GetSupportAndCommunityForumOpenTheirHelpSitePages)
{
    mainAppWindow window;
    QStringList opened;
    // Catches the address in place of starting a browser, and returns true to report it as opened.
    window.document().setURLOpener([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    for (const auto &[command, address] : {std::pair{"getSupport", "https://zunds.app/app-support/"},
                                           std::pair{"openCommunityForum", "https://zunds.app/community/"}}) {
        // Emptied for each command, so the comparison below demands exactly one opened address,
        // and the right one.
        opened.clear();
        ASSERT_TRUE(commandEnabled(command)) << command;
        commandAction(command)->trigger();
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(address)}) << command;
    }
}

// The wording is compared with what stood there before and not with fixed text, so the test holds
// whichever state the layer tree starts in. One trigger must change the text and a second must
// bring it back.
TEST(DocumentMenu, TheInterfaceItemsNameWhatTheyWillDoNext)
{
    mainAppWindow window;
    window.show();
    QCoreApplication::processEvents();
    MainMenu *menu = MainMenu::current();
    QAction *layerTree = menu->itemWithTag(QStringLiteral("interfaceMenu"), 0);
    ASSERT_NE(layerTree, nullptr);
    const QString before = layerTree->text();
    layerTree->trigger();
    QCoreApplication::processEvents();
    EXPECT_NE(layerTree->text(), before);
    layerTree->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(layerTree->text(), before);
}

// Runs each case with its own window, view and prompter, so no script, answer or saved state
// carries over from the case before.
TEST(DocumentMenu, PurgeCommandsAskAndThenSendTheirScript)
{
    struct Case
    {
        const char *command;
        bool confirmed;
        QString script; // empty: the script of a swatch purge depends on the swatches
    };
    const QList<Case> cases = {
        {"clearAllBackgroundImages", true, QStringLiteral("removeAllZundBackgroundImages();")},
        {"clearAllBackgroundImages", false, QStringLiteral("removeAllZundBackgroundImages();")},
        {"clearAllGlobalSwatches", true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.confirmed ? " confirmed" : " declined"));
        RecordingScriptView view(QStringLiteral("PURGE001"));
        ScriptedPrompter prompter;
        prompter.questionAnswers = {c.confirmed};
        mainAppWindow window;
        window.document().setPrompter(&prompter);
        const QString projectID = addRecordedProject(window, view);
        // The project starts as saved, so a later unsaved state can only come from the purge.
        window.document().setProjectStateSaved(projectID);
        // Drops the scripts that were sent while the project was being added; only those of the
        // purge count below.
        view.scripts.clear();

        commandAction(c.command)->trigger();
        // The question has to appear in declined cases too, once and before anything is sent.
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown.first().kind, QStringLiteral("question"));
        if (!c.script.isEmpty()) {
            // One comparison covers both answers: confirmed, the script must be in the list;
            // declined, it must be absent.
            EXPECT_EQ(view.scripts.contains(c.script), c.confirmed);
        }
        // A confirmed purge edits the project and a declined one leaves it alone. With confirmed
        // true the project must read as unsaved, with false as still saved.
        EXPECT_EQ(window.document().changesSaved(projectID), !c.confirmed);
        if (QString(c.command) == QLatin1String("clearAllGlobalSwatches") && c.confirmed) {
            // The purge does not leave the swatch list empty: exactly one entry remains, the one
            // with the ID checked here.
            const ProjectState *state = window.projectTabs().projectState(projectID);
            ASSERT_NE(state, nullptr);
            ASSERT_EQ(state->swatchThumb.size(), 1);
            EXPECT_EQ(state->swatchThumb.first()->swatchID(), QStringLiteral("-1"));
        }
    }
}

// Follows two canvases from the shared container into split panes and back, checking their parent
// widgets at each stage.
TEST(DocumentMenu, MultiViewPutsTwoCanvasesInPanesAndBack)
{
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    QAction *item = commandAction("toggleMultiViewMode");
    ASSERT_NE(item, nullptr);

    window.openProjectContent(ProjectStartContent{});
    ASSERT_TRUE(waitUntil([&] { return window.canvases().size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(item->isVisible()); // one canvas: nothing to show side by side
    window.openProjectContent(ProjectStartContent{});
    // Waits for the canvas and for the menu item together, as the item may become visible later
    // than the second canvas appears.
    ASSERT_TRUE(waitUntil([&] { return window.canvases().size() == 2 && item->isVisible(); }));
    // The list is taken before the mode changes, so the checks below follow the same two widgets
    // as they move from parent to parent.
    const QList<WebCanvasView *> canvases = window.canvases();
    // The split view lives inside the container that also holds the single canvases, so
    // currentWidget tells which of them is in front.
    auto *container = qobject_cast<canvasBG *>(window.canvasSplitView()->parentWidget());
    ASSERT_NE(container, nullptr);

    // The menu command turns the mode on: one pane per canvas.
    ASSERT_TRUE(commandEnabled("toggleMultiViewMode"));
    item->trigger();
    EXPECT_TRUE(window.document().canvasSplitViewMode);
    EXPECT_TRUE(item->isChecked());
    appCanvasSplitView *split = window.canvasSplitView();
    ASSERT_EQ(split->paneCount(), 2);
    EXPECT_EQ(container->currentWidget(), split);
    for (int i = 0; i < 2; ++i) {
        // Pane order follows canvas order: the first canvas sits in pane 0, the second in pane 1.
        EXPECT_EQ(canvases[i]->parentWidget(), split->pane(i)) << i;
        EXPECT_FALSE(canvases[i]->isHidden()) << i;
    }

    // The tab bar's multi-view control turns it off again: both canvases go
    // back into the single container, the active one shown.
    ASSERT_TRUE(window.tabBar()->toggleMultiView);
    window.tabBar()->toggleMultiView(window.document().activeOpenProjectID());
    EXPECT_FALSE(window.document().canvasSplitViewMode);
    EXPECT_EQ(split->paneCount(), 0);
    for (WebCanvasView *canvas : canvases)
        EXPECT_EQ(canvas->parentWidget(), container);
    EXPECT_EQ(container->currentWidget(), window.WKwebCanvas());
    // The check mark is read after a fresh validation, since this time the mode was changed from
    // outside the menu.
    MainMenu::current()->validateMenuItems();
    EXPECT_FALSE(item->isChecked());
}

// Starts the mode with two projects, adds a third and closes down to one, so the panes go from 2
// to 3, back to 2 and then to none.
TEST(DocumentMenu, MultiViewFollowsProjectsOpenedAndClosedWhileItIsOn)
{
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    // New projects may count as edited, so closing is answered with DontSave to keep a question
    // from holding up the tabs.
    window.askSaveBeforeClose = [](const QString &) { return SaveChoice::DontSave; };
    window.show();
    window.openProjectContent(ProjectStartContent{});
    window.openProjectContent(ProjectStartContent{});
    ASSERT_TRUE(waitUntil([&] { return window.canvases().size() == 2; }));
    QCoreApplication::processEvents();
    window.performToggleMultiViewMode();
    ASSERT_EQ(window.canvasSplitView()->paneCount(), 2);

    // A third project gets a pane of its own.
    window.openProjectContent(ProjectStartContent{});
    ASSERT_TRUE(waitUntil([&] { return window.canvasSplitView()->paneCount() == 3; }));
    // Pane numbers start at 0, so the third canvas belongs in pane 2.
    EXPECT_EQ(window.canvases().last()->parentWidget(), window.canvasSplitView()->pane(2));

    // Closing tabs takes panes away; with one canvas left the mode ends.
    TabBarModel &tabs = window.projectTabs().tabBar();
    // Closes from the end of the bar: with three tabs the index is 2, and with two left it is 1.
    tabs.tabBarItemDidRequestClose(tabs.count() - 1);
    ASSERT_TRUE(waitUntil([&] { return window.canvasSplitView()->paneCount() == 2; }));
    EXPECT_TRUE(window.document().canvasSplitViewMode);
    tabs.tabBarItemDidRequestClose(tabs.count() - 1);
    ASSERT_TRUE(waitUntil([&] { return !window.document().canvasSplitViewMode; }));
    // The last close takes the count from 2 straight to 0, because the remaining canvas returns to
    // the container and gets no pane of its own.
    EXPECT_EQ(window.canvasSplitView()->paneCount(), 0);
    ASSERT_EQ(window.canvases().size(), 1);
    EXPECT_EQ(window.canvases().first()->parentWidget(), window.canvasSplitView()->parentWidget());
    EXPECT_FALSE(commandAction("toggleMultiViewMode")->isVisible());
}

// Moves the first of two projects out and checks that the canvas, the tab bar and the list of
// project windows agree on where it went.
TEST(DocumentMenu, MoveToNewWindowShowsTheProjectInItsOwnWindow)
{
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    const QString first = window.openProjectContent(ProjectStartContent{});
    const QString second = window.openProjectContent(ProjectStartContent{});
    ASSERT_TRUE(waitUntil([&] { return window.tabBar()->tabItems().size() == 2; }));
    QCoreApplication::processEvents();
    appTabBarItem *tab = window.tabBar()->itemForTabID(first);
    ASSERT_NE(tab, nullptr);
    ScriptView *canvas = window.document().project(first)->canvas;
    // The project stores its canvas as a ScriptView, so it is cast to the widget class before its
    // window can be asked for.
    auto *canvasWidget = dynamic_cast<WebCanvasView *>(canvas);
    ASSERT_NE(canvasWidget, nullptr);

    // Sends the tab's signal directly, without a menu or a drag. The results are checked right
    // after it with no wait, so the move has to finish within the emit.
    Q_EMIT tab->moveProjectToWindow(first);
    EXPECT_TRUE(shownInProjectWindow(canvasWidget));
    EXPECT_EQ(window.projectTabs().subProjectWindowArray(), QStringList{first});
    // The tab leaves the bar, yet the project stays open and is the active one, as the next check
    // shows.
    EXPECT_EQ(window.projectTabs().tabBar().indexOfTabID(first), TabBarModel::NotFound);
    EXPECT_EQ(window.projectTabs().activeOpenProjectID(), first);

    // Its window goes without asking (the project has no unsaved changes).
    auto *projectWindow = qobject_cast<appProjectWindow *>(canvasWidget->window());
    ASSERT_NE(projectWindow, nullptr);
    projectWindow->close();
    Q_UNUSED(second);
}

TEST(DocumentMenu, TheStartWindowClosesTheDocumentMenusWhileItIsUp)
{
    QTemporaryDir dir;
    // Settings go to a file in a temporary folder, so the delegate neither reads nor changes the
    // user's own.
    Preferences prefs(dir.path() + "/Zunds.conf");
    AppDelegate delegate(prefs);
    WidgetDelegateWindows windows(delegate);
    mainAppWindow window;
    MainMenu *menu = MainMenu::current();
    QAction *page = menu->mainItemWithTitle(QStringLiteral("Page"));
    ASSERT_NE(page, nullptr);
    // The menu must start enabled, or the disabled state below would prove nothing about the start
    // window.
    ASSERT_TRUE(page->isEnabled());

    windows.openStartWindow();
    ASSERT_NE(windows.startWindow(), nullptr);
    EXPECT_FALSE(page->isEnabled());
    windows.startWindow()->closeWindow();
    EXPECT_TRUE(page->isEnabled());

}

TEST(DocumentMenu, NewProjectOpensATabAndTheSheetThatNamesIt)
{
    mainAppWindow window;
    window.show();
    ProjectTabs &tabs = window.projectTabs();
    // Later counts are relative to this one, so the test does not depend on how many tabs a fresh
    // window starts with.
    const int tabsBefore = int(tabs.tabBar().tabIDs().size());

    QAction *newProject = commandAction(menucommand::newProject);
    ASSERT_NE(newProject, nullptr);
    // Triggering a disabled action does nothing in Qt, so the state is brought up to date first.
    MainMenu::current()->validateMenuItems();
    newProject->trigger();
    ASSERT_TRUE(waitUntil([&] { return window.newProjectSheet() && window.newProjectSheet()->isVisible(); }));
    EXPECT_EQ(int(tabs.tabBar().tabIDs().size()), tabsBefore + 1);

    // A project without a file has no name: its tab says "New Project", the
    // window and the project button the program's name, edited or not.
    EXPECT_EQ(tabs.tabBar().tabItems().last().title, QStringLiteral("New Project"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zunds"));
    // This reference is used again after closeWindow, so closing the sheet must hide it and not
    // delete it.
    newProjectStartWindow &sheet = *window.newProjectSheet();
    QTest::keyClicks(sheet.siteNameField, QStringLiteral("Bakery"));
    // The typed name reaches the project's state while the sheet is still open and marks the
    // project as changed, but the titles do not take it over.
    EXPECT_EQ(tabs.live().state.siteName, QStringLiteral("Bakery"));
    EXPECT_FALSE(window.document().changesSaved());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zunds"));
    EXPECT_EQ(window.projectSelectButton()->text(), QStringLiteral("Zunds"));
    sheet.closeWindow();
    EXPECT_FALSE(sheet.isVisible());

    // A project asked for through the automation bridge gets no sheet.
    window.bridgeHost().newProject();
    QCoreApplication::processEvents();
    EXPECT_EQ(int(tabs.tabBar().tabIDs().size()), tabsBefore + 2);
    EXPECT_FALSE(sheet.isVisible());
}

TEST(DocumentMenu, LayerTreeAndPageNavigatorSelectTheirLeftPaneAndShowWhichShows)
{
    mainAppWindow window;
    window.show();
    SidebarPanel *left = window.shell()->leftSidebar();
    ASSERT_NE(left, nullptr);
    QAction *layers = commandAction(menucommand::toggleLayerTree);
    QAction *pages = commandAction(menucommand::togglePageNavigator);
    // Gives both check marks as a pair, layers first, so each step can test that one mark went on
    // and the other off.
    auto marks = [&] { return std::make_pair(layers->isChecked(), pages->isChecked()); };
    // Validation runs once here and not again in this test, so from now on the marks have to
    // follow the sidebar by themselves.
    MainMenu::current()->validateMenuItems();
    EXPECT_EQ(left->selectedPane(), QStringLiteral("layers"));
    EXPECT_EQ(marks(), std::make_pair(true, false));

    pages->trigger();
    EXPECT_EQ(left->selectedPane(), QStringLiteral("pages"));
    EXPECT_EQ(marks(), std::make_pair(false, true));
    // Choosing the pane that shows keeps its mark.
    pages->trigger();
    EXPECT_EQ(marks(), std::make_pair(false, true));
    layers->trigger();
    EXPECT_EQ(left->selectedPane(), QStringLiteral("layers"));
    EXPECT_EQ(marks(), std::make_pair(true, false));

    // The sidebar's own tab buttons and hiding the sidebar move the marks too.
    QTest::mouseClick(left->tabButton(QStringLiteral("pages")), Qt::LeftButton);
    EXPECT_EQ(marks(), std::make_pair(false, true));
    // The same call hides the sidebar and then shows it again. Hidden, neither item is marked;
    // shown, the mark returns to pages, the pane chosen before.
    window.shell()->hideSideBar(0);
    EXPECT_EQ(marks(), std::make_pair(false, false));
    window.shell()->hideSideBar(0);
    EXPECT_EQ(marks(), std::make_pair(false, true));
}

// File > Open Backup Vault names how much the vault holds.
TEST(DocumentMenu, OpenBackupVaultNamesTheVaultsSize)
{
    QTemporaryDir vault;
    ASSERT_TRUE(QDir(vault.path()).mkpath(QStringLiteral("backup-vault/Alpha")));
    QFile backup(vault.filePath(QStringLiteral("backup-vault/Alpha/Alpha 2026-12-20.zund")));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    // Writes 3 * 512 * 1024 = 1572864 bytes, which is 1.5 times 1024 * 1024 and so shows as 1.50
    // MB in the menu.
    backup.write(QByteArray(3 * 512 * 1024, 'z'));
    // Closing flushes the buffered bytes, so the file has its full size before the vault is
    // measured.
    backup.close();
    Preferences prefs;
    // These preferences are not in a temporary file, so the old path is kept here and put back at
    // the end.
    const QVariant stored = prefs.value(QStringLiteral("backupVaultPath"));
    prefs.setText(QStringLiteral("backupVaultPath"), vault.path());
    // Written out before the window is made, so that the window finds the new path.
    prefs.sync();

    mainAppWindow window;
    QAction *item = MainMenu::current()->itemForOutlet(QStringLiteral("backupVaultMenuItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(waitUntil([&] { return item->text() == QStringLiteral("Open Backup Vault - 1.50 MB"); }))
        << item->text().toStdString();

    // A setting that did not exist before is removed again, so no empty entry is left in its
    // place.
    if (stored.isValid())
        prefs.setValue(QStringLiteral("backupVaultPath"), stored);
    else
        prefs.remove(QStringLiteral("backupVaultPath"));
    prefs.sync();
}

TEST(DocumentMenu, OpenRecentListsProjectsByNameAndAGoneFileSaysSo)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    const QString path = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Lighthouse.zund"));
    Preferences prefs;
    RecentProjects(prefs).noteProject(path);

    QMenu *recent = MainMenu::current()->menu(QStringLiteral("recentProjectsMenu"));
    ASSERT_NE(recent, nullptr);
    // Lets the menu fill its list as if it were about to open, without popping it up on screen.
    Q_EMIT recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().first()->text(), QStringLiteral("Lighthouse"));
    EXPECT_EQ(recent->actions().last()->text(), QStringLiteral("Clear Recents"));

    // The file went away after the menu was shown.
    QFile::remove(path);
    recent->actions().first()->trigger();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.first().title, QStringLiteral("Missing File"));
    EXPECT_EQ(prompter.shown.first().message,
              QStringLiteral("This file (Lighthouse.zund) can no longer be found. It may have been renamed or "
                             "deleted."));
    EXPECT_TRUE(window.document().openProjectDataArray().isEmpty());
    // Takes the test's project out of the recent list again, so that it does not show up
    // elsewhere.
    RecentProjects(prefs).clear();
}

// Help ▸ Quick Start opens the quick start over the window at any time, and
// again after it was closed.
TEST(DocumentMenu, QuickStartOpensFromTheHelpMenu)
{
    mainAppWindow window;
    window.resize(1100, 700);
    window.show();
    QAction *item = MainMenu::current()->itemWithTitle("helpMenu", "Quick Start");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(commandEnabled("openSmartStart"));
    ToolWindowOpeners &openers = ToolWindowOpeners::instance();
    // The second round shows that the window can be opened again after it was closed.
    for (int round = 0; round < 2; ++round) {
        item->trigger();
        ASSERT_TRUE(waitUntil([&] { return openers.isToolWindowVisible(QStringLiteral("quickStart")); }, 5000));
        QWidget *content = nullptr;
        // Searches the widgets of the whole program, so the content is found whether or not it is
        // a child of the document window.
        for (QWidget *widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String("smartStartWindow"))
                content = widget;
        ASSERT_NE(content, nullptr);
        EXPECT_TRUE(content->isVisible());
        // The window is visible at this point, so the toggle closes it; the result only says that
        // the toggle was carried out.
        EXPECT_TRUE(openers.toggleToolWindow(QStringLiteral("quickStart")));
        EXPECT_FALSE(openers.isToolWindowVisible(QStringLiteral("quickStart")));
    }
}

// A click on the window while a project window is open is refused with the
// program's warning sound, played through its sound table.
TEST(DocumentMenu, AClickRefusedWhileAProjectWindowIsOpenSoundsFunk)
{
    mainAppWindow window;
    window.resize(1100, 700);
    window.show();
    QStringList played;
    // Records the sound's name in place of playing it, so the test stays silent and can compare
    // names.
    window.document().setSoundPlayer([&played](const QString &name) { played << name; });
    // Setting the flag by hand stands in for an open project window. The flag is shared by the
    // whole program, so it is cleared right after the click.
    shellFlags().duplicateWindowOpen = true;
    QTest::mouseClick(window.shell(), Qt::LeftButton, {}, QPoint(300, 300));
    shellFlags().duplicateWindowOpen = false;
    EXPECT_EQ(played, QStringList{"Funk"});
    // The same click with the flag cleared must add no sound, so the list still holds the single
    // entry.
    QTest::mouseClick(window.shell(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(played, QStringList{"Funk"});
}
