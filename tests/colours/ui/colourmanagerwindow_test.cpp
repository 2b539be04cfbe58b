// The colour manager in the real document window, on the real editor page:
// opened from the Window menu, presets applied to the selected element, a
// recolour from the edit pane, the set table's menus and a deletion.
#include "controls/ui/appsplitview.h"
#include "platform/preferences.h"
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/canvasactions.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/wirecolourmanager.h"
#include "app/ui/wirecolours.h"
#include "colours/colourdocument.h"
#include "colours/colourmanagermodel.h"
#include "colours/coloursets.h"
#include "colours/colourtext.h"
#include "colours/swatchcss.h"
#include "canvas/undo/canvasundo.h"
#include "canvas/undo/undohistory.h"
#include "colours/ui/colormanager.h"
#include "colours/ui/colorpickerwell.h"
#include "colours/ui/colourpanels.h"
#include "colours/ui/swatchtiles.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appsettableview.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

const char kSelected[] = "document.querySelector('#doc-root .active-page p')";

QString computedColour(ScriptView &view)
{
    return evaluateNow(view, QStringLiteral("getComputedStyle(%1).color").arg(QLatin1String(kSelected)))
        .toString();
}

// The canvas has taken in the project's swatches.
bool swatchesReady(ScriptView &canvas)
{
    return waitUntil(
        [&] {
            return evaluateNow(canvas,
                               QStringLiteral("document.documentElement.getAttribute('data-swatches-ready')"))
                       .toString() == QLatin1String("1");
        },
        30000);
}

