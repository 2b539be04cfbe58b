// The page navigator, the bulk removal window and the settings sheet as
// widgets, on page operations with a recording canvas.
#include "pages/pagetestsupport.h"
#include "pages/importtestserver.h"
#include "app/ui/mainappwindow.h"

#include "pages/pagegroups.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/menuitemeditor.h"
#include "pages/ui/menuitemsheet.h"
#include "pages/ui/menumanagerwindow.h"
#include "pages/navmenus.h"
#include "canvas/notificationbus.h"
#include "code/editor/ui/codetextfield.h"
#include "pages/ui/newpagesheet.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "pages/ui/pagenavigator.h"
#include "pages/ui/pageselectpopupbtn.h"
#include "pages/ui/pagesettingssheet.h"
#include "pages/ui/pagetreeitemmodel.h"
#include "pages/ui/removepagebulkwindow.h"
#include "platform/preferences.h"
#include "platform/workspace.h"
#include "support/comboinput.h"
#include "support/dropinput.h"
#include "support/envguard.h"
#include "support/popupmenus.h"
#include "support/recordingworkspace.h"
#include "support/scriptedondevice.h"
#include "support/testfiles.h"
#include "support/uitesthelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Separators are written as "-", so an expected list checks the grouping of the items as well as
// their order. A submenu appears by its title alone; its own items need a second call with that
// submenu.
QStringList menuTitles(const QMenu &menu)
{
    QStringList titles;
    for (const QAction *action : menu.actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

// Clicks the menu item sheet's Save button; false when it has none.
bool pressMenuItemSave(menuItemManager &sheet)
{
    for (QPushButton *button : sheet.findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Save")) {
            // A mouse click and not a direct call, so the button's own state counts. True means
            // that a Save button was found, not that anything was stored; callers check the edited
            // item afterwards.
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    return false;
}

// Pages Home, About, a code page Script and a folder Docs holding About.
struct NavigatorFixture : PagesFixture
{
    // The base class is built first, so ops() already has its page operations when this member is
    // made, and the navigator is destroyed before them.
    pageNavigator navigator{ops()};
    NavigatorFixture()
    {
        // The base starts with Home, whose id is "1". The next id is the page count plus one: with
        // one page present About gets "2", then Script gets "3". The pages go straight into the
        // state, without a canvas report.
        for (const char *name : {"About", "Script"}) {
            pageObjPtr page = pageObj::create();
            page->setPageId(QString::number(state.pageData.size() + 1));
            page->setName(QLatin1String(name));
            state.pageData.append(page);
        }
        state.pageData.last()->setType(QStringLiteral("code"));
        // The order written below names the top level only. Page 2 is missing from it on purpose:
        // it is reached through folder D, which lists it as a child.
        appendPageGroup(state, {QStringLiteral("Docs"), QStringLiteral("D"), {QStringLiteral("2")}});
        writePageOrder(state, {QStringLiteral("1"), QStringLiteral("D"), QStringLiteral("3")});
        // The folder has to be open, since a row inside a closed one has no rectangle in the tree,
        // and the tests aim the pointer at page 2 by its rectangle.
        ops().navigator().setExpanded(QStringLiteral("D"), true);
        // The navigator was built before About, Script and the folder were added, so it has to
        // read the pages again.
        ops().navigator().reloadContent(true, true);
        navigator.resize(300, 400);
    }
    QModelIndex row(const QString &id)
    {
        // Looked up anew at each call, because an index does not outlive a rebuild of the tree.
        // The cast is unchecked and relies on the tree keeping a PageTreeItemModel as its model.
        return static_cast<PageTreeItemModel *>(navigator.pageTree()->model())->indexForID(id);
    }
    QStringList menuFor(const QString &id)
    {
        // The menu belongs to the caller and is deleted when this function returns. A row without
        // a menu gives an empty list and not a crash.
        std::unique_ptr<QMenu> menu(navigator.pageTree()->menuForIndex(row(id)));
        return menu ? menuTitles(*menu) : QStringList();
    }
};

// The navigator in a window of its own while the test runs; the fixture
// keeps it afterwards.
struct NavigatorOnScreen
{
    QWidget host;
    pageNavigator &navigator;
    explicit NavigatorOnScreen(pageNavigator &shown) : navigator(shown)
    {
        // Much wider than the navigator's 300 points, which leaves room beside it for the
        // thumbnail.
        host.resize(900, 600);
        // Made a child before the window is shown, so that it becomes visible together with it.
        navigator.setParent(&host);
        host.show();
    }
    // A widget deletes its children, and the navigator is a member of the fixture that must not be
    // deleted that way. This body runs before the host member is destroyed, so the navigator is
    // detached in time.
    ~NavigatorOnScreen() { navigator.setParent(nullptr); }
    bool exposed() { return QTest::qWaitForWindowExposed(&host); }
};

// Drags arrive at the real tree: a row carried onto a folder goes in, the
// home marker carried onto a page makes it the home page, a page file from
// the file manager becomes a code page.
TEST(NavigatorWidget, rowsTheHomeMarkerAndFilesDropOnTheTree)
{
    NavigatorFixture f;
    f.navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.navigator));
    QTreeView *tree = f.navigator.pageTree();
    auto *items = static_cast<PageTreeItemModel *>(tree->model());
    auto centreOf = [&](const QString &id) { return tree->visualRect(f.row(id)).center(); };
    // Plays a drag as the tree's viewport receives it: enter, move, then drop. The drop is sent
    // only when the move was accepted, as in a real drag, and the result is true only when the
    // drop was accepted too. The mime data stays the caller's.
    auto drag = [&](QMimeData *mime, QPoint at) {
        const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
        QDragEnterEvent enter(at, actions, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, actions, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), actions, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &drop);
        QTest::qWait(0); // the tree is rebuilt once the drop is over
        return drop.isAccepted();
    };

    // The model hands out a new mime object that the caller owns, and it must live until the drop
    // has been handled.
    std::unique_ptr<QMimeData> script(items->mimeData({f.row(QStringLiteral("3"))}));
    ASSERT_TRUE(drag(script.get(), centreOf(QStringLiteral("D"))));
    // Page 3 goes in front of the child already there, so {"2"} becomes {"3", "2"}, and it leaves
    // the top level, where {"1", "D", "3"} becomes {"1", "D"}.
    EXPECT_EQ(readPageGroups(f.state).first().children, (QStringList{"3", "2"}));
    EXPECT_EQ(readPageOrder(f.state), (QStringList{"1", "D"}));

    // A row dropped onto a page row is refused.
    std::unique_ptr<QMimeData> about(items->mimeData({f.row(QStringLiteral("2"))}));
    EXPECT_FALSE(drag(about.get(), centreOf(QStringLiteral("1"))));

    // The flag matters only while the mime data is made: it turns a drag of row 1 into a drag of
    // the home marker. It is off again before the drop, so the data alone has to carry the
    // difference.
    items->draggingHomeMarker = true;
    std::unique_ptr<QMimeData> marker(items->mimeData({f.row(QStringLiteral("1"))}));
    items->draggingHomeMarker = false;
    ASSERT_TRUE(drag(marker.get(), centreOf(QStringLiteral("2"))));
    EXPECT_EQ(f.state.homePageID, QStringLiteral("2"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("contact.html"));
    writeFile(file, "<!DOCTYPE html>\n<html><body><p>Call us</p></body></html>\n");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file)});
    // Below the last row: the end of the top level.
    const QRect last = tree->visualRect(f.row(QStringLiteral("2")));
    // D is now the last row of the top level and holds 3 and then 2, so page 2 is the lowest row
    // shown. Thirty points below it the pointer is over no row at all.
    ASSERT_TRUE(drag(&files, QPoint(last.center().x(), last.bottom() + 30)));
    // The drop only asks the canvas for a page. reportLastCreate plays the canvas's answer, which
    // adds the page and gives its id; had no request been sent, the id would be empty and no page
    // found.
    const pageObjPtr made = getPageObjWithID(f.reportLastCreate(), f.state.pageData);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type(), QStringLiteral("code"));
    EXPECT_TRUE(made->pageCode().contains(QLatin1String("Call us")));
    EXPECT_EQ(readPageOrder(f.state).last(), made->pageId());
}

