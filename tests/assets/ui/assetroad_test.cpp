// Assets through the real window, canvas and editor page: importing,
// picking, embedding, reopening, repairs, the unused scan and renames.
#include "assetwindowsupport.h"

#include "app/document/documentassets.h"
#include "app/menu/ui/mainmenu.h"
#include "app/document/projectfiles.h"
#include "app/document/canvasactions.h"
#include "canvas/undo/canvasundo.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireassets.h"
#include "assets/assetrecords.h"
#include "assets/ui/missingassetwindow.h"
#include "assets/ui/newassetmanager.h"
#include "assets/ui/videodropview.h"
#include "controls/ui/appassetcollectionview.h"
#include "model/filewatcher/filewatcher.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/escaping.h"
#include "platform/workspace.h"
#include "support/scriptedprompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;
using archive::Value;

namespace {

// Drives the real main window over project files and pictures written to a temporary directory. A
// test usually writes its files, opens the project in a shown window, acts through the manager,
// the menu or the page, and polls until the page's DOM or the project state shows the result. Live
// state is read through the active project tab, saved state by reading the file back. Alerts and
// file panels are answered from scripts, so the answers must be queued before the call that asks.
// The panels are installed globally, which is why they are removed after each test.
struct AssetRoad : ::testing::Test
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();

    void SetUp() override { FilePanels::install(panels); }
    void TearDown() override { FilePanels::install(nullptr); }

    QString file(const QString &name) const { return dir.filePath(name); }
    // The window shown with its alerts answered by the script, the project
    // opened and its canvas loaded.
    bool showAndOpen(mainAppWindow &window, const QString &project)
    {
        // The document gets a pointer to the fixture's prompter. The windows are locals of the
        // test bodies, so they are destroyed before it. It is set before opening, so alerts raised
        // while a project opens are answered by the script too.
        window.document().setPrompter(&prompter);
        window.show();
        return openAndWait(window, project);
    }
    static QString src(WebCanvasView &canvas, const char *id)
    {
        // Reads the attribute as written, not the resolved src property, so the result compares
        // directly with a plain file path. A missing element or attribute gives undefined in
        // jQuery, which becomes an empty string here.
        return evaluateNow(canvas, QStringLiteral("$('#%1').attr('src') || ''").arg(QLatin1String(id))).toString();
    }
    // The row of an asset in the manager's grid of all assets; -1 when it is not there.
    static int gridRow(AssetManagerModel &manager, const QString &path)
    {
        // The index counts within the filtered array, so it fits the grid only while this filter
        // is set. The filter stays on all assets afterwards, and callers rely on that when they
        // click the row.
        manager.filterAssetGroup(kAllAssetGroup);
        for (int i = 0; i < manager.filteredAssetArray().size(); ++i)
            if (assetPath(manager.filteredAssetArray().at(i)) == path)
                return i;
        return -1;
    }
    static bool pictureShows(WebCanvasView &canvas, const char *id)
    {
        // An image that failed to load also reports complete, so only a naturalWidth above 0
        // proves that a picture was decoded.
        return evaluateNow(canvas, QStringLiteral("(function(){var i=document.getElementById('%1');"
                                                  "return !!i && i.complete && i.naturalWidth > 0;})()")
                                       .arg(QLatin1String(id)))
            .toBool();
    }
};

} // namespace

