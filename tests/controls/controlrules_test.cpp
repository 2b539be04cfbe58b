/*
 * Checks the rules behind the controls as plain functions: sizes and frames, asset lookup, theme
 * colours and list filtering. No widget is created; each test passes in sizes, flags or strings
 * and compares the returned value with a worked result. Functions that may have no answer are
 * tested for a false result, and such answers are asserted before they are dereferenced. The tests
 * share only the colour formatter and no mutable state, so they can run in any order.
 */
#include "controls/arrayfilter.h"
#include "controls/controlcolours.h"
#include "controls/controlgeometry.h"

#include <gtest/gtest.h>

using namespace zunds;

// HexRgb leaves out alpha and toUpper fixes the letter case, so expected strings must be upper
// case. Translucent colours are compared as QColor instead, or a wrong alpha would go unnoticed.
static QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb).toUpper();
}

TEST(SegmentLayout, EqualWidthsAndSwipes)
{
    // Three segments of 59 take 177 of the 182, so the result is less than a plain third, which
    // would be 60 after rounding down.
    EXPECT_EQ(equalSegmentWidth(182, 3, false), 59);
    EXPECT_EQ(equalSegmentWidth(182, 3, true), 59);
    EXPECT_FALSE(equalSegmentWidth(182, 0, false));
    // No wrap at either end; a zero delta stays.
    EXPECT_EQ(swipeTargetSegment(1, 4, 3), 2);
    // Only the sign of the delta counts: a swipe of 4 still moves one segment, from 1 to 2 or from
    // 1 to 0.
    EXPECT_EQ(swipeTargetSegment(1, -4, 3), 0);
    EXPECT_FALSE(swipeTargetSegment(2, 4, 3));
    EXPECT_FALSE(swipeTargetSegment(0, -4, 3));
    EXPECT_FALSE(swipeTargetSegment(1, 0, 3));
    EXPECT_EQ(segmentIconName(QStringLiteral("align-left"), true), QStringLiteral("align-left-hvr"));
    EXPECT_EQ(segmentIconName(QStringLiteral("align-left"), false), QStringLiteral("align-left"));
}

TEST(PillGeometry, LabelAndOverlayPills)
{
    // The pill is 20 wider than the 40 wide text, and centring it in 100 puts x at (100 - 60) / 2
    // = 20.
    const auto pill = pillLabelShape(QSizeF(40, 16), QSizeF(100, 30), TextAlign::Center, false, true);
    EXPECT_EQ(pill.rect.width(), 60);
    EXPECT_EQ(pill.rect.height(), 18.5);
    EXPECT_EQ(pill.radius, 8);
    EXPECT_EQ(pill.rect.x(), 20);
    const auto plain = pillLabelShape(QSizeF(40, 16), QSizeF(100, 30), TextAlign::Right, true, false);
    // Here the padding is 10, giving a width of 50. Right alignment puts x at 100 - 50, and the
    // full label height is used.
    EXPECT_EQ(plain.rect, QRectF(50, 0, 50, 30));
    EXPECT_EQ(plain.radius, 3);
    // An overlay label narrower than its text: 3 wider than itself.
    const auto overlay = overlayPillShape(QSizeF(80, 14), QSizeF(60, 20), TextAlign::Left, true);
    EXPECT_EQ(overlay.rect.width(), 63);
    EXPECT_EQ(overlay.radius, 9);
}

TEST(FieldGeometry, PaddingAndFontFitting)
{
    const QRectF r(0, 0, 200, 20);
    EXPECT_EQ(paddedTextRect(r, QString(), QStringLiteral("true"), QString()).width(), 185);
    // The third string replaces the default padding of 15: 200 - 32 = 168.
    EXPECT_EQ(paddedTextRect(r, QString(), QStringLiteral("true"), QStringLiteral("32")).width(), 168);
    // Left padding moves the left edge and shrinks the width by the same 15, so the right edge
    // stays at 200.
    EXPECT_EQ(paddedTextRect(r, QStringLiteral("true"), QString(), QString()), QRectF(15, 0, 185, 20));
    // The flags are text, and neither "TRUE" nor "yes" counts as "true", so the rectangle is
    // unchanged.
    EXPECT_EQ(paddedTextRect(r, QStringLiteral("TRUE"), QStringLiteral("yes"), QString()), r);

    // A text 10 wide per point in a 120 wide label fits at 11.5.
    const auto width = [](double size) { return size * 10; };
    // At 11.5 the text measures 115. Size 12 would measure exactly 120 and is not accepted.
    EXPECT_EQ(fitFontSize(13, 8, 120, width), 11.5);
    // Even size 8 measures 80 and overflows 60, but the minimum is returned rather than something
    // smaller.
    EXPECT_EQ(fitFontSize(13, 8, 60, width), 8);

    const QRectF suffix = suffixLabelRect(QRectF(0, 0, 100, 22), QSizeF(30, 14));
    // x is 100 - 30 = 70 and y is (22 - 14) / 2 = 4. The width is 6 less than the text size passed
    // in, so the right edge ends at 94.
    EXPECT_EQ(suffix, QRectF(70, 4, 24, 14));
}

