/*
 * Carries out one app action and answers through a callback with JSON text assembled by hand. The
 * action is checked first; info and status are then answered by one request each, while launch and
 * activate both begin by trying to activate a running builder. For launch, the outcome selects
 * launchWhileRunning or launchWhileStopped, which can also wait for the bridge before answering.
 * Replies may come after manageAppTool has returned, so the callbacks keep their own copies of
 * what they need.
 */
#include "tools.h"

#include "argumentreaders.h"
#include "bridgeclient.h"
#include "buildercontrol.h"
#include "mcplog.h"

// manage_zunds_app: whether the builder runs, launching it and bringing it to
// the front go through its single-instance socket and need no bridge; only
// "info" asks the bridge.

namespace zunds::mcp {

namespace {

QString truth(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The contents of a JSON string for the text.
QString jsonStringContents(const QString &text)
{
    QString out;
    // Quotes and backslashes get a backslash in front, and control characters become four hex
    // digits, so a newline (10) ends in 000a. Without this, a path or error text could break the
    // JSON around it.
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString statusText(bool running)
{
    return QStringLiteral("{\n  \"ok\": true,\n  \"action\": \"status\",\n  \"running\": ") + truth(running) +
           QStringLiteral("\n}");
}

// The middle part must consist of whole lines that each end in a comma and a newline, as it is
// pasted between two fields. The message is not escaped, so pass only text without quotes,
// backslashes or control characters.
QString readyText(bool ready, const QString &middle, const QString &message)
{
    return QStringLiteral("{\n  \"ok\": ") + truth(ready) +
           QStringLiteral(",\n  \"action\": \"launch\",\n  \"running\": true,\n") + middle +
           QStringLiteral("  \"bridgeReady\": ") + truth(ready) + QStringLiteral(",\n  \"message\": \"") +
           message + QStringLiteral("\"\n}");
}

void launchWhileRunning(const ToolContext &context, bool waitUntilReady, ResultCallback done)
{
    if (!waitUntilReady) {
        done(textResult(
            QStringLiteral("{\n  \"ok\": true,\n  \"action\": \"launch\",\n  \"running\": true,\n  "
                           "\"launched\": false,\n  \"activated\": true,\n  \"message\": \"Zunds was "
                           "already running\"\n}"),
            false));
        return;
    }
    // Captures only done, by value, because the context reference may no longer be valid when the
    // wait ends. A bridge that is not ready is reported as an error even though the builder runs.
    context.bridge->waitForBridge(context.bridgeReadyWaitMs, [done](bool ready) {
        done(textResult(
            readyText(ready, QStringLiteral("  \"launched\": false,\n  \"activated\": true,\n"),
                      ready ? QStringLiteral("Zunds is ready")
                            : QStringLiteral("Zunds is running but the bridge server is not ready yet")),
            !ready));
    });
}

void launchWhileStopped(const ToolContext &context, bool waitUntilReady, ResultCallback done)
{
    const auto program = locateMainApp(context.builder->programFolder());
    // No program was found, so the call ends here with an error and launch is not tried.
    if (!program) {
        done(textResult(
            QStringLiteral("{\n  \"ok\": false,\n  \"action\": \"launch\",\n  \"running\": false,\n  "
                           "\"error\": \"Could not find Zunds app\"\n}"),
            true));
        return;
    }
    QString error;
    if (!context.builder->launch(*program, &error)) {
        // The reason goes to the log as plain text and to the caller in escaped form.
        logToStandardError(QStringLiteral("Could not launch Zunds: ") + error);
        done(textResult(
            QStringLiteral("{\n  \"ok\": false,\n  \"action\": \"launch\",\n  \"running\": false,\n  "
                           "\"error\": \"Could not launch Zunds: ") +
                jsonStringContents(error) + QStringLiteral("\"\n}"),
            true));
        return;
    }
    // Without waiting, the start is only requested, so the reply says running is false and
    // launchRequested is true, yet it counts as a success.
    if (!waitUntilReady) {
        done(textResult(
            QStringLiteral("{\n  \"ok\": true,\n  \"action\": \"launch\",\n  \"running\": false,\n  "
                           "\"launchRequested\": true,\n  \"appPath\": \"") +
                jsonStringContents(*program) + QStringLiteral("\"\n}"),
            false));
        return;
    }
    context.bridge->waitForBridge(context.bridgeReadyWaitMs, [done](bool ready) {
        done(textResult(
            readyText(ready, QStringLiteral("  \"launchRequested\": true,\n"),
                      ready ? QStringLiteral("Zunds is ready")
                            : QStringLiteral("Zunds launched but the bridge server is not ready yet")),
            !ready));
    });
}

} // namespace

void manageAppTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done)
{
    // Passed to checkedAction by address and sent back as the answer when no action is returned.
    ToolResult refusal;
    const auto action = checkedAction(arguments,
                                      {QStringLiteral("status"), QStringLiteral("launch"),
                                       QStringLiteral("activate"), QStringLiteral("info")},
                                      QStringLiteral("Unsupported app action: "),
                                      QStringLiteral("Use status, launch, activate or info."), &refusal);
    if (!action) {
        done(refusal);
        return;
    }
    if (*action == u"info") {
        // Moving done is fine here because the function returns without using it again.
        context.bridge->bridgeGet(QStringLiteral("/app-info"), QStringLiteral("Could not contact Zunds."),
                                  std::move(done));
        return;
    }
    if (*action == u"status") {
        context.builder->checkRunning([done](bool running) { done(textResult(statusText(running), false)); });
        return;
    }
    // A missing value counts as false, so launch answers without waiting for the bridge unless
    // asked to.
    const bool waitUntilReady = toolArgumentBool(QStringLiteral("waitUntilReady"), arguments).value_or(false);
    const bool launching = *action == u"launch";
    // Activating a running builder is the first step of both launch and activate.
    context.builder->activate([context, launching, waitUntilReady, done](bool activated) {
        // The lambda holds its own copy of context, since it may run after the caller's has gone.
        // A successful activation means a builder is already running, so launch does not start a
        // second one.
        if (launching) {
            if (activated)
                launchWhileRunning(context, waitUntilReady, done);
            else
                launchWhileStopped(context, waitUntilReady, done);
            return;
        }
        // Unlike launch, activate does not start a stopped builder and reports an error instead.
        if (activated)
            done(textResult(
                QStringLiteral("{\n  \"ok\": true,\n  \"action\": \"activate\",\n  \"running\": true,\n  "
                               "\"activated\": true\n}"),
                false));
        else
            done(textResult(QStringLiteral("{\n  \"ok\": false,\n  \"action\": \"activate\",\n  \"running\": "
                                           "false,\n  \"error\": \"Zunds is not running\"\n}"),
                            true));
    });
}

} // namespace zunds::mcp