TEST_F(AssetRoad, ImportPickEmbedSaveDeleteSourcesAndReopen)
{
    // The page's image has an empty src and the project lists no assets, so each asset counted
    // below comes from the import or the folder.
    const QString project = writeProject(file(QStringLiteral("Site.zund")), QStringLiteral("<img id=\"hero\" src=\"\">"), {});
    const QString a = writePicture(file(QStringLiteral("pics/a.png")), Qt::red);
    const QString b = writePicture(file(QStringLiteral("pics/b.png")), Qt::green);
    writePicture(file(QStringLiteral("Holiday/c.png")), Qt::blue);
    writePicture(file(QStringLiteral("Holiday/more/d.png")), Qt::yellow);
    {
        mainAppWindow window;
        ASSERT_TRUE(showAndOpen(window, project));
        AssetWindows *assets = AssetWindows::of(window);
        ASSERT_NE(assets, nullptr);
        WebCanvasView &canvas = *window.WKwebCanvas();

        // Files from the import panel, a folder dropped in: a group of its own.
        panels->answers = {{a, b}};
        // One panel answer carries two files, so a single import adds both.
        assets->importAssets();
        ASSERT_TRUE(assets->assetManagerWindow() && assets->assetManagerWindow()->isVisible());
        AssetManagerModel &manager = assets->assets().manager();
        manager.filterAssetGroup(kAllAssetGroup);
        manager.addNewAssets({file(QStringLiteral("Holiday"))});
        // Held as a reference, so the checks after embedding see the changed arrays without
        // fetching the state again.
        const ProjectState &live = window.projectTabs().live().state;
        // Two files from the panel plus c.png and the nested more/d.png make 4. The nested folder
        // gets no group of its own: beside the entry at index 0 there is only Holiday.
        EXPECT_EQ(assetCount(live.projectAssetArray), 4);
        ASSERT_EQ(assetCount(live.assetGroupArray), 2);
        EXPECT_EQ(groupName(live.assetGroupArray.at(1)), QStringLiteral("Holiday"));

        // Select the picture on the page, then click the asset in the grid.
        canvas.executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('hero'));"));
        // The selection travels from the page to the document asynchronously. Clicking the asset
        // before it arrives would leave the grid without a selected picture to change.
        ASSERT_TRUE(waitUntil([&] {
            const auto *p = window.document().project(window.document().activeOpenProjectID());
            return p && p->selection.value(QStringLiteral("type")).toString() == QLatin1String("Image");
        }));
        const int row = gridRow(manager, a);
        ASSERT_GE(row, 0);
        appAssetCollectionView *grid = assets->assetManager().assetGrid();
        // visualRect of an item outside the visible part gives a point outside the viewport, so
        // the item is scrolled into view before the click.
        grid->scrollTo(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
        ASSERT_TRUE(waitUntil([&] { return src(canvas, "hero") == a; })) << src(canvas, "hero").toStdString();
        EXPECT_FALSE(window.document().changesSaved());
        ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
        EXPECT_TRUE(readBack(project).zundData.contains(a));

        // Embed everything: the page shows working copies, the file keeps the sources.
        prompter.questionAnswers = {true, false};
        assets->assets().assets().bulkEmbedAssets();
        EXPECT_EQ(assetCount(live.projectEmbeddedAssetArray), 4);
        ASSERT_TRUE(waitUntil([&] { return src(canvas, "hero").contains(QStringLiteral("embedded-zunds-assets")); }));
        ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
        const ProjectState saved = readBack(project);
        EXPECT_TRUE(saved.zundData.contains(a));
        EXPECT_FALSE(saved.zundData.contains(QStringLiteral("embedded-zunds-assets")));
        EXPECT_EQ(assetCount(saved.projectEmbeddedAssetArray), 4);
    }
    // The first window was destroyed at the end of the block above. With both folders gone, a
    // picture shown from here on cannot come from its source file.
    QDir(file(QStringLiteral("pics"))).removeRecursively();
    QDir(file(QStringLiteral("Holiday"))).removeRecursively();

    mainAppWindow again;
    again.document().setPrompter(&prompter);
    again.show();
    ASSERT_TRUE(openAndWait(again, project));
    WebCanvasView &canvas = *again.WKwebCanvas();
    // The saved file was shown above to hold only source paths, so a working path on the page
    // means that opening the project put it there.
    ASSERT_TRUE(waitUntil([&] { return src(canvas, "hero").contains(QStringLiteral("embedded-zunds-assets")); }))
        << src(canvas, "hero").toStdString();
    EXPECT_TRUE(waitUntil([&] { return pictureShows(canvas, "hero"); }));
    // All four source files are gone, yet none is listed: an asset with embedded data does not
    // count as missing.
    EXPECT_TRUE(AssetWindows::of(again)->assets().assets().missingAssets().isEmpty());

    // Pointing the page at the working copies is part of opening: nothing
    // to save and nothing to undo. A real edit still counts.
    const UndoHistory *history = canvasActions(again.document()).undo->windowWillReturnUndoManager();
    EXPECT_TRUE(again.document().changesSaved());
    EXPECT_FALSE(again.windowTitle().contains(QLatin1String("Edited"))) << again.windowTitle().toStdString();
    // The history may be null, which counts as nothing to undo. The message is built only when the
    // check fails, and that needs a non-null history.
    EXPECT_FALSE(history && history->canUndo()) << history->undoActionName().toStdString();
    canvas.executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('hero'));"));
    ASSERT_TRUE(waitUntil([&] {
        const auto *p = again.document().project(again.document().activeOpenProjectID());
        return p && p->selection.value(QStringLiteral("type")).toString() == QLatin1String("Image");
    }));
    // Qt matches window shortcuts only in the active window, so the window is activated and the
    // canvas focused before the key is sent. Ctrl+Backspace with the picture selected is the real
    // edit.
    QApplication::setActiveWindow(&again);
    canvas.setFocus();
    QTest::keyClick(&again, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return again.windowTitle().contains(QLatin1String("Edited")); }));
    // Fetched again because the earlier pointer may have been null before the first edit.
    history = canvasActions(again.document()).undo->windowWillReturnUndoManager();
    EXPECT_TRUE(waitUntil([&] { return history && history->canUndo(); }));
}

