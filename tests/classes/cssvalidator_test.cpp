#include "classes/cssvalidator.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(CSSValidator, KeepsValidDeclarationsAsWrittenAndCountsTheDropped)
{
    const auto ok = validateCSSText(QStringLiteral("width: 200px;\ncolor:red !important;margin:0 auto"));
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(ok->valid);
    EXPECT_EQ(ok->removed, 0);
    EXPECT_EQ(ok->css, QStringLiteral("width: 200px;color:red !important;margin:0 auto;"));

    // A value outside its property's grammar and an unparsable line go; values
    // the page resolves later (variables) and properties the grammar does not
    // know stay.
    const auto mixed = validateCSSText(QStringLiteral(
        "color: 12px; width: calc(100% - 2px); background: var(--swatch-var-3); -zunds-new-thing: 4; ::; --x: {a}"));
    ASSERT_TRUE(mixed.has_value());
    EXPECT_FALSE(mixed->valid);
    EXPECT_GE(mixed->removed, 2);
    EXPECT_FALSE(mixed->css.contains(QLatin1String("color")));
    EXPECT_TRUE(mixed->css.contains(QLatin1String("width: calc(100% - 2px)")));
    EXPECT_TRUE(mixed->css.contains(QLatin1String("var(--swatch-var-3)")));
    EXPECT_TRUE(mixed->css.contains(QLatin1String("-zunds-new-thing: 4")));
}

TEST(CSSValidator, FailsCleanlyWithoutRunnableScripts)
{
    EXPECT_FALSE(validateCSSText(QString()).has_value());
    EXPECT_FALSE(validateCSSTextWith(QStringLiteral("color:red"), QString(), QStringLiteral("1")).has_value());
    EXPECT_FALSE(
        validateCSSTextWith(QStringLiteral("color:red"), QStringLiteral("var csstree = ;"), QStringLiteral("1")).has_value());
    EXPECT_FALSE(validateCSSTextWith(QStringLiteral("color:red"), QStringLiteral("var a = 1;"), QStringLiteral("var b = 2;"))
                     .has_value());
    EXPECT_FALSE(validateCSSTextWith(QStringLiteral("color:red"), QStringLiteral("var a = 1;"),
                                     QStringLiteral("function validateCSS(t) { throw new Error('x'); }"))
                     .has_value());
    EXPECT_FALSE(validateCSSTextWith(QStringLiteral("color:red"), QStringLiteral("var a = 1;"),
                                     QStringLiteral("function validateCSS(t) { return '{not json'; }"))
                     .has_value());
    // Hostile text reaches the script as a value and comes back as data.
    const QString text = QStringLiteral("color:red;\"}); throw 1; ({") + QChar(0) + QChar(0xD800);
    const auto hostile = validateCSSText(text);
    ASSERT_TRUE(hostile.has_value());
    EXPECT_TRUE(hostile->css.startsWith(QLatin1String("color:red;")));
}
