#include "model/text/escaping.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>


namespace zunds {
namespace {

struct Pair
{
    const char16_t *plain;
    const char16_t *escaped;
};

// Every character of the percent tables with its escape, as project files hold them.
const Pair kPercentTable[] = {
    {u"%", u"%25"}, {u" ", u"%20"}, {u"!", u"%21"}, {u"\"", u"%22"}, {u"#", u"%23"},
    {u"$", u"%24"}, {u"&", u"%26"}, {u"'", u"%27"}, {u"(", u"%28"},  {u")", u"%29"},
    {u"*", u"%2A"}, {u"+", u"%2B"}, {u"?", u"%3F"}, {u">", u"%3E"},  {u"<", u"%3C"},
};

TEST(Escaping, PercentTableEachEntryBothWays)
{
    for (const Pair &p : kPercentTable) {
        const QString plain = QStringLiteral("a") + QString::fromUtf16(p.plain) + QStringLiteral("b");
        const QString escaped = QStringLiteral("a") + QString::fromUtf16(p.escaped) + QStringLiteral("b");
        EXPECT_EQ(replaceNoneASCIIChars(plain), escaped) << escaped.toStdString();
        EXPECT_EQ(replaceASCIIChars(escaped), plain) << escaped.toStdString();
        EXPECT_TRUE(stringIsEscaped(escaped)) << escaped.toStdString();
        EXPECT_EQ(safeUnEscapeString(escaped), plain) << escaped.toStdString();
    }
}

TEST(Escaping, PercentEscapingOrderAndLimits)
{
    EXPECT_EQ(replaceNoneASCIIChars(QStringLiteral("50% off (now)!")),
              QStringLiteral("50%25%20off%20%28now%29%21"));
    EXPECT_EQ(replaceNoneASCIIChars(QStringLiteral("/Users/a/Library/Mobile Documents/x y.png")),
              QStringLiteral("/Users/a/Library/Mobile Documents/x%20y.png"));
    // "%25" is decoded last, so an escape is decoded only once.
    EXPECT_EQ(replaceASCIIChars(QStringLiteral("a%253Cb")), QStringLiteral("a%3Cb"));
    // Only upper-case escapes of the table; other sequences stay both ways.
    EXPECT_EQ(replaceASCIIChars(QStringLiteral("%2a%2F%C3%A9")), QStringLiteral("%2a%2F%C3%A9"));
    EXPECT_EQ(replaceNoneASCIIChars(QStringLiteral("é/ü")), QStringLiteral("é/ü"));
    EXPECT_EQ(replaceASCIIChars(QString()), QString());
    // Round trip over a path with every special character at once.
    const QString path = QStringLiteral("/p/My \"best\" #1 & (co)'s *+?<x>$!%.png");
    EXPECT_EQ(replaceASCIIChars(replaceNoneASCIIChars(path)), path);
}

TEST(Escaping, SafePairLeavesEscapedTextsAlone)
{
    EXPECT_EQ(safeEscapeString(QStringLiteral("my%20file name.png")), QStringLiteral("my%20file name.png"));
    EXPECT_EQ(safeEscapeString(QStringLiteral("my file.png")), QStringLiteral("my%20file.png"));
    EXPECT_EQ(safeUnEscapeString(QStringLiteral("plain name.png")), QStringLiteral("plain name.png"));
    // Chevron escapes count as escaped: no second escaping, and they decode.
    EXPECT_EQ(safeEscapeString(QStringLiteral("%3Cx%3E.png")), QStringLiteral("%3Cx%3E.png"));
    EXPECT_EQ(safeUnEscapeString(QStringLiteral("%3Cx%3E.png")), QStringLiteral("<x>.png"));
    EXPECT_FALSE(stringIsEscaped(QStringLiteral("100%")));
}

TEST(Escaping, EntityAndMarkerTables)
{
    EXPECT_EQ(cleanXMLString(QStringLiteral("Tom's <b>&")), QStringLiteral("Tom&apos;s &lt;b&gt;&amp;"));
    EXPECT_EQ(cleanXMLString(QStringLiteral("\"")), QStringLiteral("&quot;"));
    EXPECT_EQ(cleanXMLString(QStringLiteral("&lt;")), QStringLiteral("&amp;lt;"));

    const Pair dataAttr[] = {{u">", u"&gt;"}, {u"<", u"&lt;"}, {u"\"", u"&quot;"}};
    for (const Pair &p : dataAttr) {
        EXPECT_EQ(sanitizeHTMLforDataAttributes(QString::fromUtf16(p.plain), false),
                  QString::fromUtf16(p.escaped));
        EXPECT_EQ(sanitizeHTMLforDataAttributes(QString::fromUtf16(p.escaped), true),
                  QString::fromUtf16(p.plain));
    }
    const QString markup = QStringLiteral("<a href=\"x\">&amp;</a>");
    EXPECT_EQ(sanitizeHTMLforDataAttributes(sanitizeHTMLforDataAttributes(markup, false), true), markup);
    // An entity already in the text loses it on the way back.
    EXPECT_EQ(
        sanitizeHTMLforDataAttributes(sanitizeHTMLforDataAttributes(QStringLiteral("&gt;"), false), true),
        QStringLiteral(">"));

    const Pair markers[] = {{u"\"", u"!---*attr-quote*---!"},
                            {u"<", u"!---*attr-chev-left*---!"},
                            {u">", u"!---*attr-chev-right*---!"}};
    for (const Pair &p : markers) {
        EXPECT_EQ(escapeCustomFeskAttr(QString::fromUtf16(p.plain)), QString::fromUtf16(p.escaped));
        EXPECT_EQ(unEscapeCustomFeskAttr(QString::fromUtf16(p.escaped)), QString::fromUtf16(p.plain));
    }
    // A quote carrying a combining mark still cannot end the attribute value.
    EXPECT_EQ(escapeCustomFeskAttr(QStringLiteral("\"\u0301")), QStringLiteral("!---*attr-quote*---!\u0301"));
    EXPECT_EQ(unEscapeCustomFeskAttr(escapeCustomFeskAttr(QStringLiteral("<b \"\u0301>"))),
              QStringLiteral("<b \"\u0301>"));
}

TEST(Escaping, SmallCleanups)
{
    EXPECT_EQ(unEscapeChar(QStringLiteral("a\\nb\\tc\\rd\ne")), QStringLiteral("a\nb\tc\rd\ne"));
    EXPECT_EQ(cleanTextFieldInputValue(QStringLiteral("it's\ta\nb")), QStringLiteral("it\\'s a b"));
    // Pasted text: one "<br>" per line end (a Windows line end too), then escaped for storage.
    EXPECT_EQ(cleanPasteContentForText(QStringLiteral("it's\r\nline\ttwo\nthree\rfour\f")),
              QStringLiteral("it\\'s<br>linetwo<br>three<br>four"));
    EXPECT_EQ(cleanJsonString(QStringLiteral("{\"a\":\t1}\r\n")), QStringLiteral("{\"a\":1}\n"));
}

} // namespace
} // namespace zunds