// All three records point at paths that do not exist. moved.png lies beside Site.zund and is found
// by its name during opening. The two gone files lie in the subfolder found and are not, so 3
// broken records leave 2 missing.
TEST_F(AssetRoad, MovedAndGoneFilesAreRepairedAndARenameIsFollowed)
{
    const QString moved = writePicture(file(QStringLiteral("moved.png")), Qt::red);
    const QString one = writePicture(file(QStringLiteral("found/gone1.png")), Qt::green);
    const QString two = writePicture(file(QStringLiteral("found/gone2.png")), Qt::blue);
    const QString markup = QStringLiteral("<img id=\"m\" src=\"/nowhere/old/moved.png\">"
                                          "<img id=\"g1\" src=\"/nowhere/x/gone1.png\">"
                                          "<img id=\"g2\" src=\"/nowhere/x/gone2.png\">");
    const QString project = writeProject(file(QStringLiteral("Site.zund")), markup,
                                         {QStringLiteral("/nowhere/old/moved.png"), QStringLiteral("/nowhere/x/gone1.png"),
                                          QStringLiteral("/nowhere/x/gone2.png")});
    mainAppWindow window;
    ASSERT_TRUE(showAndOpen(window, project));
    WebCanvasView &canvas = *window.WKwebCanvas();
    AssetWindows *assets = AssetWindows::of(window);
    ASSERT_TRUE(waitUntil([&] { return src(canvas, "m") == moved; })) << src(canvas, "m").toStdString();
    // Found again while opening: not an edit.
    EXPECT_TRUE(window.document().changesSaved());
    ASSERT_EQ(assets->assets().assets().missingAssets().size(), 2);
    ASSERT_TRUE(assets->missingWindow() && assets->missingWindow()->isVisible());

    // Reconnecting one offers its neighbour in the same folder.
    panels->answers = {{one}};
    prompter.questionAnswers = {true};
    // Row 0 has to be gone1.png, since the panel answers with that file. The queued yes then
    // accepts gone2.png from the same folder, so one panel and one question empty a list of two.
    assets->missingWindow()->openAssetFileBrowser(0);
    EXPECT_TRUE(assets->assets().assets().missingAssets().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return src(canvas, "g1") == one && src(canvas, "g2") == two; }));
    // The window hides by itself once nothing is missing; this may happen after the call has
    // returned, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return !assets->missingWindow()->isVisible(); }));
    const ProjectState &live = window.projectTabs().live().state;
    EXPECT_GE(indexOfAssetPath(live.projectAssetArray, one), 0);
    EXPECT_GE(indexOfAssetPath(live.projectAssetArray, two), 0);

    // A linked file renamed on disk: the record and the page follow it.
    const QString renamed = file(QStringLiteral("renamed.png"));
    ASSERT_TRUE(QFile::rename(moved, renamed));
    // The check is asked for directly, so the test does not depend on when the watcher would
    // notice the rename by itself.
    ProjectFiles::of(window.document()).fileWatcher()->checkForUpdates();
    EXPECT_TRUE(waitUntil([&] { return src(canvas, "m") == renamed; })) << src(canvas, "m").toStdString();
    EXPECT_GE(indexOfAssetPath(live.projectAssetArray, renamed), 0);
    // A negative index means the path is not listed. Together with the line before, this shows
    // that the old record was changed and not kept beside a new one.
    EXPECT_LT(indexOfAssetPath(live.projectAssetArray, moved), 0);
}

