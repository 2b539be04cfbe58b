// The asset windows' own widgets without the canvas.
#include "assets/ui/assetgrid.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appsettableview.h"

#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;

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
    EXPECT_EQ(assetSvgTileImage(svg("wide.svg", "width=\"40\" height=\"20\"")).size(), QSize(200, 100));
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
    grid.selectAllOffSet = 1;
    EXPECT_EQ(title(), QStringLiteral("Deselect All"));
    grid.deselectAll();
    EXPECT_TRUE(grid.selectedRows().isEmpty());
    // Leaving manage mode keeps one item selected.
    grid.selectRows({1, 2});
    grid.setManageMode(false);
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
    EXPECT_EQ(table.insertionIndexAt(QPoint(50, rowHeight + 3)), std::optional<int>(1));
    EXPECT_EQ(table.insertionIndexAt(QPoint(50, 2)), std::nullopt);
    EXPECT_EQ(table.insertionIndexAt(QPoint(50, rowHeight * 3 + 40)), std::optional<int>(3));
    int asked = -1;
    QObject::connect(&table, &appSetTableView::didRequestInsertAtIndex, [&](int position) { asked = position; });
    table.showButtonAtInsertionIndex(2);
    EXPECT_TRUE(table.insertButton()->isVisible());
    table.insertButton()->click();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(table.insertButton()->isVisible());
}
