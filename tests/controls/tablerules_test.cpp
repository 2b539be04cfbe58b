/*
 * Checks the decisions tables make before they draw a row or open a menu: reading text flags,
 * indenting a layer's selection, choosing the rows a context menu acts on, and picking row and
 * card colours. The functions take plain values and return rectangles, lists or colours, so no
 * table is built. Layer rows carry their colour and global flag as text, which is why the reading
 * of such text matters here.
 */
#include "controls/controlcolours.h"
#include "controls/tablerules.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(TableRules, TextFlagsReadAsStoredFilesMeanThem)
{
    struct Case
    {
        const char *text;
        bool value;
    } cases[] = {
        {"1", true},    {"true", true}, {"YES", true},    {"  t", true}, {"+007", true},
        {"-2", true},   {"0", false},   {"false", false}, {"", false},   {"no", false},
        {"000", false}, {" ", false},   {"None", false},  {"x1", false},
    };
    // Leading spaces, a sign and zeros are passed over, and the next character decides: "+007"
    // comes down to 7 and is true, while "x1" stops at x and is false.
    for (const Case &c : cases)
        EXPECT_EQ(textReadsTrue(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(TableRules, LayerTreeSelectionIndentsColouredOrGlobalSectionsAndGroups)
{
    const QRectF bounds(0, 0, 240, 24);
    const QRectF indented(4, 0, 236, 24);
    struct Case
    {
        const char *tagName, *layerColor, *isGlobal;
        QRectF expected;
    } cases[] = {
        {"Zund", "None", "1", indented},                                     // global section without colour
        {"Zund", "#FF0000", "0", indented},                                  // section with a colour
        {"group", "blue", "0", indented},   {"Zund", "None", "0", bounds},   // plain section
        {"group", "None", "false", bounds}, {"div", "#FF0000", "1", bounds}, // elements always span the row
    };
    // The indent moves the left edge by 4 and keeps the right edge at 240. It takes a section or
    // group tag, plus either a colour other than "None" or, for a section, a true global flag.
    for (const Case &c : cases) {
        layerRowNode node;
        node.tagName = QString::fromLatin1(c.tagName);
        node.layerColor = QString::fromLatin1(c.layerColor);
        node.isGlobal = QString::fromLatin1(c.isGlobal);
        EXPECT_EQ(layerTreeSelectionRect(bounds, node), c.expected) << c.tagName << " " << c.layerColor;
    }
    EXPECT_EQ(layerTreeSelectionRect(bounds, std::nullopt), bounds); // outside a layer tree
}

TEST(TableRules, ContextMenuSelection)
{
    EXPECT_EQ(contextMenuSelection(3, {1}), QList<int>{3});
    EXPECT_EQ(contextMenuSelection(3, {}), QList<int>{3});
    // Several selected rows are kept even though the clicked row 3 is not among them; a single
    // other row is replaced by it. The parentheses around the expected list keep the macro from
    // splitting it at its commas.
    EXPECT_EQ(contextMenuSelection(3, QList<int>({0, 1, 2})), QList<int>({0, 1, 2}));
    EXPECT_FALSE(contextMenuSelection(-1, {1}));
}

TEST(TableRules, RowAndCardColours)
{
    EXPECT_EQ(appTableRowSelection(false).fill.name(), QStringLiteral("#ececec"));
    EXPECT_EQ(appTableRowSelection(true).stroke.name(), QStringLiteral("#5b5d5e"));
    EXPECT_EQ(appTableRowAltSelection(false).fill, greyColour(0, 0.1));
    EXPECT_EQ(appTableRowAltSelection(true).fill, greyColour(1, 0.2));
    const QColor accent(0, 100, 200);
    EXPECT_EQ(iosStyleRowSelection(false, false, accent).fill, QColor(Qt::white));
    EXPECT_EQ(iosStyleRowSelection(true, false, accent).fill.alpha(), 0);
    EXPECT_EQ(iosStyleRowSelection(true, true, accent).fill, accent);
    // The outline has the accent even with both flags off.
    EXPECT_EQ(iosStyleRowSelection(false, false, accent).stroke, accent);
    EXPECT_EQ(layerIconTint(false), greyColour(0, 0.3));

    const CellCard light = tableCellCard(QSizeF(200, 40), false);
    // Half a point is taken off each side, so a one-point outline covers whole points and stays
    // within the cell.
    EXPECT_EQ(light.rect, QRectF(0.5, 0.5, 199, 39));
    EXPECT_EQ(light.radius, 6);
    EXPECT_EQ(light.stroke, greyColour(0, 0.15));
    const CellCard dark = tableCellCard(QSizeF(200, 40), true);
    EXPECT_EQ(dark.fill, greyColour(1, 0.1));
    EXPECT_EQ(dark.stroke.alpha(), 0);
}
