/*
 * Drives the editors for transitions, filters, transforms and shadows, which share one pattern:
 * populate or add fills the items, setters change one item by its index, and value() writes the
 * whole list back as CSS. The tests run as chains of edits, so each expectation depends on the
 * calls before it. Setters that choose a type or keyword return whether anything changed, and the
 * angle setters return the number after clamping.
 */
#include "classes/csslisteditors.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(CSSListEditors, TransitionsAddAfterTheSelectionAndWriteTheWholeList)
{
    CSSTransitionListEditor t;
    t.populate(QStringLiteral("none"));
    EXPECT_TRUE(t.items.isEmpty());
    // The argument is the selected index, with -1 for none; the result is the index of the new
    // item.
    EXPECT_EQ(t.add(-1), 0);
    EXPECT_EQ(t.value(), QStringLiteral("all 0.5s ease 0s"));
    t.populate(QStringLiteral("a 1s, b 1s, c 1s"));
    // The new item goes in after b, which makes the list a, b, all, c. Adding after index 3 then
    // appends at 4.
    EXPECT_EQ(t.add(1), 2);
    EXPECT_EQ(t.items[2].property, QStringLiteral("all"));
    EXPECT_EQ(t.add(3), 4);
    // The text "a 1s" names no timing, so it already counts as ease and choosing that changes
    // nothing.
    EXPECT_FALSE(t.choose(0, QStringLiteral("timing"), QStringLiteral("ease")));
    EXPECT_TRUE(t.choose(0, QStringLiteral("timing"), QStringLiteral("linear")));
    t.setTime(0, QStringLiteral("duration"), QStringLiteral("0.25"), QStringLiteral("s"));
    // An empty delay is left out of the text instead of being written as 0s.
    t.setTime(0, QStringLiteral("delay"), QString(), QStringLiteral("s"));
    EXPECT_TRUE(t.value().startsWith(QLatin1String("a 0.25s linear, b 1s")));
    EXPECT_FALSE(t.remove({}));
    // Five items exist, so index 9 matches nothing and is ignored.
    EXPECT_TRUE(t.remove({0, 1, 2, 3, 4, 9}));
    EXPECT_EQ(t.value(), QString());
    EXPECT_EQ(cssTransitionProperties().size(), 55);
    EXPECT_EQ(cssTransitionProperties().last().title, QStringLiteral("Z Index"));
}

TEST(CSSListEditors, FiltersFollowTheirKind)
{
    CSSFilterListEditor f;
    f.add(-1);
    EXPECT_EQ(f.value(), QStringLiteral("blur(5px)"));
    EXPECT_TRUE(f.setType(0, QStringLiteral("brightness")));
    // A new type brings its own default value; the 5px of the blur is not converted.
    EXPECT_EQ(f.value(), QStringLiteral("brightness(50%)"));
    EXPECT_FALSE(f.setType(0, QStringLiteral("brightness")));
    EXPECT_EQ(f.sliderValue(0), 50);
    EXPECT_EQ(cssFilterKind(QStringLiteral("brightness")).sliderMaximum, 200);
    EXPECT_EQ(cssFilterKind(QStringLiteral("blur")).sliderMaximum, 100);
    f.setType(0, QStringLiteral("hue-rotate"));
    EXPECT_EQ(f.setText(0, QStringLiteral("400"), QString()), 360);
    EXPECT_EQ(f.value(), QStringLiteral("hue-rotate(360deg)"));
    EXPECT_EQ(f.setText(0, QStringLiteral("-20"), QString()), 0);
    // For an angle, empty text counts as 0 and the filter is still written. An empty blur further
    // down keeps its item but disappears from value().
    EXPECT_EQ(f.setText(0, QString(), QString()), 0);
    EXPECT_EQ(f.value(), QStringLiteral("hue-rotate(0deg)"));
    f.setType(0, QStringLiteral("blur"));
    f.setSlider(0, 37, QStringLiteral("px"));
    EXPECT_EQ(f.value(), QStringLiteral("blur(37px)"));
    f.setText(0, QString(), QStringLiteral("px"));
    EXPECT_EQ(f.items.size(), 1);
    EXPECT_EQ(f.value(), QString());
    EXPECT_FALSE(cssFilterKind(QStringLiteral("drop-shadow")).sliderButton);
}

