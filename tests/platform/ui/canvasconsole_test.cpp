// The console bridge in the real window: what the editor page logs or throws
// reaches the "jsConsole" row, which plays "Hero" and writes the log line.
#include "../../canvas/ui/canvastestsupport.h"

#include "support/scriptedprompter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QMutex g_consoleLinesLock;
QStringList *g_consoleLines = nullptr;
QtMessageHandler g_consolePreviousHandler = nullptr;

void recordConsoleLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&g_consoleLinesLock);
        if (g_consoleLines && context.category && qstrcmp(context.category, "zunds.canvas.handlers") == 0 &&
            message.startsWith(QLatin1String("Debug JS = ")))
            g_consoleLines->append(message.mid(11));
    }
    if (g_consolePreviousHandler)
        g_consolePreviousHandler(type, context, message);
}

// Records the "Debug JS" lines while it lives.
struct ConsoleLog
{
    ConsoleLog()
    {
        QMutexLocker lock(&g_consoleLinesLock);
        g_consoleLines = &lines;
        g_consolePreviousHandler = qInstallMessageHandler(recordConsoleLine);
    }
    ~ConsoleLog()
    {
        qInstallMessageHandler(g_consolePreviousHandler);
        QMutexLocker lock(&g_consoleLinesLock);
        g_consoleLines = nullptr;
        g_consolePreviousHandler = nullptr;
    }
    // The report whose first argument is `text` and whose type is `type`.
    QJsonObject report(const QString &type, const QString &text) const
    {
        QMutexLocker lock(&g_consoleLinesLock);
        for (const QString &line : lines) {
            const QJsonObject body = QJsonDocument::fromJson(line.toUtf8()).object();
            if (body.value(QLatin1String("type")).toString() == type &&
                body.value(QLatin1String("args")).toArray().at(0).toString() == text)
                return body;
        }
        return {};
    }
    qsizetype count(const QString &type, const QString &text) const
    {
        QMutexLocker lock(&g_consoleLinesLock);
        qsizetype found = 0;
        for (const QString &line : lines) {
            const QJsonObject body = QJsonDocument::fromJson(line.toUtf8()).object();
            found += body.value(QLatin1String("type")).toString() == type &&
                     body.value(QLatin1String("args")).toArray().at(0).toString() == text;
        }
        return found;
    }
    // The lines that are console reports (the page's own debug texts are not).
    qsizetype reports() const
    {
        QMutexLocker lock(&g_consoleLinesLock);
        qsizetype count = 0;
        for (const QString &line : lines)
            count += QJsonDocument::fromJson(line.toUtf8()).object().contains(QLatin1String("ts")) ? 1 : 0;
        return count;
    }
    QStringList lines;
};

} // namespace

TEST(CanvasConsole, ConsoleCallsAndUncaughtErrorsOfTheCanvasReachTheLog)
{
    QTemporaryDir dir;
    const QString path = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Console.zund"));
    ASSERT_FALSE(path.isEmpty());
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    QStringList sounds;
    window.document().setSoundPlayer([&sounds](const QString &name) { sounds << name; });
    window.show();
    ASSERT_TRUE(openAndWait(window, path));
    WebCanvasView &canvas = *window.WKwebCanvas();

    ConsoleLog log;
    sounds.clear();
    // As the program runs scripts in the canvas. An error outside any
    // callback reaches the page as the engine's bare "Script error.".
    canvas.executeJS(QStringLiteral("throw new Error('outside any callback');"));
    ASSERT_TRUE(waitUntil([&] { return !log.report(QStringLiteral("error"), QStringLiteral("Script error.")).isEmpty(); },
                          30000))
        << log.lines.join(QLatin1Char('\n')).toStdString();
    // A console call and a timer callback that throws: the callback's error
    // comes with its message and stack, and the bare global error that
    // follows it is not reported again.
    canvas.executeJS(QStringLiteral("console.error('canvas fault', {kind: 'test'});"
                                    "setTimeout(function () { throw new Error('canvas boom'); }, 0);"
                                    "setTimeout(function () { console.log('after the throw'); }, 0);"));
    ASSERT_TRUE(waitUntil([&] { return !log.report(QStringLiteral("console"), QStringLiteral("after the throw")).isEmpty(); },
                          30000))
        << log.lines.join(QLatin1Char('\n')).toStdString();

    const QJsonObject logged = log.report(QStringLiteral("console"), QStringLiteral("canvas fault"));
    EXPECT_EQ(logged.value(QLatin1String("level")).toString(), QStringLiteral("error"));
    EXPECT_EQ(logged.value(QLatin1String("args")).toArray().at(1).toObject().value(QLatin1String("kind")).toString(),
              QStringLiteral("test"));
    EXPECT_TRUE(logged.value(QLatin1String("url")).toString().endsWith(QLatin1String("editor/index.html")));
    const QJsonObject caught = log.report(QStringLiteral("caught"), QStringLiteral("canvas boom"));
    const QJsonObject extra = caught.value(QLatin1String("extra")).toObject();
    EXPECT_EQ(extra.value(QLatin1String("context")).toString(), QStringLiteral("setTimeout"));
    EXPECT_TRUE(extra.value(QLatin1String("error")).toObject().value(QLatin1String("stack")).toString().contains(
        QLatin1String("canvas boom")));
    EXPECT_EQ(log.count(QStringLiteral("error"), QStringLiteral("Script error.")), 1);
    // Each console report plays the sound once.
    EXPECT_EQ(sounds.count(QStringLiteral("Hero")), log.reports());
}