// The missing-asset window belongs to the project it lists: it hides while
// another project's tab is active and comes back with its own.
TEST_F(AssetRoad, TheMissingAssetWindowFollowsItsProjectsTab)
{
    const QString project = writeProject(file(QStringLiteral("Gone.zund")),
                                         QStringLiteral("<img id=\"g\" src=\"/nowhere/gone.png\">"),
                                         {QStringLiteral("/nowhere/gone.png")});
    mainAppWindow window;
    ASSERT_TRUE(showAndOpen(window, project));
    AssetWindows *assets = AssetWindows::of(window);
    const QString gone = window.document().activeOpenProjectID();
    ASSERT_TRUE(waitUntil([&] { return assets->missingWindow() && assets->missingWindow()->isVisible(); }));

    bool shown = false;
    // Connected before the new project is created, so a signal sent during that call is not lost.
    // A signal for the first project sets the flag to false, so the wait ends only on the other
    // project's content.
    QObject::connect(&window.document(), &ZundsDocument::projectContentShown, &window,
                     [&](const QString &id) { shown = id != gone; });
    ProjectFiles::of(window.document()).createNewZundsProject();
    ASSERT_TRUE(waitUntil([&] { return shown; }, 30000));
    ASSERT_NE(window.document().activeOpenProjectID(), gone);
    // Checked without waiting: the window must already be hidden by the time the new project's
    // content is shown.
    EXPECT_FALSE(assets->missingWindow()->isVisible());

    window.projectTabs().selectProjectWithID(gone);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == gone; }));
    EXPECT_TRUE(waitUntil([&] { return assets->missingWindow()->isVisible(); }));
    // Going to another tab and back neither loses the missing asset nor lists it twice.
    EXPECT_EQ(assets->assets().assets().missingAssets().size(), 1);
}

// Assets > Delete Unused Assets in a project whose every asset is in use
// does nothing: no window, no alert.
TEST_F(AssetRoad, TheUnusedScanOfAProjectUsingEveryAssetOpensNothing)
{
    const QString used = writePicture(file(QStringLiteral("used.png")), Qt::red);
    const QString project = writeProject(file(QStringLiteral("Site.zund")),
                                         QStringLiteral("<img id=\"u\" src=\"%1\">").arg(used), {used});
    mainAppWindow window;
    ASSERT_TRUE(showAndOpen(window, project));
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    QAction *scan = menu->actionForCommand(QStringLiteral("deleteUnusedAssets"));
    ASSERT_NE(scan, nullptr);
    ASSERT_TRUE(scan->isEnabled());
    // Taken after opening, so alerts raised by opening are not counted. An equal size at the end
    // means the scan itself raised none.
    const qsizetype shownBefore = prompter.shown.size();
    // The picture is used only in the page's markup, so the canvas is asked
    // and answers with no unused asset.
    QSignalSpy answered(&AssetWindows::of(window)->assets().assets(), &AssetDocument::unusedAssetsFound);
    // The spy is already listening, so an answer emitted during the trigger call is counted as
    // well.
    scan->trigger();
    ASSERT_TRUE(waitUntil([&] { return answered.count() == 1; }));
    EXPECT_TRUE(answered.first().first().toStringList().isEmpty());
    // Runs events that the answer may have queued; otherwise a window about to open would escape
    // the check below.
    QCoreApplication::processEvents();
    AssetWindows *assets = AssetWindows::of(window);
    // The window may never have been created, or may exist but be hidden; both count as nothing
    // opened.
    EXPECT_TRUE(!assets->unusedWindow() || !assets->unusedWindow()->isVisible());
    EXPECT_EQ(prompter.shown.size(), shownBefore);
}