// Resting the pointer on a page row shows its thumbnail beside the
// navigator; a folder row shows none and leaving the tree hides it.
TEST(NavigatorWidget, hoveringAPageRowShowsItsThumbnail)
{
    NavigatorFixture f;
    NavigatorOnScreen screen(f.navigator);
    ASSERT_TRUE(screen.exposed());
    QTreeView *tree = f.navigator.pageTree();
    auto hover = [&](const QString &id) {
        // The rectangle is in viewport coordinates, so the pointer is moved over the viewport and
        // not over the tree widget around it.
        QTest::mouseMove(tree->viewport(), tree->visualRect(f.row(id)).center());
    };
    hover(QStringLiteral("2"));
    ASSERT_TRUE(f.navigator.pageThumbPreview());
    EXPECT_TRUE(f.navigator.pageThumbPreview()->isVisible());
    EXPECT_GE(f.navigator.pageThumbPreview()->x(), f.navigator.width()) << "beside the navigator";
    // It slides 10 points to the left as it fades in.
    {
        QWidget *preview = f.navigator.pageThumbPreview();
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(preview->graphicsEffect());
        ASSERT_NE(fade, nullptr);
        // Read before the event loop has run again, so the fade is still under way. The starting
        // position taken next is good only for that reason.
        EXPECT_LT(fade->opacity(), 1.0);
        const int startX = preview->x();
        // Both ends are awaited together. Whatever x the preview started from, it must come to
        // rest exactly ten points to the left of it, fully opaque.
        EXPECT_TRUE(waitUntil([&] { return fade->opacity() >= 1.0 && preview->x() == startX - 10; }, 5000));
    }
    // No waiting here: the preview has to be hidden as soon as the pointer is over a folder,
    // without a fade out.
    hover(QStringLiteral("D"));
    EXPECT_FALSE(f.navigator.pageThumbPreview()->isVisible());
    hover(QStringLiteral("1"));
    EXPECT_TRUE(f.navigator.pageThumbPreview()->isVisible());
    // The event is sent by hand, so the pointer need not be moved out of the window. It goes to
    // the viewport, where the moves went.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tree->viewport(), &leave);
    EXPECT_FALSE(f.navigator.pageThumbPreview()->isVisible());
}

// A click on a page row shows that page; a click with Shift or Ctrl held
// adds the row to the selection and leaves the page shown as it is.
TEST(NavigatorWidget, aModifierClickSelectsRowsWithoutShowingThePage)
{
    NavigatorFixture f;
    NavigatorOnScreen screen(f.navigator);
    ASSERT_TRUE(screen.exposed());
    QTreeView *tree = f.navigator.pageTree();
    auto click = [&](const QString &id, Qt::KeyboardModifiers held) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, held, tree->visualRect(f.row(id)).center());
    };
    click(QStringLiteral("3"), {});
    // The page changes after the click has been handled, so the test waits. It stops here on
    // failure, since the rounds below start from page 3 being shown.
    ASSERT_TRUE(waitUntil([&] { return f.ops().currentActivePage() == QLatin1String("3"); }));
    for (const Qt::KeyboardModifier held : {Qt::ControlModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(held == Qt::ControlModifier ? "Ctrl" : "Shift");
        // Page 3 is shown and its row selected at the start of both rounds. With Shift the
        // selection is a range, so rows between the two may be selected as well; only its two ends
        // are checked.
        click(QStringLiteral("1"), held);
        QCoreApplication::processEvents(); // a row's activation runs after the click
        EXPECT_EQ(f.ops().currentActivePage(), QStringLiteral("3"));
        EXPECT_TRUE(tree->selectionModel()->isSelected(f.row(QStringLiteral("1"))));
        EXPECT_TRUE(tree->selectionModel()->isSelected(f.row(QStringLiteral("3"))));
        // A plain click on row 3 drops row 1 from the selection, so the Shift round starts from
        // the same state as the Ctrl round.
        click(QStringLiteral("3"), {});
        QCoreApplication::processEvents();
        ASSERT_EQ(f.ops().currentActivePage(), QStringLiteral("3"));
    }
    // The contrast to the rounds above: without a modifier the same row shows its page, and row 3
    // loses its selection.
    click(QStringLiteral("1"), {});
    EXPECT_TRUE(waitUntil([&] { return f.ops().currentActivePage() == QLatin1String("1"); }));
    EXPECT_FALSE(tree->selectionModel()->isSelected(f.row(QStringLiteral("3"))));
}

// Asking for a menu is not free of effects. The menu of a page row also makes that page the active
// one, so the order of the calls in this test decides what the check of the active page finds.
TEST(NavigatorWidget, contextMenusFollowTheRow)
{
    NavigatorFixture f;
    // The home page is offered no Rename, no Exclude From Export and no Delete.
    EXPECT_EQ(f.menuFor(QStringLiteral("1")),
              (QStringList{"Settings", "Duplicate", "Global Areas", "-", "Copy Page URL",
                           "Create Page Template", "Export Page Template"}));
    // Script is an ordinary page, so it has the three items the home page lacks. It is also a code
    // page, which adds Edit Page Code in a group of its own.
    EXPECT_EQ(f.menuFor(QStringLiteral("3")),
              (QStringList{"Settings", "Rename", "Duplicate", "Exclude From Export", "Global Areas", "-",
                           "Edit Page Code", "-", "Copy Page URL", "-", "Delete"}));
    // Each item shows its picture from the program's icon set.
    {
        std::unique_ptr<QMenu> menu(f.navigator.pageTree()->menuForIndex(f.row(QStringLiteral("3"))));
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    }
    // The folder's menu is the last one asked for before the active page is checked. That page is
    // still 3, so a folder row leaves it alone.
    EXPECT_EQ(f.menuFor(QStringLiteral("D")), (QStringList{"Rename", "Duplicate", "-", "Delete"}));
    // Right-clicking a page row makes it the active page.
    EXPECT_EQ(f.state.currentActivePage, QStringLiteral("3"));
    // Two selected rows: the menu is for both.
    f.ops().navigator().setSelectedIDs({QStringLiteral("1"), QStringLiteral("3")});
    // The row asked about is D, which is not selected. The menu follows the two selected pages all
    // the same and keeps just the items that work on several at once.
    EXPECT_EQ(f.menuFor(QStringLiteral("D")), (QStringList{"Duplicate", "Delete"}));

    // The global areas submenu names what each item will do.
    f.ops().navigator().setSelectedIDs({});
    // Position 1 in the list is About, the page with id 2 asked about next. Its footer is switched
    // off with the string "0" while its top area keeps the default, so one item offers to hide and
    // the other to show.
    f.state.pageData.at(1)->setShowFooter(QStringLiteral("0"));
    std::unique_ptr<QMenu> menu(f.navigator.pageTree()->menuForIndex(f.row(QStringLiteral("2"))));
    QMenu *areas = nullptr;
    for (QAction *action : menu->actions())
        if (action->menu())
            areas = action->menu();
    // The submenu is found by being a menu, not by its title. It belongs to the menu built above,
    // which must stay alive while its titles are read.
    ASSERT_TRUE(areas);
    EXPECT_EQ(menuTitles(*areas), (QStringList{"Hide Top", "Show Bottom"}));
}