TEST(StripGeometry, SubviewsAndDividers)
{
    const auto frames = fitSubviewFrames(3, 300, 0, 30);
    // An assertion, because the lines below index into the list and must not run if it is short.
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[1], QRectF(100, 0, 100, 30));
    EXPECT_EQ(frames[2].x(), 200);
    EXPECT_EQ(splitViewDividerRect(QSizeF(10, 80), true, true), QRectF(0, 0, 2, 80));
    EXPECT_EQ(splitViewDividerRect(QSizeF(10, 80), false, false), QRectF(0, 0, 10, 0.5));
}

TEST(ViewExtensions, AutoresizingBitsAndFrames)
{
    // Passing true clears the flexible bit (63 - 1 = 62) and passing false sets it.
    EXPECT_EQ(fixLeftEdge(63, true), 62u);
    EXPECT_EQ(fixLeftEdge(0, false), 1u);
    // Setting the bit twice still gives 2, so the call must set it rather than add or toggle.
    EXPECT_EQ(fixWidth(fixWidth(0, false), false), 2u);
    EXPECT_EQ(fixTopEdge(0, false), unsigned(FlexibleMinYMargin));
    EXPECT_EQ(fixBottomEdge(0, false), unsigned(FlexibleMaxYMargin));
    // Flexible width and a flexible left margin share the change.
    const QRectF moved = autoresizedFrame(QRectF(10, 10, 100, 20), FlexibleWidth | FlexibleMinXMargin,
                                          QSizeF(200, 100), QSizeF(300, 100));
    // The parent grows by 100, split 50 and 50: x goes from 10 to 60 and the width from 100 to
    // 150. The right margin stays at 90, and the height is kept because the parent's height did
    // not change.
    EXPECT_EQ(moved, QRectF(60, 10, 150, 20));
}

TEST(ViewExtensions, AssetPathToUrl)
{
    QStringList asked;
    // Records each request and always finds a URL, so the test can see both whether the lookup was
    // asked and with which name and extension.
    const auto lookup = [&asked](const QString &name, const QString &ext) -> std::optional<QUrl> {
        asked << name + QLatin1Char('|') + ext;
        return QUrl(QStringLiteral("qrc:/") + name + QLatin1Char('.') + ext);
    };
    const QUrl receiver(QStringLiteral("text"));
    // An empty path returns the receiver without a lookup; the list checked below has no entry for
    // it.
    EXPECT_EQ(assetPathToUrl(QString(), receiver, lookup), receiver);
    EXPECT_TRUE(assetPathToUrl(QStringLiteral("img/hero.jpg"), receiver, lookup));
    EXPECT_TRUE(assetPathToUrl(QStringLiteral("imgs.png"), receiver, lookup));
    // The folder stays in the name and only the extension is split off. The extra parentheses keep
    // the commas in the braces from being read as macro arguments.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("img/hero|jpg"), QStringLiteral("imgs|png")}));
    EXPECT_EQ(assetPathToUrl(QStringLiteral("/Users/a/b.png"), receiver, lookup)->toLocalFile(),
              QStringLiteral("/Users/a/b.png"));
    EXPECT_TRUE(assetPathToUrl(QStringLiteral("ab"), receiver, lookup));
    // An absolute path containing a space gives no URL, unlike the one above.
    EXPECT_FALSE(assetPathToUrl(QStringLiteral("/a b.png"), receiver, lookup));
}

