#include "model/html/storagetidy.h"
#include "model/text/scriptliteral.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <QJSEngine>

namespace zunds {
namespace {

// Stored bodies a script engine accepts between single quotes: the decoder
// must give exactly what the engine gives.
TEST(ScriptLiteral, ReadsEveryBodyAsAScriptEngineDoes)
{
    QJSEngine engine;
    const QString bodies[] = {
        QStringLiteral("plain <p class=\\\"a\\\">It\\'s</p>"),
        QStringLiteral("\\n\\r\\t\\b\\f\\v \\\\ \\/ \\q"),
        QStringLiteral("hex \\x41\\x7e\\xE9"),
        QStringLiteral(
            "unicode \\u00e9 \\u2028 \\uD83D\\uDE00 \\u{1F389} \\u{41} \\u{0000000041} \\u{10FFFF}"),
        QStringLiteral("line \\\ncontinued \\\r\ncrlf \\\rcr \\\u2028ls \\\u2029ps"),
        QStringLiteral("caf\u00e9 \u2615 \U0001F389 \u05e9\u05dc\u05d5\u05dd"),
    };
    for (const QString &body : bodies) {
        const QJSValue value = engine.evaluate(QStringLiteral("'") + body + QStringLiteral("'"));
        ASSERT_FALSE(value.isError()) << body.toStdString() << ": " << value.toString().toStdString();
        EXPECT_EQ(unescapeScriptLiteral(body), value.toString()) << body.toStdString();
    }
}

// NUL and the legacy octal escapes, which this engine refuses and browsers
// read (values as a browser's engine gives them).
TEST(ScriptLiteral, ReadsNulAndLegacyOctalEscapes)
{
    EXPECT_EQ(unescapeScriptLiteral(QStringLiteral("nul \\0 end \\08")),
              QStringLiteral("nul ") + QChar(0) + QStringLiteral(" end ") + QChar(0) + QStringLiteral("8"));
    EXPECT_EQ(unescapeScriptLiteral(QStringLiteral("\\1 \\12 \\101 \\377 \\400 \\0101 \\7777")),
              QChar(1) + QStringLiteral(" \n A \u00ff  0 \b1 ?77"));
}

// What an engine would refuse still reads without losing a character.
TEST(ScriptLiteral, MalformedEscapesKeepTheirText)
{
    const struct
    {
        QString body;
        QString text;
    } cases[] = {
        {QStringLiteral("\\x4"), QStringLiteral("x4")},
        {QStringLiteral("\\xZZ"), QStringLiteral("xZZ")},
        {QStringLiteral("\\u12"), QStringLiteral("u12")},
        {QStringLiteral("\\u{110000}"), QStringLiteral("u{110000}")},
        {QStringLiteral("\\u{}"), QStringLiteral("u{}")},
        {QStringLiteral("\\u{41"), QStringLiteral("u{41")},
        {QStringLiteral("end\\"), QStringLiteral("end\\")},
        {QStringLiteral("\\8\\9"), QStringLiteral("89")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(unescapeScriptLiteral(c.body), c.text) << c.body.toStdString();
}

// A body read in its own place gives what the copying reader gives, and a
// body someone else still holds is left as it was.
TEST(ScriptLiteral, ReadsABodyInItsOwnPlaceAndLeavesAHeldOneAlone)
{
    const QString bodies[] = {
        QStringLiteral("\\n at the start, at the end \\t"),
        QStringLiteral("\\u{1F389}\\u{1F389} \\uD83D\\uDE00\\x41\\\\\\\""),
        QStringLiteral("run <p class=\\\"a\\\">") + QString(5000, QLatin1Char('x')) + QStringLiteral("\\'</p> end"),
        QStringLiteral("no escape at all"),
    };
    QJSEngine engine;
    for (const QString &body : bodies) {
        const QString held = body;
        const QString expected = engine.evaluate(QStringLiteral("'") + body + QStringLiteral("'")).toString();
        EXPECT_EQ(unescapeScriptLiteral(body), expected);
        EXPECT_EQ(body, held);
        QString own = QString(body.constData(), body.size()); // not shared
        EXPECT_EQ(unescapeScriptLiteral(std::move(own)), expected) << body.left(60).toStdString();
        QString shared = body;
        EXPECT_EQ(unescapeScriptLiteral(std::move(shared)), expected);
        EXPECT_EQ(body, held);
    }
    // A long body with an escape every few characters, as a project's markup has.
    QString body;
    QString text;
    for (int i = 0; i < 20000; ++i) {
        body += QStringLiteral("<a href=\\\"p%1\\\">\\u00e9\\n").arg(i);
        text += QStringLiteral("<a href=\"p%1\">\u00e9\n").arg(i);
    }
    EXPECT_EQ(unescapeScriptLiteral(QString(body)), text);
}

// The storage form and the reader are inverse: whatever markup goes into the
// file comes back out.
TEST(ScriptLiteral, UndoesTheStorageForm)
{
    const QString markup =
        QStringLiteral("<p class=\"a\" title='b'>x\\y\r\n\tz\f \u2028\u2029 \\x41 \\0</p>");
    EXPECT_EQ(unescapeScriptLiteral(tidyHTMLForStorage(markup)), markup);
}

} // namespace
} // namespace zunds
