// The asset manager's group table as the user drives it: "New Group", then
// the row menu's Duplicate and Delete (asked first; Cancel keeps the group).
#include "../assettestsupport.h"

#include "assets/assetmanagermodel.h"
#include "assets/assetrecords.h"
#include "assets/ui/newassetmanager.h"
#include "controls/ui/appsettableview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Drives the group table of a shown asset manager with synthetic mouse input and compares what the
// table displays with the group array of the harness state. The first helper reads column 0 as a
// list, so a position in that list is a table row. The second opens a row's context menu and
// triggers an entry by its text. The test is one sequence: its counts are measured from the row
// count taken before the first click.
QStringList groupTableNames(const appSetTableView *table)
{
    QStringList names;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        names << table->model()->index(row, 0).data().toString();
    return names;
}

// Opens the row's menu with a right click and chooses `action` in it.
bool chooseInRowMenu(appSetTableView *table, int row, const QString &action)
{
    const QRect rect = table->visualRect(table->model()->index(row, 0));
    QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(), table->viewport()->mapToGlobal(rect.center()));
    // The event is handled before sendEvent returns, so the menu has to be open by then and must
    // not block.
    QApplication::sendEvent(table->viewport(), &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction *item : menu->actions())
        if (item->text() == action) {
            // Triggering does not close the popup, so it is closed by hand; left open, it could be
            // taken for the next row's menu.
            item->trigger();
            menu->close();
            return true;
        }
    menu->close();
    return false;
}

} // namespace

TEST(AssetGroupsTable, NewGroupThenDuplicateAndDeleteFromTheRowMenu)
{
    AssetHarness h;
    AssetManagerModel model(*h.doc);
    model.processAddingNewAsset(writeImage(h.file(QStringLiteral("a.png")), QSize(20, 10)), false);
    model.refreshLibrary(kAllAssetGroup);
    newAssetManager manager(model);
    manager.resize(900, 600);
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    appSetTableView *table = manager.assetGroupTable();
    const int before = table->model()->rowCount();

    QToolButton *add = nullptr;
    for (QToolButton *button : manager.findChildren<QToolButton *>())
        if (button->text() == QStringLiteral("New Group"))
            add = button;
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(table->model()->rowCount(), before + 1);
    const int row = groupTableNames(table).indexOf(QStringLiteral("New Asset Group"));
    // An index of -1 means the name is absent, and 0 is the All row.
    ASSERT_GT(row, 0) << groupTableNames(table).join(",").toStdString();
    // The array count equals the row count, so the All row has a record too.
    EXPECT_EQ(assetCount(h.state.assetGroupArray), before + 1);

    ASSERT_TRUE(chooseInRowMenu(table, row, QStringLiteral("Duplicate")));
    EXPECT_EQ(groupTableNames(table).count(QStringLiteral("New Asset Group")), 2);
    EXPECT_EQ(assetCount(h.state.assetGroupArray), before + 2);

    // The copy has the same name, so the row found earlier still serves for both Delete attempts.
    h.answers = {false};
    ASSERT_TRUE(chooseInRowMenu(table, row, QStringLiteral("Delete")));
    EXPECT_EQ(assetCount(h.state.assetGroupArray), before + 2) << "Cancel keeps the group";
    ASSERT_FALSE(h.alerts.isEmpty());
    EXPECT_TRUE(h.alerts.last().startsWith(QStringLiteral("Are you sure you would like to delete this asset group?")));
    h.answers = {true};
    ASSERT_TRUE(chooseInRowMenu(table, row, QStringLiteral("Delete")));
    EXPECT_EQ(assetCount(h.state.assetGroupArray), before + 1);
    EXPECT_EQ(groupTableNames(table).count(QStringLiteral("New Asset Group")), 1);
    // The All row has no menu: it cannot be duplicated or deleted.
    EXPECT_FALSE(chooseInRowMenu(table, 0, QStringLiteral("Delete")));
}