// Both pictures exist on disk, but the markup uses only used.png, so the scan must list the other
// one alone. It then tries the deletion twice, first refused and then accepted, on the same open
// window.
TEST_F(AssetRoad, TheUnusedScanListsOnlyUnusedAssetsAndDeletingAsksFirst)
{
    const QString used = writePicture(file(QStringLiteral("used.png")), Qt::red);
    const QString unused = writePicture(file(QStringLiteral("unused.png")), Qt::green);
    const QString project = writeProject(file(QStringLiteral("Site.zund")),
                                         QStringLiteral("<img id=\"u\" src=\"%1\">").arg(used), {used, unused});
    mainAppWindow window;
    ASSERT_TRUE(showAndOpen(window, project));
    AssetWindows *assets = AssetWindows::of(window);
    assets->getUnusedAssets();
    ASSERT_TRUE(waitUntil([&] { return assets->unusedWindow() && assets->unusedWindow()->isVisible(); }));
    EXPECT_EQ(assets->unusedWindow()->unusedAssetArray(), QStringList{unused});

    prompter.questionAnswers = {false};
    // Nothing is selected by hand, so the window must list its assets already selected for the
    // accepted call to remove one. The return value tells whether the deletion went ahead: false
    // after a refusal, with both records kept.
    EXPECT_FALSE(assets->unusedWindow()->deleteSelectedAssets());
    const ProjectState &live = window.projectTabs().live().state;
    EXPECT_EQ(assetCount(live.projectAssetArray), 2);
    prompter.questionAnswers = {true};
    EXPECT_TRUE(assets->unusedWindow()->deleteSelectedAssets());
    EXPECT_EQ(assetPaths(live.projectAssetArray), QStringList{used});
    EXPECT_TRUE(QFileInfo::exists(unused)); // the user's file stays
}

