// The asset windows' own widgets without the canvas.
#include "assets/ui/assetgrid.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appsettableview.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHelpEvent>
#include <QFile>
#include <QMenu>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;

// Drives the SVG tile renderer, the asset grid, the set table and the grid's tile delegate
// directly, and compares what they return or show. Each test builds its own model and widgets on
// the stack, so no widget state carries over to the next. Grid and table get a model and a fixed
// size before any position is asked for, because the test points are worked out from that layout.
// The table and the badge tests also show their widget, since they check visibility and tooltips.
TEST(AssetWidgets, SvgTilesScaleTheShorterSideAndRefuseAZeroSide)
{
    QTemporaryDir dir;
    auto svg = [&](const char *name, const char *size) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + size + "><rect width=\"10\" height=\"10\"/></svg>");
        return path;
    };
    // The shorter side becomes 100: 20 is scaled by 5, so 40 becomes 200.
    EXPECT_EQ(assetSvgTileImage(svg("wide.svg", "width=\"40\" height=\"20\"")).size(), QSize(200, 100));
    // A height of zero leaves no ratio to scale by, so the result is a null image, the same answer
    // as for a missing file.
    EXPECT_TRUE(assetSvgTileImage(svg("flat.svg", "viewBox=\"0 0 40 0\"")).isNull());
    EXPECT_TRUE(assetSvgTileImage(dir.filePath(QStringLiteral("none.svg"))).isNull());
}

TEST(AssetWidgets, TheGridMenuOffersSelectAllDeselectAllOrManageMode)
{
    appAssetCollectionView grid;
    QStringListModel model({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    grid.setModel(&model);
    grid.resize(400, 300);
    QCheckBox manage;
    grid.manageSwitch = &manage;
    const QPoint empty(390, 290);
    // Returns the first action's text, or an empty string without a menu or actions. The text is
    // copied out before the menu is deleted, as the caller owns the menu.
    auto title = [&] {
        QMenu *menu = grid.menuForPosition(empty);
        const QString text = menu && !menu->actions().isEmpty() ? menu->actions().first()->text() : QString();
        delete menu;
        return text;
    };
    EXPECT_EQ(title(), QStringLiteral("Manage Mode"));
    manage.setChecked(true);
    grid.setManageMode(true);
    grid.selectRows({0, 1});
    EXPECT_EQ(title(), QStringLiteral("Select All"));
    grid.selectRows({0, 1, 2});
    EXPECT_EQ(title(), QStringLiteral("Deselect All"));
    // Items that do not count: two selected of three count as all.
    grid.selectRows({0, 1});
    // With an offset of 1, the three rows count as two, so the two selected ones are already all
    // of them.
    grid.selectAllOffSet = 1;
    EXPECT_EQ(title(), QStringLiteral("Deselect All"));
    grid.deselectAll();
    EXPECT_TRUE(grid.selectedRows().isEmpty());
    // Leaving manage mode keeps one item selected.
    grid.selectRows({1, 2});
    grid.setManageMode(false);
    // Of the selected rows 1 and 2, the first one stays.
    EXPECT_EQ(grid.selectedRows(), QList<int>{1});
}

TEST(AssetWidgets, TheSetTableOffersInsertPositionsBetweenRowsButNotAboveTheFirst)
{
    appSetTableView table;
    QStandardItemModel model;
    for (const char *name : {"All", "Photos", "Icons"})
        model.appendRow(new QStandardItem(QLatin1String(name)));
    table.setModel(&model);
    table.resize(200, 200);
    table.show();
    const int rowHeight = table.rowHeight(0);
    // Three pixels into the second row is still close enough to the border above it, which gives
    // position 1.
    EXPECT_EQ(table.insertionIndexAt(QPoint(50, rowHeight + 3)), std::optional<int>(1));
    EXPECT_EQ(table.insertionIndexAt(QPoint(50, 2)), std::nullopt);
    // Below the last of the three rows the position is 3, which appends.
    EXPECT_EQ(table.insertionIndexAt(QPoint(50, rowHeight * 3 + 40)), std::optional<int>(3));
    // Starts at a value no position can have, so the 2 below can only come from the signal.
    int asked = -1;
    QObject::connect(&table, &appSetTableView::didRequestInsertAtIndex, [&](int position) { asked = position; });
    table.showButtonAtInsertionIndex(2);
    EXPECT_TRUE(table.insertButton()->isVisible());
    table.insertButton()->click();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(table.insertButton()->isVisible());
}

// Hovering a tile's badges and its remove button shows what each means; the
// rest of the tile shows the file's name.
TEST(AssetWidgets, TileBadgesAndTheRemoveButtonExplainThemselves)
{
    QStandardItemModel model;
    auto tile = [&](const QString &name, bool embedded, bool large, double mb) {
        auto *item = new QStandardItem(name);
        item->setData(name, Qt::ToolTipRole);
        item->setData(embedded, AssetGridModel::EmbeddedRole);
        item->setData(large, AssetGridModel::LargeRole);
        item->setData(mb, AssetGridModel::SizeMBRole);
        item->setData(QFileInfo(name).completeBaseName().endsWith(QLatin1String("@2x")), AssetGridModel::RetinaRole);
        model.appendRow(item);
    };
    tile(QStringLiteral("linked@2x.png"), false, false, 0.1);
    tile(QStringLiteral("a@2x.png"), true, true, 2.0);
    appAssetCollectionView grid;
    // The grid is the delegate's parent and deletes it, because setItemDelegate does not take
    // ownership.
    auto *delegate = new assetManagerGridItem(&grid);
    delegate->showRemoveFromGroup = true;
    grid.setItemDelegate(delegate);
    grid.setModel(&model);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Hides the previous tooltip and waits until it is gone, otherwise its text could be read as
    // the answer for this point. The event is sent synchronously, so the result can be read
    // straight after it.
    auto hover = [&](int row, QPoint offset) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QRect rect = grid.visualRect(model.index(row, 0));
        const QPoint at = rect.topLeft() + offset;
        QHelpEvent event(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QRect first = grid.visualRect(model.index(0, 0));
    // Offsets from the tile's top left corner: (16, 15) for the first badge and (38, 15) for the
    // second.
    const QPoint badgeA(1 + 6 + 9, 1 + 6 + 8), badgeB(badgeA + QPoint(22, 0));
    // The rectangle is placed at the origin, so the centre is an offset within the tile like the
    // other points.
    const QPoint remove = delegate->removeButtonRect(QRect(QPoint(), first.size()).adjusted(1, 1, -1, -1)).center();
    const QPoint middle(first.width() / 2, first.height() / 2);
    struct Case
    {
        int row;
        QPoint at;
        const char *shown;
    };
    const QList<Case> cases = {
        {0, badgeA, "linked@2x.png"}, // the link badge: the name
        {0, badgeB, "@2x Variant"},
        {1, badgeA, "Large Asset Size: 2.0 MB"},
        {1, badgeB, ""}, // beside the warning the retina badge says nothing
        {1, remove, "Remove From Group"},
        {1, middle, "a@2x.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        // An expected "" also matches the null string that hover returns when no tooltip is
        // visible, since QString compares the two as equal.
        EXPECT_EQ(hover(c.row, c.at), QString::fromUtf8(c.shown));
    }
}
