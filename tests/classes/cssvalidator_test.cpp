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

// One engine serves every call on the validator's thread: answers waited for
// out of order, while others are still queued, all come back whole (a wait
// must never run a queued validation on the waiting thread).
TEST(CSSValidator, QueuedAndWaitedCallsShareTheOneEngineSafely)
{
    const QString text = QStringLiteral("width: 200px;\ncolor: 12px;\nmargin: 0 auto");
    QList<QFuture<std::optional<CSSValidation>>> queued;
    for (int i = 0; i < 400; ++i)
        queued << validateCSSTextLater(text);
    int whole = 0;
    for (qsizetype i = queued.size() - 1; i >= 0; --i) {
        const std::optional<CSSValidation> answer = queued[i].result();
        whole += answer && answer->css == QLatin1String("width: 200px;margin: 0 auto;") && answer->removed == 1;
        if (i % 50 == 0)
            whole += validateCSSText(text).has_value() ? 0 : -1000;
    }
    EXPECT_EQ(whole, 400);
    EXPECT_FALSE(validateCSSTextLater(QString()).result().has_value());
}