QAction *actionTitled(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

TEST(ColourManagerWindow, OpensFromTheMenuAndEditsTheSelectedElementsColour)
{
    QTemporaryDir dir;
    const QString project =
        copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Manager.zund"));
    mainAppWindow window;
    ScriptedPrompter prompter;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    WebCanvasView &canvas = *window.WKwebCanvas();
    ASSERT_TRUE(swatchesReady(canvas));
    ProjectState *state = window.projectTabs().projectState(window.document().activeOpenProjectID());
    ASSERT_NE(state, nullptr);

    // Window > Colour Manager opens it on the project's swatches.
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    QAction *open = menu->actionForCommand(QStringLiteral("openColourManager"));
    ASSERT_TRUE(open && open->isEnabled());
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3));
    open->trigger();
    colorManager *manager = colourManagerView(window);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(waitUntil([&] { return colourManagerWindow(window)->isVisible(); }));
    ColourManagerModel &model = manager->model();
    ColourDocument *colours = documentColours(window);
    EXPECT_EQ(manager->gridModel()->rowCount(), state->swatchThumb.size());
    EXPECT_EQ(manager->setModel()->rowCount(), state->swatchColorSetArray.size());
    // The same item closes the shown window and opens it again.
    open->trigger();
    EXPECT_FALSE(colourManagerWindow(window)->isVisible());
    open->trigger();
    ASSERT_TRUE(waitUntil([&] { return colourManagerWindow(window)->isVisible(); }));

    // A preset from the add menu becomes a swatch and colours the selection.
    evaluateNow(canvas, QStringLiteral("Zunds.selection.select(%1); 1").arg(QLatin1String(kSelected)));
    QAction *blue = actionTitled(manager->addSwatchColorMenu(), QStringLiteral("Blue"));
    ASSERT_NE(blue, nullptr);
    blue->trigger();
    const QString id = state->swatchThumb.last()->swatchID();
    EXPECT_EQ(state->swatchThumb.last()->hexValue(), QStringLiteral("#0070e3"));
    EXPECT_TRUE(waitUntil([&] { return computedColour(canvas) == QLatin1String("rgb(0, 112, 227)"); }));
    // The canvas reports the element's swatch back: its tile is the selection.
    EXPECT_TRUE(waitUntil([&] { return model.selection() == QList<int>{model.gridIndexOf(id)}; }));
    EXPECT_EQ(manager->grid()->selectedRows(), QList<int>{model.gridIndexOf(id)});
    // The window has taken in the element as it now is (its swatch class
    // included) before the timed steps below.
    ASSERT_TRUE(waitUntil([&] {
        const ZundsDocument::OpenProject *p = window.document().project(window.document().activeOpenProjectID());
        return p && p->selection.value(QStringLiteral("classes")).toString().contains(QStringLiteral("tc-") + id);
    }));

    // The edit pane's hex field recolours the swatch; the element follows, and
    // the page's swatch CSS keeps one entry for it.
    if (!manager->isEditSidebarOpen())
        manager->processToggleEditSidebar();
    manager->setTab(0);
    // Before the page's texts are rewritten, the live rules with the live
    // colours of the canvas put in match the new rule text; read, the texts
    // are what a full push writes, and no live colour is left behind. The
    // texts follow a pause in the steps, so the state between is read in the
    // page as the step lands, and the test waits for that report.
    const SwatchCSSList &list = colours->activeSwatchCSSList();
    const auto entryOf = [&] {
        return std::find_if(list.cbegin(), list.cend(), [&](const SwatchCSSEntry &e) { return e.id == id; });
    };
    ASSERT_NE(entryOf(), list.cend());
    const QString newRule = swatchCSSEntry(id, QStringLiteral("#22AA22")).rule;
    const QString liveCheck =
        QStringLiteral(
            "(function(){var s=new CSSStyleSheet();s.replaceSync(%1);"
            "var host=getComputedStyle(document.getElementById('app-cvs'));"
            "var live=document.getElementById('sw-style').sheet.cssRules;"
            "for(var i=0;i<live.length;i++){if(live[i].selectorText==='.bgc-%2'){var text='';"
            "for(var k=0;k<8;k++)text+=live[i+k].cssText.replace("
            "/var\\((--zunds-live-[a-z]+-[-0-9]+),[^()]*(\\([^()]*\\))?[^()]*\\)/g,"
            "function(m,name){return host.getPropertyValue(name).trim();});"
            "var want='';for(var k=0;k<8;k++)want+=s.cssRules[k].cssText;"
            "var r=new CSSStyleSheet();r.replaceSync(text);var w=new CSSStyleSheet();w.replaceSync(want);var out=[];"
            "for(var k=0;k<8;k++)out.push(r.cssRules[k].cssText===w.cssRules[k].cssText);return out.join();}}"
            "return 'none';})()")
            .arg(jsLiteral(newRule), id);
    const QString liveLeft =
        QStringLiteral("/--(zunds-live|swatch-var)/.test(document.getElementById('app-cvs').getAttribute('style')||'')");
    evaluateNow(canvas, QStringLiteral("(function(){var step=window.updateSwatchCSSEntry;"
                                       "window.updateSwatchCSSEntry=function(){"
                                       "step.apply(this,arguments);window.updateSwatchCSSEntry=step;"
                                       "window.__afterStep=[Zunds.swatches.textPending(),%1,%2,%3].join('|');};"
                                       "return 1;})()")
                            .arg(liveCheck, liveLeft, QStringLiteral("getComputedStyle(%1).color").arg(QLatin1String(kSelected))));
    manager->rgbaColourControlsVC()->hexEdited(QStringLiteral("#22AA22"));
    EXPECT_EQ(state->swatchThumb.last()->hexValue(), QStringLiteral("#22AA22"));
    ASSERT_EQ(entryOf()->rule, newRule);
    QString afterStep;
    ASSERT_TRUE(waitUntil([&] {
        afterStep = evaluateNow(canvas, QStringLiteral("window.__afterStep || ''")).toString();
        return !afterStep.isEmpty();
    }));
    EXPECT_EQ(afterStep, QStringLiteral("true|true,true,true,true,true,true,true,true|true|rgb(34, 170, 34)"));
    QString rules, vars;
    for (const SwatchCSSEntry &e : list) {
        rules += e.rule;
        vars += e.var;
    }
    EXPECT_EQ(evaluateNow(canvas, QStringLiteral("$('#sw-style').html()")).toString(), rules);
    EXPECT_FALSE(evaluateNow(canvas, QStringLiteral("Zunds.swatches.textPending()")).toBool());
    EXPECT_EQ(
        evaluateNow(canvas, QStringLiteral("document.getElementById('swatch-vars').textContent")).toString(),
        QStringLiteral(":root{") + vars + QLatin1Char('}'));
    EXPECT_FALSE(evaluateNow(canvas, liveLeft).toBool());
    EXPECT_TRUE(waitUntil([&] { return computedColour(canvas) == QLatin1String("rgb(34, 170, 34)"); }));

    // A double click on a tile opens the edit pane; with Control held it does not.
    manager->processToggleEditSidebar();
    ASSERT_FALSE(manager->isEditSidebarOpen());
    QWidget *tiles = manager->grid()->viewport();
    const QPoint tile = manager->grid()->visualRect(manager->gridModel()->index(model.gridIndexOf(id))).center();
    QTest::mouseDClick(tiles, Qt::LeftButton, Qt::ControlModifier, tile);
    EXPECT_FALSE(manager->isEditSidebarOpen());
    QTest::mouseDClick(tiles, Qt::LeftButton, Qt::NoModifier, tile);
    EXPECT_TRUE(manager->isEditSidebarOpen());
    EXPECT_EQ(model.selection(), QList<int>{model.gridIndexOf(id)});
    // A tile's menu, clicked: Duplicate adds a copy, Copy Hex Value puts the hex on the clipboard.
    {
        const auto clickMenuItem = [&](const char *action, QPoint at = {}) {
            if (at.isNull())
                at = tile;
            QContextMenuEvent opened(QContextMenuEvent::Mouse, at, tiles->mapToGlobal(at));
            QApplication::sendEvent(tiles, &opened);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction *item = menu->findChild<QAction *>(QLatin1String(action));
            ASSERT_NE(item, nullptr) << action;
            // Every item shows its symbol but the hex copy.
            for (QAction *each : menu->actions())
                if (!each->isSeparator())
                    EXPECT_EQ(each->icon().isNull(), each->objectName() == QLatin1String("copyHexValue"))
                        << each->objectName().toStdString();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        };
        const int before = int(state->swatchThumb.size());
        clickMenuItem("duplicateColour");
        EXPECT_EQ(int(state->swatchThumb.size()), before + 1);
        clickMenuItem("copyHexValue");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), state->swatchThumb.at(model.gridIndexOf(id))->hexValue());
        // Add Dark Variant: the tile's colour 0.3 darker, named after it;
        // Delete on the variant's tile asks first and removes it.
        clickMenuItem("addDarkVariant");
        ASSERT_EQ(int(state->swatchThumb.size()), before + 2);
        const swatchObjectPtr base = state->swatchThumb.at(model.gridIndexOf(id));
        const swatchObjectPtr dark = state->swatchThumb.last();
        EXPECT_TRUE(dark->swatchName().contains(QStringLiteral("Dark"))) << qPrintable(dark->swatchName());
        EXPECT_NEAR(allToNSColor(dark->rgbaValue(), {}).brightness(),
                    std::max(0.0, allToNSColor(base->rgbaValue(), {}).brightness() - 0.3), 0.01);
        const QString darkID = dark->swatchID();
        const QPoint darkTile =
            manager->grid()->visualRect(manager->gridModel()->index(model.gridIndexOf(darkID))).center();
        prompter.questionAnswers = {true};
        clickMenuItem("deleteColor", darkTile);
        EXPECT_EQ(model.gridIndexOf(darkID), -1);
        EXPECT_EQ(int(state->swatchThumb.size()), before + 1);
        ASSERT_FALSE(prompter.shown.isEmpty());
        EXPECT_TRUE(prompter.shown.last().message.contains(dark->hexValue()))
            << qPrintable(prompter.shown.last().message);
    }
    // The manager's split view remembers it for the next start.
    EXPECT_TRUE(Preferences().boolValue(QStringLiteral("colorManagerRightSidebar")));
    EXPECT_GE(manager->splitView()->rightWidth(), int(manager->splitView()->config.rightMinWidth));

    // A tile dragged over another in selection mode is held there: the grid
    // takes that drop (a drag asks again only when the pointer moves), but
    // let go before the timed reorder it changes nothing; after it, the drop
    // is taken and the new order stands.
    {
        appAssetCollectionView *grid = manager->grid();
        const int from = model.gridIndexOf(id);
        const int to = from - 1;
        ASSERT_GT(to, 0);
        const QString beside = state->swatchThumb.at(to)->swatchID();
        grid->selectRows({from});
        model.gridSelected({from});
        std::unique_ptr<QMimeData> drag(manager->gridModel()->mimeData({manager->gridModel()->index(from)}));
        ASSERT_TRUE(drag);
        model.dragStarted({from});
        EXPECT_EQ(grid->validateDrop(drag.get(), to, QPoint()), Qt::MoveAction);
        EXPECT_FALSE(grid->acceptDrop(drag.get(), to));
        EXPECT_EQ(model.gridIndexOf(id), from);
        EXPECT_FALSE(model.manageMode());
        EXPECT_EQ(grid->validateDrop(drag.get(), to, QPoint()), Qt::MoveAction);
        model.checkForDragReorder(to);
        EXPECT_TRUE(model.manageMode());
        EXPECT_TRUE(grid->acceptDrop(drag.get(), to));
        EXPECT_EQ(state->swatchThumb.at(to)->swatchID(), id);
        EXPECT_EQ(state->swatchThumb.at(from)->swatchID(), beside);
        model.dragEnded();
        model.toggleManageMode(false);
    }

    // The set table: "All" offers only the export; other sets the rest too.
    std::unique_ptr<QMenu> allMenu(manager->menuForSetRow(0));
    ASSERT_TRUE(allMenu);
    QStringList titles;
    for (QAction *action : allMenu->actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Export Colour Palette")});
    model.processAddingNewSet(1, QStringLiteral("Brand"), true);
    std::unique_ptr<QMenu> setMenu(manager->menuForSetRow(1));
    ASSERT_TRUE(setMenu);
    EXPECT_NE(actionTitled(setMenu.get(), QStringLiteral("Rename")), nullptr);
    EXPECT_NE(actionTitled(setMenu.get(), QStringLiteral("Delete")), nullptr);
    // Each row shows its symbol, a grid for "All" and a folder for a set,
    // whatever icon theme the desktop has.
    const QIcon allSymbol = manager->setModel()->item(0)->icon();
    const QIcon setSymbol = manager->setModel()->item(1)->icon();
    ASSERT_FALSE(allSymbol.isNull());
    ASSERT_FALSE(setSymbol.isNull());
    EXPECT_NE(allSymbol.pixmap(16).toImage(), setSymbol.pixmap(16).toImage());

    // Deleting the swatch takes it off the element.
    model.setSelectedSetRow(0);
    prompter.questionAnswers = {true};
    model.deleteColourAtIndex(model.gridIndexOf(id));
    EXPECT_EQ(model.gridIndexOf(id), -1);
    EXPECT_TRUE(waitUntil([&] {
        return !evaluateNow(
                    canvas,
                    QStringLiteral("%1.classList.contains('tc-%2')").arg(QLatin1String(kSelected), id))
                    .toBool();
    }));
    window.document().setPrompter(nullptr);
}

} // namespace

