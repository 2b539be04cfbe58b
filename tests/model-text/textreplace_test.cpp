#include "model/text/textreplace.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

TEST(TextReplace, MatchesWholeCharactersOnly)
{
    // An apostrophe carrying an accent is another character.
    EXPECT_EQ(replaceWholeCharacters(QStringLiteral("a'b'\u0301c"), u"'", u"X"),
              QStringLiteral("aXb'\u0301c"));
    // An emoji with a skin-tone modifier is one character; the bare emoji is not it.
    const QString thumbs = QStringLiteral("\U0001F44D\U0001F3FD \U0001F44D");
    EXPECT_EQ(replaceWholeCharacters(thumbs, u"\U0001F44D", u"+"), QStringLiteral("\U0001F44D\U0001F3FD +"));
    // Carriage return and line feed stay two characters.
    EXPECT_EQ(replaceWholeCharacters(QStringLiteral("a\r\nb"), u"\n", u"|"), QStringLiteral("a\r|b"));
    EXPECT_EQ(replaceWholeCharacters(QStringLiteral("a\r\nb"), u"\r", u"|"), QStringLiteral("a|\nb"));
    // Non-overlapping, left to right.
    EXPECT_EQ(replaceWholeCharacters(QStringLiteral("aaa"), u"aa", u"b"), QStringLiteral("ba"));
    // A failed candidate does not hide the next one.
    EXPECT_EQ(replaceWholeCharacters(QStringLiteral("e\u0301e"), u"e", u"E"), QStringLiteral("e\u0301E"));
    EXPECT_TRUE(containsWholeCharacters(QStringLiteral("x\u0301 x"), u"x"));
    EXPECT_FALSE(containsWholeCharacters(QStringLiteral("x\u0301"), u"x"));
}

TEST(TextReplace, ReadsLeadingNumbers)
{
    EXPECT_DOUBLE_EQ(leadingDouble(QStringLiteral(" 12.5px")), 12.5);
    EXPECT_DOUBLE_EQ(leadingDouble(QStringLiteral("5.")), 5.0);
    EXPECT_DOUBLE_EQ(leadingDouble(QStringLiteral("abc")), 0.0);
    EXPECT_EQ(leadingInteger(QStringLiteral("-42rows")), -42);
    EXPECT_EQ(leadingInteger(QStringLiteral("99999999999999999999999")), std::numeric_limits<qint64>::max());
}

} // namespace
} // namespace zunds
