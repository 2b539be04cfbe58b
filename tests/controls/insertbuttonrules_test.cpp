// Where a set table's hover insert button appears.
#include "controls/insertbuttonrules.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(InsertButtonRules, PositionsNearRowEdgesOnly)
{
    InsertButtonRules rules;
    rules.visible = QRectF(0, 0, 200, 200);
    for (int i = 0; i < 3; ++i)
        rules.rows << QRectF(0, i * 30, 200, 30);
    struct Case
    {
        qreal y;
        std::optional<int> position;
    };
    // Threshold 10, strict: 9 points from an edge offers it, 10 does not.
    const QList<Case> cases = {{39, 1}, {40, std::nullopt}, {49, std::nullopt}, {50, std::nullopt},
                               {51, 2}, {0, 0},             {89.5, 3},           {150, std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(rules.insertionIndexForPoint(QPointF(50, c.y)), c.position) << c.y;
    EXPECT_TRUE(rules.pointIsBelowLastRow(QPointF(50, 150)));
    EXPECT_FALSE(rules.pointIsBelowLastRow(QPointF(50, 80)));
    InsertButtonRules empty;
    empty.visible = QRectF(0, 0, 200, 200);
    EXPECT_EQ(empty.insertionIndexForPoint(QPointF(5, 5)), 0);
    EXPECT_TRUE(empty.pointIsBelowLastRow(QPointF(5, 5)));

    // The button sits centred on the edge, kept 6 points inside.
    EXPECT_EQ(rules.buttonFrame(1, 18), QRectF(91, 21, 18, 18));
    EXPECT_EQ(rules.buttonFrame(0, 18), QRectF(91, 6, 18, 18));
    EXPECT_EQ(rules.buttonFrame(3, 18), QRectF(91, 93, 18, 18));
}