// Tiles dragged inside the real manager: one held still over another moves
// there (manage mode comes on) and the project keeps the new order once it is
// let go; dropped on a set row it joins that set.
TEST(ColourManagerWindow, ADraggedTileMovesWhenHeldAndJoinsASetItIsDroppedOn)
{
    QTemporaryDir dir;
    const QString project = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Drags.zund"));
    mainAppWindow window;
    ScriptedPrompter prompter;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    ProjectState *state = window.projectTabs().projectState(window.document().activeOpenProjectID());
    ASSERT_NE(state, nullptr);
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    menu->actionForCommand(QStringLiteral("openColourManager"))->trigger();
    colorManager *manager = colourManagerView(window);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(waitUntil([&] { return colourManagerWindow(window)->isVisible(); }));
    ColourManagerModel &model = manager->model();
    model.filterColourSet(kColourSetAll);
    // Two more swatches from the add menu.
    for (const char *preset : {"Blue", "Red"}) {
        QAction *add = actionTitled(manager->addSwatchColorMenu(), QLatin1String(preset));
        ASSERT_NE(add, nullptr) << preset;
        add->trigger();
    }
    QStringList ids;
    for (const swatchObjectPtr &swatch : std::as_const(state->swatchThumb))
        if (swatch->swatchID() != kDefaultSwatchID)
            ids << swatch->swatchID();
    ASSERT_GE(ids.size(), 2);
    const QString moved = ids.at(0), target = ids.at(1);
    appAssetCollectionView *grid = manager->grid();
    const int from = model.gridIndexOf(moved), to = model.gridIndexOf(target);
    const auto tileAt = [&](int row) { return grid->visualRect(grid->model()->index(row, 0)).center(); };
    // In selection mode Control adds a tile and takes one away, but never the
    // last one; a plain click on one of several leaves it alone selected.
    ASSERT_FALSE(model.manageMode());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tileAt(from));
    ASSERT_TRUE(waitUntil([&] { return model.selection() == QList<int>{from}; }));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, tileAt(to));
    EXPECT_TRUE(waitUntil([&] { return model.selection() == QList<int>({std::min(from, to), std::max(from, to)}); }));
    EXPECT_EQ(grid->selectedRows().size(), 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, tileAt(to));
    EXPECT_TRUE(waitUntil([&] { return model.selection() == QList<int>{from}; }));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, tileAt(from));
    EXPECT_EQ(grid->selectedRows(), QList<int>{from});
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, tileAt(to));
    ASSERT_TRUE(waitUntil([&] { return model.selection().size() == 2; }));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tileAt(from));
    ASSERT_TRUE(waitUntil([&] { return model.selection() == QList<int>{from}; }));

    std::unique_ptr<QMimeData> drag(grid->dragData({from}));
    ASSERT_TRUE(drag);
    emit grid->dragStarted({from});
    manager->reorderTimer().hintDelayMs = 10;
    manager->reorderTimer().reorderDelayMs = 50;
    grid->validateDrop(drag.get(), to, grid->visualRect(grid->model()->index(to, 0)).center());
    ASSERT_TRUE(waitUntil([&] { return model.manageMode() && model.gridIndexOf(moved) == to; }, 10000));
    EXPECT_TRUE(grid->acceptDrop(drag.get(), to));
    emit grid->dragEnded();
    QStringList order;
    for (const swatchObjectPtr &swatch : std::as_const(state->swatchThumb))
        order << swatch->swatchID();
    EXPECT_EQ(order.indexOf(moved), order.indexOf(target) + 1) << qPrintable(order.join(','));

    // A new set's row: the dragged swatch joins it.
    model.addNewColorSet();
    model.filterColourSet(kColourSetAll);
    int setRow = -1;
    for (int row = 0; row < model.displayedSets().size(); ++row)
        if (colourSetID(model.displayedSets().at(row)) != kColourSetAll)
            setRow = row;
    ASSERT_GE(setRow, 0);
    const QString setID = colourSetID(model.displayedSets().at(setRow));
    std::unique_ptr<QMimeData> again(grid->dragData({model.gridIndexOf(moved)}));
    ASSERT_EQ(manager->setTable()->validateDrop(again.get(), setRow, false), Qt::CopyAction);
    EXPECT_TRUE(manager->setTable()->acceptDrop(again.get(), setRow, false));
    bool joined = false;
    for (const swatchObjectPtr &swatch : std::as_const(state->swatchThumb))
        joined = joined || (swatch->swatchID() == moved && swatchInColourSet(swatch->colorSetID(), setID));
    EXPECT_TRUE(joined);
}