// Deleting an asset in the manager also drops the section background rules
// that showed it, from the live zone (full paths) and the stored zone (file
// names); web images and the program's own "img/" files stay. What an old
// file left as "(null)}" is gone when it opens.
TEST_F(AssetRoad, DeletingAnAssetDropsTheSectionBackgroundsThatShowedIt)
{
    // The space in this name matters: the path is written to the live zone in the form
    // replaceNoneASCIIChars gives it, while the stored zone keeps the plain name.
    const QString kept = writePicture(file(QStringLiteral("kept sky.png")), Qt::red);
    const QString gone = writePicture(file(QStringLiteral("gone.png")), Qt::green);
    ProjectState state;
    prepareNewProjectAssets(state);
    state.pageData = {pageObj::create()};
    // Each new ID is made from the array as it stands, so a record must be appended before the
    // next ID is requested.
    for (const QString &asset : {kept, gone})
        state.projectAssetArray.append(makeAssetRecord(asset, {}, {}, newAssetID(state.projectAssetArray)));
    CanvasSaveParts parts = canvasPartsFromState(state);
    parts.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\"></div></div>");
    parts.mobAutoLayout = QStringLiteral("false");
    // The project is built by hand to hold a rule of each kind, with the "(null)}" remnant at the
    // end. One arg call fills both paths in a single pass, so a percent sign inside an inserted
    // path is not read as a place marker.
    parts.customBackgroundStylesLive =
        QStringLiteral(".bg-kept{background-image:url(\"%1\")}.bg-gone{background-image:url(\"%2\")}"
                       ".bg-web{background-image:url(\"https://example.test/w.png\")}(null)}")
            .arg(replaceNoneASCIIChars(kept), gone);
    parts.customBackgroundStyles = QStringLiteral(
        ".bg-kept{background-image:url(\"kept sky.png\")}.bg-gone{background-image:url(\"gone.png\")}"
        ".bg-core{background-image:url(\"img/core.png\")}");
    const QString project = file(QStringLiteral("Site.zund"));
    {
        // The inner scope closes the file, which flushes it, before the window opens the same
        // path.
        QFile out(project);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(writeProjectArchive(state, parts));
    }
    mainAppWindow window;
    ASSERT_TRUE(showAndOpen(window, project));
    WebCanvasView &canvas = *window.WKwebCanvas();
    // Reads the element's text from the page on every call, so the polls below see the current
    // rules and not an earlier copy.
    auto zone = [&](const char *id) {
        return evaluateNow(canvas, QStringLiteral("document.getElementById('%1').textContent").arg(QLatin1String(id)))
            .toString();
    };
    // An empty zone would also pass the "(null)" check, so the test first waits for a rule that
    // must be there.
    ASSERT_TRUE(waitUntil([&] { return zone("custom-backgrounds-live").contains(QLatin1String(".bg-web")); }));
    EXPECT_FALSE(zone("custom-backgrounds-live").contains(QLatin1String("(null)")));

    AssetWindows *assets = AssetWindows::of(window);
    // The manager has to be on screen before the grid and its button can take clicks.
    assets->activateAssetManager();
    AssetManagerModel &manager = assets->assets().manager();
    const int row = gridRow(manager, gone);
    ASSERT_GE(row, 0);
    appAssetCollectionView *grid = assets->assetManager().assetGrid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
    QPushButton *remove = nullptr;
    // Buttons with this text may exist on hidden panes too, so only a visible one is accepted. If
    // several are visible, the last one found is used.
    for (QPushButton *button : assets->assetManagerWindow()->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Delete") && button->isVisible())
            remove = button;
    ASSERT_NE(remove, nullptr);
    prompter.questionAnswers = {true};
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(assetPaths(window.projectTabs().live().state.projectAssetArray), QStringList{kept});

    // A wholly emptied zone would end this wait as well. The text is therefore read once
    // afterwards and searched for the rules that have to survive. The stored zone is checked in
    // the same way.
    ASSERT_TRUE(waitUntil([&] { return !zone("custom-backgrounds-live").contains(QLatin1String(".bg-gone")); }));
    const QString live = zone("custom-backgrounds-live");
    EXPECT_TRUE(live.contains(QLatin1String(".bg-kept{"))) << live.toStdString();
    EXPECT_TRUE(live.contains(QLatin1String(".bg-web{"))) << live.toStdString();
    ASSERT_TRUE(waitUntil([&] { return !zone("custom-backgrounds").contains(QLatin1String(".bg-gone")); }));
    const QString stored = zone("custom-backgrounds");
    EXPECT_TRUE(stored.contains(QLatin1String(".bg-kept{"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QLatin1String(".bg-core{"))) << stored.toStdString();

    ASSERT_FALSE(window.document().changesSaved());
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    const ProjectState saved = readBack(project);
    // The saved file is checked as well as the page. The stored zone is searched for the bare file
    // name, the live zone for the full path, matching the form each one uses.
    EXPECT_FALSE(saved.customBackgroundStyles.contains(QLatin1String("gone.png")));
    EXPECT_TRUE(saved.customBackgroundStyles.contains(QLatin1String("kept sky.png")));
    EXPECT_FALSE(saved.customBackgroundStylesLive.contains(gone));
}

// The test writes no file for the second asset, a.png.copy.png, so the project opens with one
// asset that exists and one that does not. The commands must be enabled and work with that mix.
TEST_F(AssetRoad, TheMenuCommandsReachTheAssetWindowsAndOperations)
{
    const QString a = writePicture(file(QStringLiteral("a.png")), Qt::red);
    const QString project = writeProject(file(QStringLiteral("Site.zund")), QStringLiteral("<img id=\"x\" src=\"%1\">").arg(a),
                                         {a, a + QStringLiteral(".copy.png")});
    mainAppWindow window;
    ASSERT_TRUE(showAndOpen(window, project));
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    auto action = [&](const char *command) { return menu->actionForCommand(QLatin1String(command)); };
    for (const char *command : {"openAssetManager", "importAssets", "embedAllAssets", "deleteUnusedAssets",
                                "clearAllProjectAssets", "clearAllDuplicateEmbeddedAssets"}) {
        // ASSERT ends the test on an unknown command, so the next line never asks a null action.
        // The command's name is added because all passes of the loop fail at the same line.
        ASSERT_NE(action(command), nullptr) << command;
        EXPECT_TRUE(action(command)->isEnabled()) << command;
    }
    EXPECT_EQ(action("openAssetManager")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2));
    action("openAssetManager")->trigger();
    AssetWindows *assets = AssetWindows::of(window);
    ASSERT_TRUE(assets->assetManagerWindow() && assets->assetManagerWindow()->isVisible());

    // It opens wide enough for its edit pane beside the toolbar: a clicked
    // tile's name field and edit button show whole, with no sideways scrolling.
    newAssetManager &manager = assets->assetManager();
    manager.model().filterAssetGroup(kAllAssetGroup);
    appAssetCollectionView *grid = manager.assetGrid();
    // Clicking a tile is what brings up the edit controls, so the checks on the pane come after it
    // and wait for the button.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    auto *pane = qobject_cast<QScrollArea *>(manager.editSidebar());
    ASSERT_NE(pane, nullptr);
    auto *edit = pane->findChild<QPushButton *>(QStringLiteral("assetActionBtn"));
    auto *name = pane->findChild<QLineEdit *>(QStringLiteral("nameField"));
    ASSERT_TRUE(edit && name);
    ASSERT_TRUE(waitUntil([&] { return edit->isVisible(); }));
    // The layout may settle only after the button appears, so the scroll bar is given time to go
    // away.
    EXPECT_TRUE(waitUntil([&] { return !pane->horizontalScrollBar()->isVisible(); }));
    // The casts give the list one element type. mapTo moves each control's corner into viewport
    // coordinates, and the whole rectangle must lie inside. In a viewport 240 wide, a control 200
    // wide starting at x 50 would end at 250 and fail.
    for (QWidget *control : {static_cast<QWidget *>(edit), static_cast<QWidget *>(name)})
        EXPECT_TRUE(pane->viewport()->rect().contains(QRect(control->mapTo(pane->viewport(), QPoint(0, 0)), control->size())))
            << control->objectName().toStdString();
    EXPECT_GE(pane->width(), 240) << "the edit pane's own minimum";
    // A narrower frame (restored from an earlier run, or dragged) keeps that width.
    QWidget *frame = assets->assetManagerWindow();
    frame->resize(600, frame->height());
    // The frame must refuse the 600 it was asked for if its opening width is larger, but it need
    // not exceed the screen. With an opening width of 1000 on a screen 800 wide, 800 is enough.
    EXPECT_GE(frame->width(), std::min(manager.openingWidth(), frame->screen()->availableGeometry().width()));

    // Embed All asks first; declining changes nothing.
    prompter.questionAnswers = {false};
    action("embedAllAssets")->trigger();
    const ProjectState &live = window.projectTabs().live().state;
    EXPECT_EQ(assetCount(live.projectEmbeddedAssetArray), 0);
    // Clear All Duplicate Embedded Assets says there are none.
    const int shown = int(prompter.shown.size());
    // Nothing has been embedded, since the command before was refused, so there can be no
    // duplicates. The alert saying so is detected by the growing list of shown alerts.
    action("clearAllDuplicateEmbeddedAssets")->trigger();
    EXPECT_GT(prompter.shown.size(), shown);
    // Purge ▸ Clear All Project Assets asks, then removes them.
    prompter.questionAnswers = {true};
    action("clearAllProjectAssets")->trigger();
    // Both records go, including the one without a file, and the removal counts as an unsaved
    // change.
    EXPECT_EQ(assetCount(live.projectAssetArray), 0);
    EXPECT_FALSE(window.document().changesSaved());
}

