/*
 * Feeds texts through jsLiteral() and lets a real script engine read the result, so the check does
 * not rest on a second hand-written decoder. The first test asks for an exact round trip, both as
 * script and as JSON. The second fixes the exact spelling of a few escapes.
 */
#include "model/text/jsliteral.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <QJSEngine>

namespace zunds {
namespace {

TEST(JsLiteral, EvaluatesBackToTheOriginal)
{
    QJSEngine engine;
    // The last entry holds unpaired surrogates, which are not valid Unicode but can occur in a
    // QString and must survive too.
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("\"double\" and 'single' and `back` quotes"),
        QStringLiteral("back\\slash \\n \\u2028 \\"),
        QStringLiteral("line\nfeed\r\ncrlf\ttab\fform\bback\vvt"),
        QStringLiteral("sep\u2028line\u2029para"),
        QStringLiteral("e\u0301 a\u0308 '\u0301 \"\u0300"),
        QStringLiteral("\U0001F600 \U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469\u200D\U0001F467"),
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 \u202Eabc\u202C"),
        QStringLiteral("</script><!-- ${x} \u0000 nul \u001F \u007F"),
        QString(QChar(0xD800)) + QStringLiteral("lone") + QChar(0xDC00),
    };
    for (const QString &text : texts) {
        const QString literal = jsLiteral(text);
        // Single line, so it can sit anywhere in a script.
        EXPECT_FALSE(literal.contains(QLatin1Char('\n')) || literal.contains(QChar(0x2028)) ||
                     literal.contains(QChar(0x2029)) || literal.contains(QLatin1Char('\r')));
        const QJSValue value = engine.evaluate(QStringLiteral("(") + literal + QStringLiteral(")"));
        ASSERT_FALSE(value.isError()) << literal.toStdString();
        EXPECT_EQ(value.toString(), text) << literal.toStdString();
        // It is also valid JSON.
        const QJSValue parsed =
            engine.evaluate(QStringLiteral("JSON.parse(") + jsLiteral(literal) + QStringLiteral(")"));
        ASSERT_FALSE(parsed.isError()) << literal.toStdString();
        // The literal goes through jsLiteral() a second time so that JSON.parse receives its text.
        // An escape that only scripts know, such as \x41, would fail here.
        EXPECT_EQ(parsed.toString(), text);
    }
}

TEST(JsLiteral, JsonStringForm)
{
    // U+2028 is written as an escape although JSON allows it raw.
    EXPECT_EQ(jsLiteral(QStringLiteral("a\"b\\c\n\u2028")), QStringLiteral("\"a\\\"b\\\\c\\n\\u2028\""));
    EXPECT_EQ(jsLiteral(QStringLiteral("\x01")), QStringLiteral("\"\\u0001\""));
    // The slash and letters outside ASCII stay as they are.
    EXPECT_EQ(jsLiteral(QStringLiteral("/é")), QStringLiteral("\"/é\""));
}

} // namespace
} // namespace zunds
