/*
 * Tests the table view's right-click rule and the painting of the row and cell widgets. The table
 * test drives menuForEvent with points taken from the laid out rows and reads the selection back.
 * The row tests build small widget trees, set state on the row and then call grab(), because
 * painting is also the moment when a layer row updates the tints and identifiers of its child
 * widgets. A check on those therefore has to follow a grab. ThemeGuard sets the theme and returns
 * it to light when its scope ends.
 */
#include "controls/controlcolours.h"
#include "themeguard.h"
#include "controls/controltheme.h"
#include "controls/ui/tables.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// The selection model promises no row order, so the rows are sorted to make them comparable with a
// fixed list.
QList<int> selectedRows(const QTableView &table)
{
    QList<int> rows;
    for (const QModelIndex &index : table.selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A layer-tree row: one cell (column 0) holding an icon, a title field, a
// visibility button and an indicator.
struct LayerRow
{
    // Declared first because the members below are created as its children, in order: cell needs
    // row, and the parts need cell. The row owns them all through Qt's parent links, so nothing is
    // deleted by hand.
    layerTreeTableRowView row;
    QWidget *cell = new QWidget(&row);
    QWidget *icon = new QWidget(cell);
    QLineEdit *title = new QLineEdit(cell);
    QPushButton *visibility = new QPushButton(cell);
    QWidget *indicator = new QWidget(cell);
    LayerRow()
    {
        cell->setGeometry(0, 0, 240, 24);
        icon->setGeometry(4, 0, 20, 24);
        title->setGeometry(30, 0, 150, 24);
        visibility->setCheckable(true);
        visibility->setGeometry(200, 0, 20, 24);
        indicator->setGeometry(224, 0, 10, 24);
        // The row recognises these three parts by tag. The title has none, yet selecting the row
        // must still make it read-only.
        setViewTag(icon, layerTreeTableRowView::iconTag);
        setViewTag(visibility, layerTreeTableRowView::visibilityTag);
        setViewTag(indicator, layerTreeTableRowView::indicatorTag);
        row.resize(240, 24);
    }
};

} // namespace

TEST(TablesUi, RightClickSelectsOneRowUnlessSeveralAreSelected)
{
    QStandardItemModel model(5, 1);
    appTableView table;
    table.setModel(&model);
    QMenu menu;
    table.setMenu(&menu);
    table.resize(200, 400);
    // Shown at a fixed size so that visualRect gives real row positions for the points below.
    table.show();
    const auto rowPoint = [&table](int row) {
        return table.visualRect(table.model()->index(row, 0)).center();
    };

    // With one row selected, a right click on another moves the selection: row 1 gives way to row
    // 3 before the menu is returned.
    table.selectRow(1);
    EXPECT_EQ(table.menuForEvent(rowPoint(3)), &menu);
    EXPECT_EQ(selectedRows(table), QList<int>{3});

    table.clearSelection();
    // The Select flag adds to what is selected, so three passes leave rows 0, 1 and 2 selected
    // together.
    for (int row : {0, 1, 2})
        table.selectionModel()->select(model.index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Row 4 is outside the selection, but with several rows selected the click leaves them alone
    // and still returns the menu.
    EXPECT_EQ(table.menuForEvent(rowPoint(4)), &menu);
    EXPECT_EQ(selectedRows(table), QList<int>({0, 1, 2}));

    // Below the last row: no menu, selection untouched.
    EXPECT_EQ(table.menuForEvent(QPoint(20, 390)), nullptr);
    EXPECT_EQ(selectedRows(table), QList<int>({0, 1, 2}));
}

TEST(TablesUi, LayerRowMarksItsPartsForThemeSelectionAndHiddenState)
{
    ThemeGuard guard(false);
    LayerRow layer;
    layerRowNode node;
    node.tagName = QStringLiteral("Zund");
    node.isGlobal = QStringLiteral("1");
    node.isHidden = QStringLiteral("true");
    // The node is in place before the first paint, since its fields decide the tint and the
    // checked state tested next.
    layer.row.node = node;

    // Painting does the marking here: the icon tint and the visibility button are checked only
    // after this call.
    layer.row.grab();
    EXPECT_EQ(viewContentTint(layer.icon), greyColour(0, 0.3));
    EXPECT_TRUE(layer.visibility->isChecked());
    // The selection starts at the icon's left edge, x = 4, and runs to the row's right edge, so
    // its width is 240 - 4 = 236.
    EXPECT_EQ(layer.row.selectionRect(), QRectF(4, 0, 236, 24));

    // Selected in the light theme: accent fill from x = 4, white icon,
    // indicator "selected"; the title is no longer editable.
    layer.row.setSelected(true);
    EXPECT_TRUE(layer.title->isReadOnly());
    const QImage picture = layer.row.grab().toImage();
    EXPECT_EQ(viewContentTint(layer.icon), QColor(Qt::white));
    EXPECT_EQ(viewIdentifier(layer.indicator), QStringLiteral("selected"));
    // x = 2 lies left of the fill. x = 190 lies in the gap between the title, which ends at 180,
    // and the button at 200, so it shows the row's own fill and not a child widget.
    EXPECT_NE(picture.pixel(2, 12), picture.pixel(190, 12));

    // Deselected and redrawn: the indicator is cleared.
    layer.row.setSelected(false);
    layer.row.grab();
    EXPECT_EQ(viewIdentifier(layer.indicator), QString());

    // Dark theme: the visibility button is marked, and stays so afterwards.
    ControlTheme::instance().setAppDarkMode(true);
    layer.row.grab();
    EXPECT_EQ(viewIdentifier(layer.visibility), QStringLiteral("darkmode"));
    EXPECT_EQ(viewContentTint(layer.icon), greyColour(1, 0.3));
    ControlTheme::instance().setAppDarkMode(false);
    // Back in the light theme the button keeps its mark, unlike the indicator, which a repaint
    // clears.
    layer.row.grab();
    EXPECT_EQ(viewIdentifier(layer.visibility), QStringLiteral("darkmode"));
}

TEST(TablesUi, GroupedRowsCellsAndFlatRowsDrawInBothThemes)
{
    for (bool dark : {false, true}) {
        // Made inside the loop, so each pass ends by restoring the light theme.
        ThemeGuard guard(dark);
        iOSStyleTableRowView grouped;
        grouped.resize(200, 30);
        EXPECT_EQ(grouped.selectionRect(), QRectF(0, 0, 200, 30)); // without a parent table
        QWidget table;
        auto *first = new QWidget(&grouped);
        auto *second = new QWidget(&grouped);
        second->setGeometry(120, 0, 80, 30);
        first->setGeometry(10, 0, 100, 30);
        // Once a parent table is set, the selection shrinks from the whole row to the first
        // child's frame, x 10 to 110. The second child at 120 stays outside it.
        grouped.setParentTable(&table);
        EXPECT_EQ(grouped.selectionRect(), QRectF(10, 0, 100, 30));

        appTableRowView flat;
        appTableRowViewAlt alt;
        appTableCellView card, title;
        title.titleMode = true;
        iosStyleTableCell iosCard;
        for (QWidget *w : std::initializer_list<QWidget *>{&flat, &alt, &card, &title, &iosCard})
            w->resize(120, 30);
        // Taken before any row is selected. It serves as the reference for both flat and alt,
        // which have the same size.
        const QImage unselected = flat.grab().toImage();
        flat.setSelected(true);
        alt.setSelected(true);
        grouped.primaryMode = true;
        grouped.setSelected(true);
        EXPECT_NE(flat.grab().toImage(), unselected) << dark;
        EXPECT_NE(alt.grab().toImage(), unselected) << dark;
        // x = 60 is inside the selection, which spans 10 to 110, and x = 5 is left of it, so a
        // fill over the whole row would fail here.
        EXPECT_NE(grouped.grab().toImage().pixel(60, 15), grouped.grab().toImage().pixel(5, 15)) << dark;
        // A card shows except in title mode.
        EXPECT_NE(card.grab().toImage(), title.grab().toImage()) << dark;
        // Both cell classes have to paint the same card, pixel for pixel.
        EXPECT_EQ(card.grab().toImage(), iosCard.grab().toImage()) << dark;
    }
}