// Both projects are written with the fourth argument true, and importing then embeds without a
// separate command, as the count of 2 shows. The pictures differ in colour and size, so their
// bytes can be told apart when the two projects are compared.
TEST_F(AssetRoad, CopyInOneProjectPasteInAnotherKeepsTheEmbeddedBytes)
{
    const QString first = writeProject(file(QStringLiteral("A.zund")), QString(), {}, true);
    const QString second = writeProject(file(QStringLiteral("B.zund")), QString(), {}, true);
    const QString red = writePicture(file(QStringLiteral("pics/red.png")), Qt::red, QSize(9, 5));
    const QString blue = writePicture(file(QStringLiteral("pics/blue.png")), Qt::blue, QSize(4, 7));
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, first));
    AssetWindows *assets = AssetWindows::of(window);
    panels->answers = {{red, blue}};
    assets->importAssets();
    const ProjectState &stateA = window.projectTabs().live().state;
    ASSERT_EQ(assetCount(stateA.projectEmbeddedAssetArray), 2);
    // The bytes are copied out while the first project is active, because the live state belongs
    // to the second project once that is opened.
    QByteArrayList bytesA;
    for (int i = 0; i < 2; ++i)
        bytesA << stateA.projectEmbeddedAssetArray.at(i).deref().value(QStringLiteral("data")).toData();
    appAssetCollectionView *grid = assets->assetManager().assetGrid();
    assets->assetManager().model().filterAssetGroup(kAllAssetGroup);
    // The rows are selected in the view and the same indexes in the model, so both agree on what
    // Ctrl+C is to copy.
    grid->selectRows({0, 1});
    assets->assetManager().model().setSelection({0, 1});
    QWidget *managerWindow = grid->window();
    QApplication::setActiveWindow(managerWindow);
    grid->setFocus();
    // Without focus on the grid the key could reach another widget, and the paste would later fail
    // for a reason that is hard to see.
    ASSERT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Removed after copying and before pasting, so the pasted bytes cannot be read from the
    // original pictures.
    QDir(file(QStringLiteral("pics"))).removeRecursively();

    // Pasting back where they came from changes nothing.
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    // The count stays at 2 and does not become 4: assets that the project already has are not
    // added again.
    EXPECT_EQ(assetCount(stateA.projectAssetArray), 2);

    const QString idA = window.document().activeOpenProjectID();
    ASSERT_TRUE(openAndWait(window, second));
    ASSERT_NE(window.document().activeOpenProjectID(), idA);
    const ProjectState &stateB = window.projectTabs().live().state;
    ASSERT_EQ(assetCount(stateB.projectAssetArray), 0);
    // Opening the second project can move activation and focus to the main window, so both are
    // given back to the manager before pasting.
    QApplication::setActiveWindow(managerWindow);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(assetCount(stateB.projectEmbeddedAssetArray), 2);
    QByteArrayList bytesB;
    for (int i = 0; i < 2; ++i)
        bytesB << stateB.projectEmbeddedAssetArray.at(i).deref().value(QStringLiteral("data")).toData();
    // Sorted on both sides, so the comparison covers the contents and not the order in which the
    // paste added the records.
    std::sort(bytesA.begin(), bytesA.end());
    std::sort(bytesB.begin(), bytesB.end());
    EXPECT_EQ(bytesB, bytesA);
    EXPECT_FALSE(window.document().changesSaved());
}