// Compares the full tree with the searched one. A search gives a flat list that leaves the folders
// out, and clearing the field brings the tree back.
TEST(NavigatorWidget, rowsShowTheTreeAndSearchNarrowsIt)
{
    NavigatorFixture f;
    QAbstractItemModel *model = f.navigator.pageTree()->model();
    // Home, Docs and Script make up the top level; About is counted under its folder in the next
    // check.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->rowCount(f.row(QStringLiteral("D"))), 1);
    // The number counts pages and not rows: Home, About and Script make three, and the folder is
    // left out. That it equals the row count above is chance.
    EXPECT_EQ(f.navigator.searchField()->placeholderText(), QStringLiteral("Search Pages - 3"));
    // The home page cannot be renamed in place, just as its menu offers no Rename.
    EXPECT_FALSE(model->flags(f.row(QStringLiteral("1"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(f.row(QStringLiteral("2"))) & Qt::ItemIsEditable);
    QTest::keyClicks(f.navigator.searchField(), QStringLiteral("ab"));
    // "ab" fits About alone. The page now stands at the top level although it belongs to Docs, and
    // while it is a search result it cannot be dragged.
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("About"));
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsDragEnabled);
    // Escape keeps the typed text.
    QTest::keyClick(f.navigator.searchField(), Qt::Key_Escape);
    EXPECT_EQ(f.navigator.searchField()->text(), QStringLiteral("ab"));
    f.navigator.searchField()->clear();
    EXPECT_EQ(model->rowCount(), 3);
    // Text and placeholder: the interface typeface, black at 50 %, white at 60 % when dark.
    QLineEdit *search = f.navigator.searchField();
    EXPECT_EQ(search->font().family(), appInterfaceFont().family());
    // Colours are compared exactly, so the expected one is built from the same fractions. An
    // eight-bit value such as 127 or 128 for the half would not be equal.
    EXPECT_EQ(search->palette().color(QPalette::Text), QColor::fromRgbF(0, 0, 0, 0.5f));
    EXPECT_EQ(search->palette().color(QPalette::PlaceholderText), QColor::fromRgbF(0, 0, 0, 0.5f));
    // The theme is one object for the whole program. The field has to follow the switch at once,
    // without the event loop running, and light mode is put back afterwards for the tests that
    // follow.
    ControlTheme::instance().setAppDarkMode(true);
    EXPECT_EQ(search->palette().color(QPalette::PlaceholderText), QColor::fromRgbF(1, 1, 1, 0.6f));
    ControlTheme::instance().setAppDarkMode(false);
}

// Both keys go to the tree itself. The move works on the active row, the deletion on the selected
// ones, so the two are set up differently.
TEST(NavigatorWidget, keysMoveAndDeleteRows)
{
    NavigatorFixture f;
    f.navigator.show();
    f.ops().navigator().selectActiveLayer(QStringLiteral("2"));
    // Page 2 is the first child of D, so one step up takes it out of the folder and puts it in
    // front: {"1", "D", "3"} becomes {"1", "2", "D", "3"}, and the folder stays behind empty.
    QTest::keyClick(f.navigator.pageTree(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(readPageOrder(f.state), (QStringList{"1", "2", "D", "3"}));
    EXPECT_TRUE(readPageGroups(f.state).first().children.isEmpty());
    // The fixture answers no by default, so a yes has to be queued. There is one answer for two
    // pages: a second question would be answered no.
    f.answers = {true};
    f.ops().navigator().setSelectedIDs({QStringLiteral("2"), QStringLiteral("3")});
    QTest::keyClick(f.navigator.pageTree(), Qt::Key_Delete);
    EXPECT_EQ(f.names(), QStringList{QStringLiteral("Home")});
}

// Works through the window twice, first with one page ticked and then with all of them. After the
// first removal the window stays open and its count has to follow.
TEST(BulkRemoval, countsTicksAndDeletes)
{
    PagesFixture f;
    for (const char *name : {"a", "b", "c"})
        f.addPage(QLatin1String(name));
    removePageBulkWindow window(f.ops());
    window.openWindow();
    // The project has four pages by now, but the list holds the three added ones: the home page is
    // not offered for removal.
    EXPECT_EQ(window.projectPageArray().size(), 3);
    EXPECT_EQ(window.pageCountLabel()->text(), QStringLiteral("3 Pages"));
    EXPECT_EQ(pageCountText(1), QStringLiteral("1 Page"));
    window.toggleAllChecks(false);
    // Rows count from zero, so row 1 is "b". The ticks are all taken off first, because the
    // removal acts on whatever is ticked.
    window.setRowChecked(1, true);
    // No answer is queued, so a question put to the host would be answered no. The page goes
    // without one.
    window.deleteSelectedPages();
    EXPECT_EQ(f.names(), (QStringList{"Home", "a", "c"}));
    EXPECT_EQ(window.pageCountLabel()->text(), QStringLiteral("2 Pages"));
    // "All" on: every listed page goes and the window closes.
    window.toggleAllChecks(true);
    window.deleteSelectedPages();
    EXPECT_EQ(f.names(), QStringList{QStringLiteral("Home")});
    EXPECT_FALSE(window.isVisible());
    // With the added pages gone, the active page is Home again and not the id of a removed page.
    EXPECT_EQ(f.state.currentActivePage, QStringLiteral("1"));
}

// Opens the sheet once on the home page and once on an ordinary page. The sheet edits the page
// that is active when it is built, so the active page is set before each one.
TEST(SettingsSheet, homePageNamesCountersAndRobots)
{
    PagesFixture f;
    f.addPage(QStringLiteral("about-us"));
    f.addPage(QStringLiteral("contact"));
    QStringList helpOpened;
    // Set on the host after the operations were built; the help button below must find it there
    // when it is clicked.
    f.ops().host().openHelpPath = [&helpOpened](const QString &path) { helpOpened << path; };
    f.ops().setActiveProjPage(QStringLiteral("1"));
    {
        pageOptions sheet(f.ops());
        // The sheet is never shown in this test, so isVisible would be false for all its fields.
        // isHidden tells which were hidden on purpose.
        EXPECT_TRUE(sheet.nameField()->isHidden());
        EXPECT_TRUE(sheet.deletePageButton()->isHidden());
        EXPECT_FALSE(sheet.pathField()->isEnabled());
    }
    f.ops().setActiveProjPage(f.state.pageData.last()->pageId());
    pageOptions sheet(f.ops());
    const pageObjPtr page = sheet.editedPage();
    // Only another page's name warns, in any of its three forms.
    sheet.nameField()->clear();
    // The edited page is "contact" itself. Its own name in capitals is no clash, while "home" in
    // the next step fits another page whatever the case.
    QTest::keyClicks(sheet.nameField(), QStringLiteral("CONTACT"));
    EXPECT_TRUE(sheet.nameWarning()->isHidden());
    sheet.nameField()->clear();
    QTest::keyClicks(sheet.nameField(), QStringLiteral("home"));
    EXPECT_FALSE(sheet.nameWarning()->isHidden());
    // The name is stored cleaned: a name that cleans to a taken one warns too.
    sheet.nameField()->clear();
    // The space becomes a hyphen when the name is cleaned, so "about us" turns into "about-us",
    // the page added first.
    QTest::keyClicks(sheet.nameField(), QStringLiteral("about us"));
    EXPECT_FALSE(sheet.nameWarning()->isHidden());
    // A slash cannot stay in a file name: the sheet says so as it is typed.
    EXPECT_TRUE(sheet.nameNote()->isHidden());
    // Typed after the text already there, which makes "about us/team". The note has to appear as
    // soon as a slash is in the field, and it goes away again with a plain name.
    QTest::keyClicks(sheet.nameField(), QStringLiteral("/team"));
    EXPECT_FALSE(sheet.nameNote()->isHidden());
    sheet.nameField()->clear();
    QTest::keyClicks(sheet.nameField(), QStringLiteral("contact2"));
    EXPECT_TRUE(sheet.nameNote()->isHidden());
    // The button has no accessor on the sheet and is found by its object name, which therefore has
    // to stay as it is.
    auto *help = sheet.findChild<QToolButton *>(QStringLiteral("pageSettingsHelpButton"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->toolTip(), QStringLiteral("View Documentation"));
    help->click();
    EXPECT_EQ(helpOpened.size(), 1);
    // Counters warn and never cut.
    const QString description(161, QLatin1Char('d'));
    // 160 characters are set at once and the last one is typed, so the step over the limit comes
    // from a key press. The page then holds all 161.
    sheet.descriptionField()->setText(description.left(160));
    QTest::keyClicks(sheet.descriptionField(), QStringLiteral("d"));
    EXPECT_EQ(sheet.descriptionCounter()->text(),
              QStringLiteral("Will be truncated at 160 characters - 161"));
    EXPECT_EQ(page->pageDescription(), description);
    // Robots off disables the two robot boxes and keeps their values.
    sheet.checkBox(QStringLiteral("enableRobotMeta"))->click();
    EXPECT_FALSE(sheet.checkBox(QStringLiteral("robotIndexPage"))->isEnabled());
    EXPECT_EQ(page->enableRobotMeta(), QStringLiteral("0"));
    EXPECT_EQ(page->robotIndexPage(), QStringLiteral("1"));
    // Cancel leaves the name, keeps the other edits.
    sheet.cancel();
    EXPECT_EQ(page->name(), QStringLiteral("contact"));
    EXPECT_EQ(page->pageDescription(), description);
}

// A code page is all code: the sheet offers no code zones, body classes or
// global areas, and the Code tab edits the whole page.
TEST(SettingsSheet, aCodePageOffersNoZonesBodyClassesOrGlobalAreas)
{
    PagesFixture f;
    const pageObjPtr code = getPageObjWithID(f.addPage(QStringLiteral("script")), f.state.pageData);
    ASSERT_NE(code, nullptr);
    // The type and the code are set before the sheet is built, since the checks below rely on what
    // the sheet finds then.
    code->setType(QStringLiteral("code"));
    code->setPageCode(QStringLiteral("<p>all</p>"));
    f.ops().setActiveProjPage(code->pageId());
    pageOptions sheet(f.ops());
    sheet.changeTabProgramically(pageOptions::General, false);
    // Gives the first label with this text, or null. The cast on the last line gives both returns
    // the same type, which a lambda without a declared return type requires.
    auto label = [&sheet](const QString &text) {
        for (QLabel *l : sheet.findChildren<QLabel *>())
            if (l->text() == text)
                return l;
        return static_cast<QLabel *>(nullptr);
    };
    ASSERT_NE(label(QStringLiteral("Body Classes:")), nullptr);
    // The sheet is not on screen, so isVisibleTo is used: it tells whether the field would show if
    // the sheet did.
    EXPECT_FALSE(sheet.bodyClassesField()->isVisibleTo(&sheet));
    EXPECT_FALSE(label(QStringLiteral("Body Classes:"))->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.checkBox(QStringLiteral("showNav"))->isVisibleTo(&sheet));
    // The contrast to the boxes above: the viewport setting still applies to a code page and stays
    // on offer.
    EXPECT_TRUE(sheet.checkBox(QStringLiteral("viewPortFixed"))->isVisibleTo(&sheet));
    auto *divider = sheet.findChild<QWidget *>(QStringLiteral("codePageDivider"));
    ASSERT_NE(divider, nullptr);
    EXPECT_TRUE(divider->isVisibleTo(&sheet)) << "the dividing line shows on a code page";
    sheet.changeTabProgramically(pageOptions::Code, false);
    EXPECT_FALSE(sheet.codeZoneSelector()->isVisibleTo(&sheet));
    // With the zone selector gone, the editor holds the page's own code from the moment the tab
    // opens.
    EXPECT_EQ(sheet.codeView()->text(), QStringLiteral("<p>all</p>"));
    EXPECT_NE(label(QStringLiteral("Code will be used for full page.")), nullptr);
}

// Ctrl+Tab and Ctrl+Shift+Tab step through the tabs from a field, wrapping
// at both ends; the next sheet opens on the tab shown last.
TEST(SettingsSheet, theKeyboardStepsThroughTheTabsAndTheLastOneIsKept)
{
    PagesFixture f;
    {
        pageOptions sheet(f.ops());
        sheet.show();
        // The key presses go to fields inside the sheet, and setting the focus below needs a
        // window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        sheet.changeTabProgramically(pageOptions::Attachments, false);
        // Attachments is the last tab, so one step forward wraps round to General, the first.
        QTest::keyClick(sheet.attachmentTable(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(sheet.selectedTab(), int(pageOptions::General));
        sheet.nameField()->setFocus();
        // With Shift held, the Tab key arrives as Key_Backtab, so that is the key to send. From
        // General this wraps back to Attachments, and the same keys once more lead to Code.
        QTest::keyClick(sheet.nameField(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(sheet.selectedTab(), int(pageOptions::Attachments));
        QTest::keyClick(sheet.attachmentTable(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(sheet.selectedTab(), int(pageOptions::Code));
        sheet.closeWindow();
    }
    // The first sheet is closed and destroyed by now, so the chosen tab has to be kept outside it.
    pageOptions again(f.ops());
    EXPECT_EQ(again.selectedTab(), int(pageOptions::Code));
}

// The sheet follows the interface language: German widens a 467-point tab
// to 475, and in Dutch the longer Delete Page title is set at 9 points.
TEST(SettingsSheet, theInterfaceLanguageSetsTabWidthsAndTheDeleteButtonsSize)
{
    PagesFixture f;
    f.addPage(QStringLiteral("about"));
    f.ops().setActiveProjPage(f.state.pageData.last()->pageId());
    // A default-made locale is a copy of the one in force, taken here before it is changed. The
    // guard puts it back on any way out of the test, a failed assertion included.
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    {
        // The language is set before the sheet is built. Each language gets a sheet of its own;
        // the test does not switch it under an open one.
        pageOptions sheet(f.ops());
        sheet.changeTabProgramically(pageOptions::General, false);
        EXPECT_EQ(sheet.width(), 475);
        sheet.changeTabProgramically(pageOptions::Code, false);
        // Only the width of 467 is widened for German. The Code tab has a width of its own and
        // keeps it.
        EXPECT_EQ(sheet.width(), 600) << "other widths are never changed";
        // Qt sets this attribute when a widget is given a font of its own, so it tells an
        // untouched button from one whose title was made smaller.
        EXPECT_FALSE(sheet.deletePageButton()->testAttribute(Qt::WA_SetFont)) << "the usual font";
    }
    QLocale::setDefault(QLocale(QStringLiteral("nl_NL")));
    pageOptions dutch(f.ops());
    EXPECT_TRUE(dutch.deletePageButton()->testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(dutch.deletePageButton()->font().pointSize(), 9);
}

// The sheet keeps its own undo stack, apart from the canvas's history. Keys and boxes share it in
// the order they were used, and undoing writes to the page as well as to the field.
TEST(SettingsSheet, ownUndoRestoresFieldsAndBoxes)
{
    PagesFixture f;
    pageOptions sheet(f.ops());
    const pageObjPtr page = sheet.editedPage();
    sheet.titleField()->setFocus();
    QTest::keyClicks(sheet.titleField(), QStringLiteral("xy"));
    // The page's title is "Home" to begin with and the keys go in after it.
    EXPECT_EQ(page->title(), QStringLiteral("Homexy"));
    sheet.checkBox(QStringLiteral("creditZunds"))->click();
    EXPECT_EQ(page->creditZunds(), QStringLiteral("1"));
    sheet.undoStack()->undo();
    EXPECT_EQ(page->creditZunds(), QStringLiteral("0"));
    // Each typed character is a step of its own: the first undo takes back the box, the second
    // only the "y", which leaves "Homex".
    sheet.undoStack()->undo();
    EXPECT_EQ(page->title(), QStringLiteral("Homex"));
    // Undoing a title also tells the canvas. The call carries the title now valid first and the
    // one it replaces second.
    EXPECT_EQ(f.lastCall(QStringLiteral("UDPT")),
              (QVariantList{QStringLiteral("Homex"), QStringLiteral("Homexy")}));
    // Thirty steps go onto a stack that holds twenty, so the oldest fall off. The last twenty keys
    // can still be undone.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(sheet.keywordsField(), Qt::Key_A);
    EXPECT_EQ(sheet.undoStack()->count(), 20);
}

// The X card's well: the site-wide image with its marker until the page has
// its own, dropped from the file manager; only image types are taken; the
// clear button and the well's menu act on the page's own image.
TEST(SettingsSheet, socialWellsTakeDroppedImagesClearAndGoSiteWide)
{
    QTemporaryDir dir;
    const QString site = writePicture(dir.filePath(QStringLiteral("site.png")), Qt::darkGreen, QSize(40, 20));
    const QString card = writePicture(dir.filePath(QStringLiteral("card.jpg")), Qt::darkGreen, QSize(1200, 630));
    PagesFixture f;
    f.state.globalSocialCardData = ProjectState::defaultGlobalSocialCardData();
    f.state.globalSocialCardData.insert(QStringLiteral("socialCardImgPath"), archive::Value::string(site));
    pageOptions sheet(f.ops());
    sheet.changeTabProgramically(pageOptions::SocialCards, false);
    sheet.show();
    socialImageWell *well = sheet.twitterWell();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // The page has no image yet, so the well shows the site's. The marker says so, and there is
    // nothing of the page's own to clear.
    EXPECT_EQ(well->currentImagePath(), site);
    EXPECT_TRUE(well->globalMarker()->isVisibleTo(well));
    EXPECT_FALSE(well->clearButton()->isVisibleTo(well));
    // The site-wide image alone is not the page's to make site-wide.
    const int unsaved = f.unsaved;
    // The result is left unchecked here: whether the item can be picked does not matter, as long
    // as neither the site-wide path nor the count of changes moves.
    pickFromContextMenu(well, QPoint(5, 5), QStringLiteral("Set as Global Social Card Value"));
    EXPECT_EQ(f.state.globalSocialCardData.value(QStringLiteral("socialCardImgPath")).deref().toString(), site);
    EXPECT_EQ(f.unsaved, unsaved);
    const QString scan = dir.filePath(QStringLiteral("scan.tiff"));
    writeFile(scan, "II*\0");
    // The well accepts the drop and then does nothing with the file, so the type is judged after
    // the drop and not while dragging.
    EXPECT_TRUE(dropUrls(well, {QUrl::fromLocalFile(scan)}));
    EXPECT_EQ(well->currentImagePath(), site) << "a TIFF changes nothing";
    ASSERT_TRUE(dropUrls(well, {QUrl::fromLocalFile(card)}));
    EXPECT_EQ(sheet.editedPage()->value(QStringLiteral("socialCardImgPath")).toString(), card);
    // The label gives the height first: the picture is 1200 wide and 630 high and reads
    // "630x1200px".
    EXPECT_EQ(well->sizeLabel()->text(), QStringLiteral("630x1200px"));
    EXPECT_FALSE(well->globalMarker()->isVisibleTo(well));
    EXPECT_TRUE(well->clearButton()->isVisibleTo(well));

    // Now that the page has an image of its own, the same menu item works: the site-wide path
    // changes to it and the project counts as changed.
    ASSERT_TRUE(pickFromContextMenu(well, QPoint(5, 5), QStringLiteral("Set as Global Social Card Value")));
    EXPECT_EQ(f.state.globalSocialCardData.value(QStringLiteral("socialCardImgPath")).deref().toString(), card);
    EXPECT_GT(f.unsaved, unsaved);

    QTest::mouseClick(well->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet.editedPage()->value(QStringLiteral("socialCardImgPath")).toString().isEmpty());
    // Clearing removes the page's own path only. The well falls back to the site-wide image, which
    // has been the card since the menu step and no longer the first picture.
    EXPECT_EQ(well->currentImagePath(), card) << "the site-wide image shows again";
    EXPECT_TRUE(well->globalMarker()->isVisibleTo(well));
}

// The card type chosen in the pop-up is what the sheet shows when it opens
// again; a program image picked in the asset manager is stored as its file.
TEST(SettingsSheet, cardTypesReopenAsChosenAndProgramImagesAreStoredAsFiles)
{
    QTemporaryDir resources;
    const QString bundled =
        writePicture(resources.filePath(QStringLiteral("img/card.png")), Qt::darkBlue, QSize(60, 30));
    // The program's resource folder is pointed at the temporary one, so the relative name
    // img/card.png used below leads to the file just written.
    EnvGuard resourceEnv{"ZUNDS_RESOURCE_DIR", resources.path()};
    PagesFixture f;
    // The box has no accessor and is found by its tool tip. The lambda is used for both sheets,
    // and the cast gives its two returns one type.
    auto xTypes = [](pageOptions &sheet) {
        for (QComboBox *box : sheet.findChildren<QComboBox *>())
            if (box->toolTip() == QLatin1String("The Twitter social card type."))
                return box;
        return static_cast<QComboBox *>(nullptr);
    };
    {
        pageOptions sheet(f.ops());
        sheet.changeTabProgramically(pageOptions::SocialCards, false);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        QComboBox *types = xTypes(sheet);
        ASSERT_NE(types, nullptr);
        const int large = types->findText(QStringLiteral("Summary - Large Image"));
        ASSERT_TRUE(keyComboTo(types, large));
        // The box shows a readable title, while the page stores the value that goes with it.
        EXPECT_EQ(sheet.editedPage()->socialCardTypeTwitter(), QStringLiteral("summary_large_image"));
        // The click has to come before the notification, which carries the name of the image and
        // nothing about the well it is meant for.
        QTest::mouseClick(sheet.twitterWell(), Qt::LeftButton, {}, QPoint(5, 5));
        NotificationBus::instance().post(QStringLiteral("pageSocialImageChosen"), QStringLiteral("img/card.png"));
        // The name arrives relative to the resource folder and is stored as the full path of the
        // file.
        EXPECT_EQ(sheet.editedPage()->socialCardImgPath(), bundled);
        EXPECT_EQ(sheet.twitterWell()->sizeLabel()->text(), QStringLiteral("30x60px"));
        sheet.closeWindow();
    }
    pageOptions again(f.ops());
    ASSERT_NE(xTypes(again), nullptr);
    EXPECT_EQ(xTypes(again)->currentText(), QStringLiteral("Summary - Large Image"));
}

// An empty social field says that the site-wide value stands in for it.
TEST(SettingsSheet, emptySocialFieldsSayTheSiteWideValueApplies)
{
    PagesFixture f;
    // The description is filled and the title is not, so the two notes start in opposite states.
    f.state.pageData.first()->setSocialCardDesc(QStringLiteral("Our story"));
    pageOptions sheet(f.ops());
    sheet.changeTabProgramically(pageOptions::SocialCards, false);
    QLabel *titleInfo = sheet.socialInfoLabel(sheet.socialTitleField());
    QLabel *descriptionInfo = sheet.socialInfoLabel(sheet.socialDescriptionField());
    ASSERT_TRUE(titleInfo && descriptionInfo);
    EXPECT_TRUE(titleInfo->isVisibleTo(&sheet));
    EXPECT_FALSE(descriptionInfo->isVisibleTo(&sheet));
    QTest::keyClicks(sheet.socialTitleField(), QStringLiteral("Hi"));
    EXPECT_FALSE(titleInfo->isVisibleTo(&sheet));
    // Two keys were typed, so two are taken back. The note returns when the field is empty again,
    // and the page's own title is then empty and not the site's.
    QTest::keyClick(sheet.socialTitleField(), Qt::Key_Backspace);
    QTest::keyClick(sheet.socialTitleField(), Qt::Key_Backspace);
    EXPECT_TRUE(titleInfo->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.editedPage()->socialCardTitle().isEmpty());
}

// A site-wide card image given as a web address shows in the well once it
// has arrived, with its size.
TEST(SettingsSheet, aCardImageAtAWebAddressShowsInTheWell)
{
    ImportTestServer server;
    ImportTestServer::Answer picture;
    picture.contentType = "image/png";
    picture.body = pngOfColour(Qt::darkRed, QSize(80, 40));
    // The answers are found by the path of the request, which has to match the end of the address
    // built below.
    server.answers.insert("/img/card.png", picture);
    PagesFixture f;
    const QString address = QString::fromLatin1(server.base() + "/img/card.png");
    f.state.globalSocialCardData = ProjectState::defaultGlobalSocialCardData();
    f.state.globalSocialCardData.insert(QStringLiteral("facebookCardImgPath"), archive::Value::string(address));
    pageOptions sheet(f.ops());
    socialImageWell *well = sheet.facebookWell();
    // The address and the name taken from it, without its ending, are there at once, before the
    // picture has been fetched.
    EXPECT_EQ(well->currentImagePath(), address);
    EXPECT_EQ(well->nameLabel()->text(), QStringLiteral("card"));
    // The size is known only when the picture has arrived, so the wait is on this label. An image
    // 80 wide and 40 high then reads "40x80px".
    ASSERT_TRUE(waitUntil([well] { return !well->sizeLabel()->text().isEmpty(); }, 20000));
    EXPECT_EQ(well->sizeLabel()->text(), QStringLiteral("40x80px"));
}

// The writer is installed for the whole program, and the sheet looks for it when it is built. The
// first sheet is therefore made without one, the second after the install, and the writer is taken
// out again at the end.
TEST(SettingsSheet, generateButtonsOnlyWithTheOnDeviceWriter)
{
    PagesFixture f;
    {
        // This system has no on-device writer: no button to press.
        pageOptions sheet(f.ops());
        EXPECT_TRUE(sheet.generateDescriptionButton()->isHidden());
        EXPECT_TRUE(sheet.generateSocialButton()->isHidden());
    }
    auto model = std::make_shared<ScriptedLanguageModel>();
    LanguageModel::install(model);
    // Given so that the brand sentence can be checked: the instructions must end with this name.
    f.state.siteName = QStringLiteral("Acme");
    pageOptions sheet(f.ops());
    const pageObjPtr page = sheet.editedPage();
    ASSERT_FALSE(sheet.generateDescriptionButton()->isHidden());
    ASSERT_FALSE(sheet.generateSocialButton()->isHidden());

    // The button asks the canvas for the page's text; the writer fills the field
    // as if typed.
    sheet.generateDescriptionButton()->click();
    EXPECT_EQ(f.lastCall(QStringLiteral("getTextContentPromptData")),
              (QVariantList{QStringLiteral("page"), QStringLiteral("description")}));
    // Off while an answer is awaited. That it comes back on is the sign used below that the answer
    // has been dealt with.
    EXPECT_FALSE(sheet.generateDescriptionButton()->isEnabled());
    // The answer comes in typographic quotation marks and without a full stop. Both are put right
    // before it reaches the field, which ends up with "Cats, all about cats."
    model->answers = {QStringLiteral("\u201CCats, all about cats\u201D")};
    // Stands for the canvas sending the page's text after the request above; the recording canvas
    // does not answer by itself.
    sheet.processGenerateContentWithAI({{"type", "description"}, {"content", "H1: Cats"}});
    ASSERT_TRUE(waitUntil([&] { return sheet.generateDescriptionButton()->isEnabled(); }, 10000));
    EXPECT_EQ(sheet.descriptionField()->text(), QStringLiteral("Cats, all about cats."));
    EXPECT_EQ(page->pageDescription(), QStringLiteral("Cats, all about cats."));
    EXPECT_TRUE(model->asked.last().instructions.contains(QStringLiteral("Maximum of 155 characters")));
    EXPECT_TRUE(model->asked.last().instructions.endsWith(QStringLiteral("Prefer to include the brand: Acme.")));
    // The whole generated text is one step, unlike typed text, where each character is one. A
    // single undo empties the description.
    sheet.undoStack()->undo();
    EXPECT_EQ(page->pageDescription(), QString());

    model->answers = {QStringLiteral("Come and see")};
    // The type decides where the answer goes: "social" fills the card's description, and its
    // instructions name 200 characters where the page description has 155.
    sheet.processGenerateContentWithAI({{"type", "social"}, {"content", "H1: Cats"}});
    ASSERT_TRUE(waitUntil([&] { return page->socialCardDesc() == QStringLiteral("Come and see."); }, 10000));
    EXPECT_TRUE(model->asked.last().instructions.contains(QStringLiteral("Maximum of 200 characters")));

    // No page text, or no answer: the field stays as it was.
    const qsizetype asked = model->asked.size();
    sheet.processGenerateContentWithAI({{"type", "social"}, {"content", ""}});
    // With no text from the page the writer is not asked at all, so the count of questions stays
    // the same.
    EXPECT_EQ(model->asked.size(), asked);
    model->answers = {std::nullopt};
    sheet.processGenerateContentWithAI({{"type", "description"}, {"content", "H1: Cats"}});
    // Nothing is expected to change, so there is no condition to wait for; the event loop simply
    // runs for a moment before the field is looked at.
    settle(50);
    EXPECT_EQ(page->pageDescription(), QString());
    EXPECT_TRUE(sheet.generateDescriptionButton()->isEnabled());
    LanguageModel::install(nullptr);
}

// A file of an installed custom component is named with its component and
// carries the component mark; other files carry none.
TEST(SettingsSheet, componentResourcesAreMarkedInTheAttachmentList)
{
    PagesFixture f;
    // The component's name comes from the folder below "fesks", here "slider", and appears both
    // behind the file name and in the tool tip.
    const QString slider = QStringLiteral("/Users/a/Library/Application Support/Zunds 7/fesks/slider/slider.js");
    f.state.pageData.first()->setPageAttachments(
        {QVariantMap{{"Name", "slider.js"}, {"Path", slider}}, QVariantMap{{"Name", "site.css"}, {"Path", "/tmp/site.css"}}});
    pageOptions sheet(f.ops());
    QTableWidget *table = sheet.attachmentTable();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("slider.js - slider Fesk"));
    // Checked before use, since a table returns null for a cell without an item. The mark sits in
    // the second column, the name in the first.
    ASSERT_NE(table->item(0, 1), nullptr);
    EXPECT_FALSE(table->item(0, 1)->icon().isNull());
    EXPECT_EQ(table->item(0, 1)->toolTip(), QStringLiteral("Used by (slider) custom Fesk"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("site.css"));
    EXPECT_TRUE(table->item(1, 1)->icon().isNull());
}

// "Show In Finder" on an attached file shows it selected in the file manager.
TEST(SettingsSheet, showInFinderRevealsTheAttachedFile)
{
    QTemporaryDir dir;
    const QString css = dir.filePath(QStringLiteral("site.css"));
    writeFile(css, "body{}");
    RecordingWorkspace desktop;
    PagesFixture f;
    f.state.embedAssetsByDefault = false;
    f.state.pageData.first()->setPageAttachments({QVariantMap{{"Name", "site.css"}, {"Path", css}}});
    pageOptions sheet(f.ops());
    sheet.changeTabProgramically(pageOptions::Attachments, false);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTableWidget *table = sheet.attachmentTable();
    // Taken after the window is on screen, when the table has its final layout. The point is in
    // viewport coordinates, as the click and the menu need it.
    const QPoint cell = table->visualItemRect(table->item(0, 0)).center();
    // The row is clicked first, so that it is selected when the menu item acts on it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_TRUE(pickFromContextMenu(table->viewport(), cell, QStringLiteral("Show In Finder")));
    EXPECT_EQ(desktop->revealed, QStringList{css});
}

// Follows the list through a move, its undo, a refused drop and a removal. The project is marked
// as changed by the move, while the notification is kept for changes in which files are attached.
TEST(SettingsSheet, attachmentsMoveWithUndoAndMarkTheProject)
{
    PagesFixture f;
    QVariantList list;
    for (const char *name : {"a.css", "b.js", "c.json"})
        list << QVariantMap{{"Name", name}, {"Path", QStringLiteral("/tmp/") + QLatin1String(name)}};
    f.state.pageData.first()->setPageAttachments(list);
    pageOptions sheet(f.ops());
    QObject listener;
    int changes = 0;
    // Counts the notifications. The listener is declared beside the counter, so both live until
    // the end of the test.
    NotificationBus::instance().addObserver(QStringLiteral("pageAttachmentsChanged"), &listener,
                                            [&changes](const QVariant &) { ++changes; });
    // Set back to zero, so that what was counted before the move does not hide a move that marks
    // nothing.
    f.unsaved = 0;
    // The target is the place before which the row is put, counted while it is still in the list.
    // Moving row 0 before row 2 therefore makes it the second row: b.js, a.css, c.json.
    sheet.moveAttachmentRow(0, 2);
    auto names = [&] {
        QStringList out;
        for (const QVariant &entry : f.state.pageData.first()->pageAttachments())
            out << entry.toMap().value(QStringLiteral("Name")).toString();
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"b.js", "a.css", "c.json"}));
    EXPECT_GT(f.unsaved, 0);
    sheet.undoStack()->undo();
    EXPECT_EQ(names(), (QStringList{"a.css", "b.js", "c.json"}));
    // A text file is not taken as an attachment; the list keeps its three entries and no
    // notification goes out.
    sheet.dropAttachmentFiles({QStringLiteral("/tmp/notes.txt")}, 0);
    EXPECT_EQ(names().size(), 3);
    EXPECT_EQ(changes, 0) << "a new order leaves the component panel alone";
    // Both numbers refer to the list as it is now. Once a.css is gone c.json is no longer row 2,
    // so the rows cannot simply be removed one after the other from the front. The two removals
    // send a single notification.
    sheet.removeAttachmentRows({0, 2});
    EXPECT_EQ(names(), QStringList{QStringLiteral("b.js")});
    EXPECT_EQ(changes, 1) << "removed files refresh the component panel";
}

// Goes through both lists of the sheet, the entries for new pages and the project's own pages, and
// ends with a copy made from the second.
TEST(NewPageSheet, entriesAndDuplicates)
{
    PagesFixture f;
    f.addPage(QStringLiteral("Blog"));
    newPageSheet sheet(f.ops());
    sheet.setSideBarAlignment();
    ASSERT_EQ(sheet.masterFeedArray().size(), 2);
    EXPECT_EQ(sheet.masterFeedArray().at(1).item.type, QStringLiteral("code"));
    sheet.pageNameField()->setText(QStringLiteral("BLOG"));
    // Names are compared without regard to case, so "BLOG" clashes with the page Blog and cannot
    // be created.
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    f.state.pageData.last()->setExcludePage(QStringLiteral("1"));
    // Switches to the project's own pages, which happen to be two as well: Home and Blog. Blog is
    // marked as excluded before the switch, so that its tile is built with the mark.
    sheet.setPageType(false);
    EXPECT_EQ(sheet.masterFeedArray().size(), 2);
    // The page tiles carry the home and excluded markers.
    const auto marks = [&sheet](int row) {
        return sheet.grid()->item(row)->data(newPageSheet::MarksRole).toStringList();
    };
    EXPECT_EQ(marks(0), QStringList{QStringLiteral("Site Home Page")});
    EXPECT_EQ(marks(1), QStringList{QStringLiteral("Excluded From Export")});
    EXPECT_EQ(sheet.grid()->item(1)->toolTip(), QStringLiteral("Excluded From Export"));
    EXPECT_FALSE(sheet.pageExtensionSelect()->isEnabled());
    sheet.searchField()->setText(QStringLiteral("bl"));
    // The search leaves Blog as the one entry, and the page made next is a copy of it.
    ASSERT_EQ(sheet.masterFeedArray().size(), 1);
    sheet.pageNameField()->setText(QStringLiteral("Blog Copy"));
    sheet.createNewPage();
    const QVariantList call = f.lastCall(QStringLiteral("createNewPage"));
    // The canvas function takes seventeen arguments, the number reportLastCreate also insists on.
    // A changed count breaks both places.
    ASSERT_EQ(call.size(), 17);
    EXPECT_EQ(call.at(0).toString(), QStringLiteral("Blog-Copy"));
    // The name is sent cleaned, with a hyphen for the space. Argument 8 holds the id of the page
    // being copied, here Blog's.
    EXPECT_EQ(call.at(8).toString(), f.state.pageData.last()->pageId());
    EXPECT_EQ(call.at(12).toBool(), true);
}

// The chosen tile is framed in the accent colour; the others are not.
TEST(NewPageSheet, theChosenTileIsFramedInTheAccentColour)
{
    PagesFixture f;
    newPageSheet sheet(f.ops());
    sheet.resize(900, 600);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QListWidget *grid = sheet.grid();
    ASSERT_GE(grid->count(), 2);
    // The tiles come in with an animation. A picture taken before it has ended could show them
    // faded or out of place, so both have to have arrived first.
    ASSERT_TRUE(waitUntil([&] { return sheet.tileEntrance(0) >= 1.0 && sheet.tileEntrance(1) >= 1.0; }, 10000));
    const QRect chosen = grid->visualItemRect(grid->item(1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, chosen.center());
    ASSERT_TRUE(grid->item(1)->isSelected());
    const QImage shot = grid->viewport()->grab().toImage();
    // The grabbed picture is in device pixels, while the tile's rectangle is in logical ones. At a
    // ratio of 2 the point (4, 50) is read from the pixel (8, 100).
    const qreal ratio = shot.devicePixelRatio();
    auto at = [&](QPoint p) { return shot.pixelColor(int(p.x() * ratio), int(p.y() * ratio)); };
    const QColor accent = grid->palette().color(QPalette::Highlight);
    // Each channel may be off by up to 39, which leaves room for an edge that is blended with its
    // surroundings.
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40;
    };
    // A point four in from the left edge, halfway down, where the frame runs and the tile's
    // picture and title do not matter. The same offset is used on the other tile.
    const QPoint edge(4, chosen.height() / 2);
    EXPECT_TRUE(near(at(chosen.topLeft() + edge), accent)) << "the frame's left side";
    const QRect other = grid->visualItemRect(grid->item(0));
    EXPECT_FALSE(near(at(other.topLeft() + edge), accent)) << "no frame on a tile not chosen";
}

// The store's search and the popover are replaced by functions that record what they are given, so
// no network is used. The search text grows from "blog" to "blogx" to "blogxy", and each stage
// shows another state of the empty list.
TEST(NewPageSheet, storeSearchAddsProductTilesThatOpenTheirPopover)
{
    PagesFixture f;
    Preferences().setBool(QStringLiteral("enableStoreSearch"), true);
    newPageSheet sheet(f.ops());
    sheet.setSideBarAlignment();
    QStringList asked;
    const QVariantMap product{{"title", "Blog Pro"}, {"purchaseURL", "https://store.example/blog-pro"}};
    // Answers at once, within the call. The product is returned twice for "blog", and the single
    // entry expected below shows that the doubles are merged.
    sheet.searchStore = [&](const QString &text, std::function<void(const QVariantList &)> done) {
        asked << text;
        done(text == QLatin1String("blog") ? QVariantList{product, product} : QVariantList());
    };
    QVariantMap opened;
    QRect beside;
    sheet.openProductPopup = [&](const QVariantMap &record, QWidget *, const QRect &tile) {
        opened = record;
        beside = tile;
    };
    sheet.show();
    QTest::keyClicks(sheet.searchField(), QStringLiteral("blog"));
    // Checked straight after typing, before the question has been sent: the message and the
    // spinner already show during the delay.
    EXPECT_EQ(sheet.noResultsLabel()->text(), QStringLiteral("Searching the Zunds Store, please be patient."));
    EXPECT_FALSE(sheet.storeSpinner()->isHidden());
    // One question, half a second after the last key.
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }));
    EXPECT_TRUE(sheet.storeSpinner()->isHidden());
    // Four keys were typed but the store was asked once, with the whole word.
    EXPECT_EQ(asked, QStringList{QStringLiteral("blog")});
    ASSERT_EQ(sheet.masterFeedArray().size(), 1);
    EXPECT_EQ(sheet.masterFeedArray().at(0).item.type, QStringLiteral("product"));
    sheet.showCollectionView(); // tiles take clicks once the first wait is over
    QListWidgetItem *tile = sheet.grid()->item(0);
    EXPECT_EQ(tile->data(newPageSheet::MarksRole).toStringList(), QStringList{QStringLiteral("Zunds Store")});
    QTest::mouseClick(sheet.grid()->viewport(), Qt::LeftButton, {}, sheet.grid()->visualItemRect(tile).center());
    EXPECT_EQ(opened.value("purchaseURL").toString(), product.value("purchaseURL").toString());
    EXPECT_EQ(beside, sheet.grid()->visualItemRect(tile)) << "the popover goes beside the clicked tile";
    // No match: the label says so.
    QTest::keyClicks(sheet.searchField(), QStringLiteral("x"));
    // The second question is for "blogx", to which the replaced search returns nothing. The button
    // to the store stays hidden while the sheet can search the store itself.
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 2; }));
    EXPECT_EQ(sheet.noResultsLabel()->text(), QStringLiteral("Sorry no results found."));
    EXPECT_TRUE(sheet.storeButton()->isHidden());

    // Without the store search an empty list offers the store in the browser.
    Preferences().setBool(QStringLiteral("enableStoreSearch"), false);
    // A workspace that keeps the addresses it is asked to open, so no browser starts.
    struct Browser : Workspace
    {
        QStringList opened;
        bool openWebAddress(const QString &address) override
        {
            opened << address;
            return true;
        }
    };
    auto browser = std::make_shared<Browser>();
    Workspace::install(browser);
    // The sheet is still the same one, so it has to read the changed preference at the next search
    // and not only when it is built.
    QTest::keyClicks(sheet.searchField(), QStringLiteral("y"));
    EXPECT_FALSE(sheet.storeButton()->isHidden());
    QTest::mouseClick(sheet.storeButton(), Qt::LeftButton);
    // Taken out before the assertions, since a failed one leaves the test at once. The shared
    // pointer keeps the recorder alive to be read.
    Workspace::install(nullptr);
    ASSERT_EQ(browser->opened.size(), 1);
    EXPECT_TRUE(browser->opened.first().startsWith(QLatin1String("https://")));
    EXPECT_TRUE(browser->opened.first().endsWith(QLatin1String("page-templates/")));
    EXPECT_EQ(asked.size(), 2); // no store question without the store search
}

} // namespace

namespace {

// Searching hides items and does not remove them, so positions and tags stay valid and a hidden
// page can be shown again.
TEST(PagePicker, searchAndSelection)
{
    pageSelectPopupBtn picker;
    picker.addItem(QStringLiteral("about us"), 1);
    picker.addItem(QStringLiteral("Contact"), 2);
    picker.searchField()->setText(QStringLiteral("ABOUT"));
    // The two pages stand at positions 2 and 3, because the menu has two entries of its own in
    // front of them.
    const QList<QAction *> items = picker.menu()->actions();
    EXPECT_FALSE(picker.titleMenuItem()->isVisible());
    EXPECT_TRUE(items.at(2)->isVisible());
    EXPECT_FALSE(items.at(3)->isVisible());
    picker.searchField()->clear();
    EXPECT_TRUE(items.at(3)->isVisible());
    EXPECT_FALSE(picker.titleMenuItem()->isVisible());
    EXPECT_TRUE(picker.selectItemWithTag(2));
    EXPECT_EQ(picker.text(), QStringLiteral("Contact"));
    // An unknown tag is refused and changes nothing: Contact stays selected and checked, as the
    // next two lines show.
    EXPECT_FALSE(picker.selectItemWithTag(9));
    EXPECT_EQ(picker.selectedMenuItem(), items.at(3));
    EXPECT_TRUE(items.at(3)->isChecked());
}

} // namespace

TEST(NewPageSheet, APageMadeAfterTheDocumentWindowClosedReachesNothingOfIt)
{
    // The window answers the inspector's program-wide requests while it is
    // there; a page made after it has gone asks them too.
    std::make_unique<mainAppWindow>().reset();
    // The operations are made only after the window has been destroyed. Whatever the window
    // registered for the whole program must be gone by then, or adding the page would call into a
    // deleted object.
    PagesFixture f;
    f.addPage(QStringLiteral("Later"));
    // Home and the new page: the addition ran to its end.
    EXPECT_EQ(f.ops().pages().size(), 2);
}

// An "Open Menu" item whose menu is not offered shows the first offered
// menu, and Save stores the menu the sheet shows.
TEST(MenuItemSheetWindow, SaveStoresTheMenuTheSheetShows)
{
    auto menu = [](const QString &name, const QString &id, const QVariantList &items) {
        return QVariantMap{{"Name", name}, {"ID", id}, {"Data", items}};
    };
    // The item opens menu "9", and none of the three menus has that id.
    const QVariantMap item{{"Title", "More"}, {"Type", "2"}, {"Data", "9"}, {"openTarget", "0"}};
    const QVariantList menus{menu("Primary Menu", "0", {item}), menu("Footer", "4", {}), menu("Side", "6", {})};
    MenuItemEditor editor;
    editor.load(item, "0", menus, {QVariantMap{{"name", "Home"}, {"pageId", "1"}}}, {}, "1");
    menuItemManager sheet(editor);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QComboBox *shown = nullptr;
    for (QComboBox *box : sheet.findChildren<QComboBox *>())
        if (box->isVisible() && box->toolTip() == QLatin1String("The menu this item will open."))
            shown = box;
    ASSERT_NE(shown, nullptr);
    // The Primary Menu comes first in the list but holds the item itself and is not offered, so
    // the first choice is Footer.
    EXPECT_EQ(shown->currentText(), QStringLiteral("Footer"));
    ASSERT_TRUE(pressMenuItemSave(sheet));
    // Nothing was touched in the sheet, yet the item counts as changed: Save has replaced the id
    // "9" with "4".
    EXPECT_TRUE(sheet.itemChanged());
    EXPECT_EQ(editor.item().value("Data").toString(), shown->currentData().toString());
    EXPECT_EQ(editor.item().value("Data").toString(), QStringLiteral("4"));
}

// A new type resets the item's title and target only: classes typed and the
// new-tab box ticked before the type changed are what Save stores.
TEST(MenuItemSheetWindow, ChangingTheTypeKeepsTypedClassesAndTheNewTabChoice)
{
    const QVariantMap item{{"Title", "About"}, {"Type", "0"}, {"Data", "1"}, {"openTarget", "0"}};
    const QVariantList menus{QVariantMap{{"Name", "Primary Menu"}, {"ID", "0"}, {"Data", QVariantList{item}}}};
    MenuItemEditor editor;
    editor.load(item, "0", menus, {QVariantMap{{"name", "Home"}, {"pageId", "1"}}}, {}, "1");
    menuItemManager sheet(editor);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QLineEdit *classes = nullptr, *address = nullptr;
    // The fields have no accessors, so they are told apart by their placeholder and tool tip.
    // These texts are part of what the test depends on.
    for (QLineEdit *field : sheet.findChildren<QLineEdit *>()) {
        if (field->placeholderText() == QLatin1String("Separate classes with spaces"))
            classes = field;
        if (field->toolTip() == QLatin1String("The url this menu item will link to."))
            address = field;
    }
    QComboBox *type = nullptr;
    for (QComboBox *box : sheet.findChildren<QComboBox *>())
        if (box->toolTip() == QLatin1String("The interaction type for the menu item."))
            type = box;
    QCheckBox *newTab = sheet.findChild<QCheckBox *>();
    ASSERT_TRUE(classes && address && type && newTab);
    // The classes and the box are filled in before the type changes, the address after it, because
    // changing the type resets the target.
    QTest::keyClicks(classes, QStringLiteral("btn-main"));
    QTest::mouseClick(newTab, Qt::LeftButton);
    ASSERT_TRUE(newTab->isChecked());
    ASSERT_TRUE(keyComboTo(type, 1)); // Navigate To URL
    EXPECT_EQ(classes->text(), QStringLiteral("btn-main"));
    EXPECT_TRUE(newTab->isChecked());
    QTest::keyClicks(address, QStringLiteral("https://example.com"));
    ASSERT_TRUE(pressMenuItemSave(sheet));
    EXPECT_EQ(editor.item().value("classes").toString(), QStringLiteral("btn-main"));
    EXPECT_EQ(editor.item().value("openTarget").toString(), QStringLiteral("1"));
    // The target was the page id "1" and is now the typed address, while the classes and the
    // new-tab choice have come through the change.
    EXPECT_EQ(editor.item().value("Data").toString(), QStringLiteral("https://example.com"));
}

// A page link's target is chosen in the page picker: its menu lists the
// project's pages with the chosen one checked, and the button shows it.
TEST(MenuItemSheetWindow, ThePageTargetIsChosenInThePagePicker)
{
    const QVariantMap item{{"Title", "Team"}, {"Type", "0"}, {"Data", "2"}, {"openTarget", "0"}};
    const QVariantList menus{QVariantMap{{"Name", "Primary Menu"}, {"ID", "0"}, {"Data", QVariantList{item}}}};
    const QVariantList pages{QVariantMap{{"name", "Home"}, {"pageId", "1"}},
                             QVariantMap{{"name", "about"}, {"pageId", "2"}},
                             QVariantMap{{"name", "contact"}, {"pageId", "3"}}};
    MenuItemEditor editor;
    editor.load(item, "0", menus, pages, {}, "1");
    menuItemManager sheet(editor);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    auto *picker = sheet.findChild<pageSelectPopupBtn *>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    // The item stores the id "2", and the picker shows the name of the page with that id.
    EXPECT_EQ(picker->text(), QStringLiteral("about"));
    ASSERT_TRUE(clickMenuItemOf(picker, QStringLiteral("contact")));
    EXPECT_EQ(picker->text(), QStringLiteral("contact"));
    ASSERT_NE(picker->selectedMenuItem(), nullptr);
    EXPECT_EQ(picker->selectedMenuItem()->text(), QStringLiteral("contact"));
    ASSERT_TRUE(pressMenuItemSave(sheet));
    EXPECT_TRUE(sheet.itemChanged());
    // What is saved is the id of the chosen page and not its name.
    EXPECT_EQ(editor.item().value("Data").toString(), QStringLiteral("3"));
}

// The item sheet lists the project's interactions as they are now: one
// added, renamed or removed while the sheet is open shows in its list, and
// the item's choice stays.
TEST(MenuItemSheetWindow, TheInteractionListFollowsChangesWhileTheSheetIsOpen)
{
    ProjectState state;
    // The menus reach the state through a pointer, so the state is declared before them. The
    // host's other functions do nothing here, apart from the last, which gives the current page's
    // id.
    NavigationMenus menus{NavigationMenus::Host{[&state] { return &state; }, [](const QString &) {}, [] {}, [] {},
                                                [] { return QStringLiteral("1"); }}};
    const QVariantMap item{{"Title", "Go"}, {"Type", "4"}, {"Data", "zunds-interaction-id-1"}, {"openTarget", "0"}};
    menus.setMenus({QVariantMap{{"Name", "Primary Menu"}, {"ID", "0"}, {"Data", QVariantList{item}}}});
    auto interaction = [](const char *name, const char *id) {
        return QVariantMap{{"name", name}, {"interaction-id", id}};
    };
    QVariantList interactions{interaction("Wave", "zunds-interaction-id-1")};
    // The list is captured by reference and returned anew at each call, so the manager sees
    // whatever the variable holds at that time.
    menuManager manager(menus, {[] { return QVariantList(); }, [&interactions] { return interactions; },
                                [] { return QStringLiteral("1"); }});
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    manager.populateData();
    // Opens the sheet for the first item and returns while it is open, which lets the test change
    // the list underneath it.
    manager.editItem(0);
    auto *sheet = manager.findChild<menuItemManager *>();
    ASSERT_NE(sheet, nullptr);
    QComboBox *list = nullptr;
    // Of the boxes on screen, the one that offers "Wave" is the list of interactions. It has to be
    // found now, before the interaction is renamed.
    for (QComboBox *box : sheet->findChildren<QComboBox *>())
        if (box->isVisible() && box->findText(QStringLiteral("Wave")) >= 0)
            list = box;
    ASSERT_NE(list, nullptr);
    auto names = [list] {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"None", "Wave"}));

    // The first interaction gets a new name but keeps its id. The item refers to it by id, so the
    // choice stays and only the text changes to "Wave hello".
    interactions = {interaction("Wave hello", "zunds-interaction-id-1"), interaction("Shake", "zunds-interaction-id-2")};
    // Changing the variable alone does nothing to the open sheet; the notification is what makes
    // it read the list again.
    NotificationBus::instance().post(QStringLiteral("customInteractionsChanged"));
    EXPECT_EQ(names(), (QStringList{"None", "Wave hello", "Shake"}));
    EXPECT_EQ(list->currentText(), QStringLiteral("Wave hello"));
    // Closes the sheet without saving while its manager still exists.
    sheet->reject();
}