// The inspector's colour box opens the manager, and the Edit keys pressed in
// the manager reach it: Undo and Redo act on the page (a swatch applied from
// its add menu goes and comes back), a text field keeps its own undo, and
// Paste takes hex text as a new swatch.
TEST(ColourManagerWindow, TheColourBoxOpensItAndItsEditKeysReachIt)
{
    QTemporaryDir dir;
    const QString project = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Undo.zund"));
    mainAppWindow window;
    ScriptedPrompter prompter;
    window.document().setPrompter(&prompter);
    window.resize(1600, 900);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    WebCanvasView &canvas = *window.WKwebCanvas();
    ASSERT_TRUE(swatchesReady(canvas));
    evaluateNow(canvas, QStringLiteral("Zunds.selection.select(%1); 1").arg(QLatin1String(kSelected)));
    auto *box = window.findChild<globalColorWellView *>(QStringLiteral("globalColorWell"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitUntil([&] { return box->isVisible(); }));
    ASSERT_TRUE(!colourManagerWindow(window) || !colourManagerWindow(window)->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(12, box->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return colourManagerWindow(window) && colourManagerWindow(window)->isVisible(); }));
    colorManager *manager = colourManagerView(window);
    ASSERT_NE(manager, nullptr);

    const QString before = computedColour(canvas);
    const QString blue = QStringLiteral("rgb(0, 112, 227)");
    ASSERT_NE(before, blue);
    const UndoHistory *history = canvasActions(window.document()).undo->windowWillReturnUndoManager();
    ASSERT_NE(history, nullptr);
    const int steps = history->undoCount();
    QAction *add = actionTitled(manager->addSwatchColorMenu(), QStringLiteral("Blue"));
    ASSERT_NE(add, nullptr);
    add->trigger();
    ASSERT_TRUE(waitUntil([&] { return computedColour(canvas) == blue; }));
    ASSERT_TRUE(waitUntil([&] { return history->undoCount() > steps; }));

    appPanelWindow *panel = colourManagerWindow(window);
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    QWidget *grid = manager->grid();
    grid->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == grid; }));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return computedColour(canvas) == before; })) << qPrintable(computedColour(canvas));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return computedColour(canvas) == blue; })) << qPrintable(computedColour(canvas));

    // Ctrl+Z in the search field takes back the typing, not the page's step.
    QAction *undo = MainMenu::current()->actionForCommand(QStringLiteral("undo"));
    ASSERT_NE(undo, nullptr);
    QSignalSpy pageUndos(undo, &QAction::triggered);
    QLineEdit *search = manager->searchField();
    search->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == search; }));
    QTest::keyClicks(search, QStringLiteral("bl"));
    ASSERT_EQ(search->text(), QStringLiteral("bl"));
    // Typing filters the tiles by name.
    const ProjectState *state = window.projectTabs().projectState(window.document().activeOpenProjectID());
    int named = 0;
    for (const swatchObjectPtr &swatch : state->swatchThumb)
        named += swatch->swatchName().contains(QStringLiteral("bl"), Qt::CaseInsensitive) ? 1 : 0;
    EXPECT_EQ(manager->gridModel()->rowCount(), named);
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(search->text().isEmpty()) << qPrintable(search->text());
    EXPECT_EQ(pageUndos.count(), 0);
    EXPECT_EQ(computedColour(canvas), blue);

    // Hex text pasted with Ctrl+V while the grid has the focus becomes a swatch.
    QGuiApplication::clipboard()->setText(QStringLiteral("#123456"));
    grid->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == grid; }));
    const qsizetype swatches = state->swatchThumb.size();
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return state->swatchThumb.size() == swatches + 1; }));
    EXPECT_EQ(state->swatchThumb.last()->hexValue(), QStringLiteral("#123456"));
    window.document().setPrompter(nullptr);
}