TEST_F(AssetRoad, AVideoDroppedOnTheVideoViewBecomesAnAssetAndThePagesVideo)
{
    const QString project = writeProject(file(QStringLiteral("V.zund")), QStringLiteral("<video id=\"clip\"></video>"), {});
    const QString video = file(QStringLiteral("media/intro.mp4"));
    QDir().mkpath(file(QStringLiteral("media")));
    QFile out(video);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // These bytes are not a playable video. That is enough, because the checks look at the asset's
    // path and the element's attributes and never at playback.
    out.write(QByteArray(2048, 'v'));
    // Closed by hand because the object lives until the end of the test; the data must be on disk
    // before the drop.
    out.close();
    mainAppWindow window;
    ASSERT_TRUE(showAndOpen(window, project));
    WebCanvasView &canvas = *window.WKwebCanvas();
    canvas.executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('clip'));"));
    ASSERT_TRUE(waitUntil([&] {
        const auto *p = window.document().project(window.document().activeOpenProjectID());
        return p && !p->selection.value(QStringLiteral("type")).toString().isEmpty();
    }));

    // The inspector's video preview of the selected video element.
    auto *view = window.findChild<videoPlayerWebView *>(QStringLiteral("vidSnippetWebView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->vidType(), QStringLiteral("7"));
    view->ensureLoaded();
    // The web view takes input through a child widget that it names as its focus proxy. The events
    // below are sent to that child, so the page must be loaded and the proxy must exist first.
    ASSERT_TRUE(waitUntil([&] { return view->pageLoaded() && view->focusProxy(); }));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(video)});
    QWidget *target = view->focusProxy();
    // In a real drag, Qt delivers a drop only where the enter event was accepted. sendEvent skips
    // that rule, so the acceptance is asserted by hand. The mime data stays owned by the test and
    // outlives both events.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    ASSERT_TRUE(drop.isAccepted());

    const ProjectState &live = window.projectTabs().live().state;
    // The record holds the resolved path. Where the temporary directory is reached through a
    // symbolic link, the path as written above would not match it.
    EXPECT_GE(indexOfAssetPath(live.projectAssetArray, QFileInfo(video).canonicalFilePath()), 0);
    // Only the end of the src is compared, so the check does not depend on how the folder part is
    // written.
    ASSERT_TRUE(waitUntil([&] { return src(canvas, "clip").endsWith(QStringLiteral("intro.mp4")); }))
        << src(canvas, "clip").toStdString();
    EXPECT_EQ(evaluateNow(canvas, QStringLiteral("$('#clip').attr('data-video-type') || ''")).toString(), QStringLiteral("2"));
}