TEST(CSSListEditors, TransformsClampAnglesAndResetOnTypeChange)
{
    CSSTransformListEditor t;
    t.populate(QStringLiteral("translateX(20px) rotate(45deg)"));
    ASSERT_EQ(t.items.size(), 2);
    EXPECT_TRUE(cssTransformHasDial(t.items[1].type));
    EXPECT_EQ(cssTransformUnits(QStringLiteral("translateX")), QStringLiteral("px % em rem vw vh"));
    // With nothing selected the item goes to the end, here index 2 of three.
    EXPECT_EQ(t.add(-1), 2);
    EXPECT_EQ(t.items[2].type, QStringLiteral("scaleY"));
    EXPECT_TRUE(t.setType(2, QStringLiteral("rotateZ")));
    EXPECT_EQ(t.items[2].value, QStringLiteral("10deg"));
    EXPECT_TRUE(t.setType(2, QStringLiteral("perspective")));
    EXPECT_EQ(t.items[2].value, QStringLiteral("10px"));
    EXPECT_FALSE(t.setType(2, QStringLiteral("perspective")));
    EXPECT_EQ(t.setText(1, QStringLiteral("400"), QString()), 360);
    EXPECT_EQ(t.setText(1, QStringLiteral("-5"), QString()), 0);
    t.setText(0, QStringLiteral("50"), QStringLiteral("%"));
    EXPECT_EQ(t.value(), QStringLiteral("translateX(50%) rotate(0deg) perspective(10px)"));
    t.remove({0, 1, 2});
    EXPECT_EQ(t.value(), QString());
}

TEST(CSSListEditors, ShadowsMoveByAngleAndDistance)
{
    CSSShadowListEditor s;
    s.add(-1);
    EXPECT_EQ(s.items[0].angle, 135);
    EXPECT_EQ(s.value(), QStringLiteral("1px 1px 2px #000000"));
    s.add(0);
    EXPECT_EQ(s.items.size(), 2);
    s.setAngle(0, 90);
    s.setDistance(0, 5);
    // Angles run clockwise from straight up, so 90 degrees puts the whole distance on x.
    EXPECT_EQ(s.items[0].x, QStringLiteral("5.000000px"));
    EXPECT_EQ(s.items[0].y, QStringLiteral("0.000000px"));
    s.setAngle(0, 45);
    s.setDistance(0, 10);
    // 10 * sin(45°) is about 7.07 and is kept as whole pixels; y is negative because CSS counts y
    // downwards.
    EXPECT_EQ(s.items[0].x, QStringLiteral("7.000000px"));
    EXPECT_EQ(s.items[0].y, QStringLiteral("-7.000000px"));
    const QString x = s.items[1].x;
    s.setBlur(1, 6);
    EXPECT_EQ(s.items[1].blur, QStringLiteral("6px"));
    EXPECT_EQ(s.items[1].x, x);
    s.populate(QStringLiteral("3px 4px red"));
    // The distance is sqrt(9 + 16) = 5. The missing blur is shown as 0px here but is not added to
    // the written value.
    EXPECT_EQ(s.rowText(0), QStringLiteral("Angle: 143px, Distance: 5px, Blur: 0px"));
    EXPECT_EQ(s.value(), QStringLiteral("3px 4px red"));
    s.setInset(0, true);
    s.setColor(0, QStringLiteral("var(--swatch-var-2)"));
    EXPECT_EQ(s.value(), QStringLiteral("inset 3px 4px var(--swatch-var-2)"));
}
