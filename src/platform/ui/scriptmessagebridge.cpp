#include "platform/ui/scriptmessagebridge.h"

#include "model/text/consolebridge.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace zunds {

namespace {

// Gives the page window.webkit.messageHandlers.NAME.postMessage(body). Posts
// made before the channel is up wait in a queue and are sent first, in order,
// once it is; later posts go straight through the same ordered channel.
const char kShim[] = R"JS(
(function () {
    if (window.webkit && window.webkit.messageHandlers)
        return;
    var queue = [];
    var bridge = null;
    function send(name, body) {
        if (body === undefined)
            body = null;
        if (bridge)
            bridge.postMessage(name, body);
        else
            queue.push([name, body]);
    }
    var handlers = new Proxy({}, {
        get: function (target, name) {
            if (typeof name !== 'string')
                return undefined;
            return { postMessage: function (body) { send(name, body); } };
        }
    });
    Object.defineProperty(window, 'webkit', { value: Object.freeze({ messageHandlers: handlers }) });
    function connect() {
        new QWebChannel(qt.webChannelTransport, function (channel) {
            bridge = channel.objects.zundsBridge;
            var pending = queue;
            queue = [];
            for (var i = 0; i < pending.length; ++i)
                bridge.postMessage(pending[i][0], pending[i][1]);
        });
    }
    if (window.qt && window.qt.webChannelTransport)
        connect();
    else
        document.addEventListener('DOMContentLoaded', connect);
})();
)JS";

QString webChannelSource()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString ScriptMessageBridge::shimScript()
{
    return QString::fromLatin1(kShim);
}

void ScriptMessageBridge::install(QWebEnginePage *page, ScriptMessageBridge *bridge)
{
    auto *channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("zundsBridge"), bridge);
    page->setWebChannel(channel, QWebEngineScript::MainWorld);

    QWebEngineScript script;
    script.setName(QStringLiteral("zunds-message-shim"));
    script.setSourceCode(webChannelSource() + QStringLiteral("\n") + shimScript());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    // Embedded frames (video, maps) are not ours and get no bridge.
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);

    // Console calls, uncaught callback exceptions, global errors and unhandled
    // rejections of the page reach the "jsConsole" handler. Inserted after the
    // shim, so the handler it posts to exists when it runs; frames without the
    // shim could not report anyway, so they are left alone too.
    QWebEngineScript console;
    console.setName(QStringLiteral("zunds-console-bridge"));
    console.setSourceCode(jsConsoleBridgeScript());
    console.setInjectionPoint(QWebEngineScript::DocumentCreation);
    console.setWorldId(QWebEngineScript::MainWorld);
    console.setRunsOnSubFrames(false);
    page->scripts().insert(console);
}

void ScriptMessageBridge::postMessage(const QString &name, const QJsonValue &body)
{
    QVariant value;
    if (!body.isNull() && !body.isUndefined())
        value = body.toVariant();
    Q_EMIT messagePosted(name, value);
}

} // namespace zunds
