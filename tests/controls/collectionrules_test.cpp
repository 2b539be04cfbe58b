/*
 * Pins the drawing and paste rules of collections to fixed numbers, colours and strings. The first
 * test reads pure geometry and colour functions, so its checks can run in any order. The second
 * follows clipboard content through two stages: choosing the text, then wrapping it in a script
 * call.
 */
#include "controls/collectionrules.h"
#include "controls/controlcolours.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"

#include <QMimeData>
#include <gtest/gtest.h>

using namespace zunds;

TEST(CollectionRules, CardsHeadersAndLabels)
{
    EXPECT_EQ(gridItemCardRect(), QRectF(3, 25, 74, 74));
    // Neither flag simply overrides the other: the second lowers 0.3 to 0.08 without the first,
    // and 1 to 0.3 with it.
    EXPECT_EQ(gridItemCardFill(false, false), greyColour(1, 0.3));
    EXPECT_EQ(gridItemCardFill(true, false), greyColour(1, 1));
    EXPECT_EQ(gridItemCardFill(false, true), greyColour(1, 0.08));
    EXPECT_EQ(gridItemCardFill(true, true), greyColour(1, 0.3));
    EXPECT_EQ(collectionHeaderBackground(false, false), QColor(Qt::white));
    // name() gives #rrggbb without alpha, so transparency is not checked here.
    EXPECT_EQ(collectionHeaderBackground(true, false).name(), QStringLiteral("#202122"));
    EXPECT_EQ(collectionHeaderBackground(false, true), greyColour(1, 0.8));
    EXPECT_EQ(collectionHeaderBackground(true, true), greyColour(0, 0.4));
    EXPECT_EQ(sectionLabelX(QString()), 12);
    EXPECT_EQ(sectionLabelX(QStringLiteral("sections")), 34);
}

TEST(CollectionRules, PasteTextPrefersPlainTextAndIsSentAsOneLiteral)
{
    QMimeData both;
    both.setText(QStringLiteral("plain"));
    both.setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 rich}"));
    EXPECT_EQ(collectionPasteText(&both), QStringLiteral("plain"));
    QMimeData richOnly;
    richOnly.setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 rich}"));
    // With no plain text the RTF source comes back as it stands, markup included.
    EXPECT_EQ(collectionPasteText(&richOnly), QStringLiteral("{\\rtf1 rich}"));
    QMimeData none;
    EXPECT_EQ(collectionPasteText(&none), QString());
    EXPECT_EQ(collectionPasteText(nullptr), QString());

    const QString tricky = QStringLiteral("it's \"quoted\" \\ and ');alert(1);//");
    // The expected value uses the same helpers, so this checks the order, cleaning before quoting,
    // rather than their output.
    EXPECT_EQ(canvasPasteScript(tricky), QStringLiteral("pasteEvent(") +
                                             jsLiteral(cleanPasteContentForText(tricky)) +
                                             QStringLiteral(")"));
    // Two lines arrive joined by a break.
    EXPECT_TRUE(canvasPasteScript(QStringLiteral("one\ntwo")).contains(QStringLiteral("one<br>two")));
}