TEST(ControlColours, ThemeRules)
{
    // Destructive wins over brand; a disabled primary button is dim.
    MainActionButtonFlags flags;
    flags.isDestructive = flags.isBrand = true;
    EXPECT_EQ(hex(mainActionButtonFace(flags, true, false, 30, Qt::blue).background),
              QStringLiteral("#FC4332"));
    MainActionButtonFlags primary;
    primary.isPrimary = true;
    const auto disabled = mainActionButtonFace(primary, false, false, 30, Qt::blue);
    EXPECT_EQ(disabled.background, greyColour(0, 0.1));
    EXPECT_EQ(disabled.title, QColor(Qt::white));
    const auto plainLight = mainActionButtonFace({}, true, false, 30, Qt::blue);
    EXPECT_TRUE(plainLight.outline);
    EXPECT_EQ(plainLight.background, QColor(Qt::white));
    const auto plainDark = mainActionButtonFace({}, true, true, 30, Qt::blue);
    EXPECT_FALSE(plainDark.outline);
    EXPECT_EQ(hex(plainDark.background), QStringLiteral("#787878"));
    MainActionButtonFlags rounded;
    rounded.isRounded = true;
    // The radius is half of the 30 passed in, which gives fully round ends.
    EXPECT_EQ(mainActionButtonFace(rounded, true, false, 30, Qt::blue).radius, 15);

    EXPECT_EQ(hex(onOffCellBackground(true, true)), QStringLiteral("#4A4A4A"));
    EXPECT_EQ(onOffCellBackground(false, true), QColor(Qt::black));

    // Brand circle buttons keep their colour on hover in both themes.
    for (bool dark : {false, true}) {
        const auto brand = circleBtnColours(dark, false, false, true, false);
        EXPECT_EQ(hex(brand.background), QStringLiteral("#721BFF"));
        EXPECT_EQ(brand.hover, brand.background);
    }
    const auto alwaysDark = circleBtnColours(false, true, false, false, false);
    EXPECT_EQ(alwaysDark.background, greyColour(1, 0.1));
    EXPECT_TRUE(alwaysDark.whiteTint);
    // A scale of 0 means unset and falls back to 1.05. When the first flag is true the given scale
    // is ignored.
    EXPECT_EQ(hoverScaleFactor(false, 0), 1.05);
    EXPECT_EQ(hoverScaleFactor(false, 1.2), 1.2);
    EXPECT_EQ(hoverScaleFactor(true, 1.2), 1.01);

    // Warning wins over danger; unknown banner types (case matters) are plain.
    PillLabelFlags both;
    both.warningTheme = both.dangerTheme = true;
    const auto pill = pillLabelColours(both, false);
    EXPECT_EQ(hex(pill.fill), QStringLiteral("#FFC108"));
    ASSERT_TRUE(pill.text);
    EXPECT_EQ(hex(*pill.text), QStringLiteral("#332702"));
    // Without flags the text colour is left unset, so callers must test it before use.
    EXPECT_FALSE(pillLabelColours({}, false).text);
    EXPECT_EQ(alertViewColours(QStringLiteral("Success"), false).background, QColor(Qt::white));
    EXPECT_EQ(hex(alertViewColours(QStringLiteral("success"), false).border), QStringLiteral("#26C731"));
    EXPECT_EQ(hex(alertViewColours(QStringLiteral("warning"), true).background), QStringLiteral("#987405"));

    EXPECT_EQ(miniSearchOutline(true, true), greyColour(0.633, 1));
    EXPECT_EQ(hex(linkTitleColour(LinkKind::Red, true)), QStringLiteral("#FC4332"));
    EXPECT_EQ(linkTitleColour(LinkKind::White, true), QColor(Qt::white));
    EXPECT_EQ(hex(sidebarTabBtnColours(false, false, Qt::blue).background), QStringLiteral("#E7E7E7"));
    EXPECT_EQ(hex(activatedLabelColour(false)), QStringLiteral("#02BF02"));
}

TEST(ArrayFilter, ScanTypes)
{
    auto item = [](const char *name) {
        return QVariant(QVariantMap{{QStringLiteral("name"), QString::fromUtf8(name)}});
    };
    // The list is deliberately unsorted, and "Footer" is the one entry that must never match.
    const QVariantList items{item("subheading"), item("Footer"), item("Header"), item("head")};
    const QString key = QStringLiteral("name");

    // Type 2 matches anywhere and ignores case, so "subheading" is found too. The result is
    // sorted, not left in input order.
    const auto contains = filterArray(items, key, QStringLiteral("HEAD"), 2);
    ASSERT_EQ(contains.size(), 3);
    EXPECT_EQ(contains[0].toMap().value(key), QStringLiteral("Header")); // upper case sorts first
    EXPECT_EQ(contains[1].toMap().value(key), QStringLiteral("head"));
    EXPECT_EQ(contains[2].toMap().value(key), QStringLiteral("subheading"));

    // Type 1 matches only at the start, still ignoring case: "Header" and "head".
    EXPECT_EQ(filterArray(items, key, QStringLiteral("HEAD"), 1).size(), 2);
    // Type 0 needs the whole value to match, which leaves only "head".
    EXPECT_EQ(filterArray(items, key, QStringLiteral("head"), 0).size(), 1);
    EXPECT_TRUE(filterArray({}, key, QStringLiteral("x"), 2).isEmpty());
    // Items without the key or with a non-text value never match a text search.
    const QVariantList odd{QVariantMap{{QStringLiteral("other"), 1}}, QVariantMap{{key, 5}}};
    EXPECT_TRUE(filterArray(odd, key, QStringLiteral("5"), 2).isEmpty());
    // Given as a number, 5 does match the stored 5, while the item without the key is still left
    // out.
    EXPECT_EQ(filterArray(odd, key, 5, 0).size(), 1);
}
