#include "platform/ui/scriptmessagebridge.h"

#include "model/text/consolebridge.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace zunds {

namespace {

// The web channel lives in a world of its own, where the page and its frames
// cannot reach it. The page's window.webkit.messageHandlers.NAME.postMessage
// hands each post over to that world in one synchronous event whose type is
// a key only the two halves know, so posts keep their order and no other
// script can speak for the page.
//
// The receiving half (the program's own world): posts made before the
// channel is up wait in a queue and are sent first, in order, once it is.
const char kReceiver[] = R"JS(
(function () {
    'use strict';
    var queue = [];
    var bridge = null;
    var key = null;
    function deliver(event) {
        var message;
        try { message = JSON.parse(event.detail); } catch (e) { return; }
        if (!Array.isArray(message) || message.length !== 2 || typeof message[0] !== 'string')
            return;
        if (bridge)
            bridge.postMessage(message[0], message[1]);
        else
            queue.push(message);
    }
    // The first key handed over is the only one: it comes from the page's
    // half, which runs next, before any of the page's own scripts.
    function takeKey(event) {
        window.removeEventListener('zunds-message-key', takeKey, true);
        if (key !== null || typeof event.detail !== 'string' || event.detail.length < 32)
            return;
        key = event.detail;
        window.addEventListener(key, deliver, true);
    }
    window.addEventListener('zunds-message-key', takeKey, true);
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

// The page's half. A post is heard only when every script on the call stack
// is the page's own: its inline scripts and handlers, the script files it ran,
// scripts the program runs in it, or the program's injected scripts. A frame
// inside the page (an srcdoc, a same-origin child) that calls the page's
// handlers or functions has its own scripts on the stack and is not heard;
// code compiled from text (eval, Function) never is. The stack is read through
// Error.prepareStackTrace and Error.stackTraceLimit, fixed here before any of
// the page's scripts run so no frame can change how it is read.
const char kShim[] = R"JS(
(function () {
    'use strict';
    if (window.webkit && window.webkit.messageHandlers)
        return;
    var apply = Reflect.apply;
    var dispatch = EventTarget.prototype.dispatchEvent;
    var listen = EventTarget.prototype.addEventListener;
    var Custom = CustomEvent;
    var stringify = JSON.stringify;
    var captureStack = Error.captureStackTrace;
    var errorText = Error.prototype.toString;
    var ScriptElement = HTMLScriptElement;
    var currentScriptOf = Object.getOwnPropertyDescriptor(Document.prototype, 'currentScript').get;
    var urlOf = Object.getOwnPropertyDescriptor(Document.prototype, 'URL').get;
    var srcOf = Object.getOwnPropertyDescriptor(HTMLScriptElement.prototype, 'src').get;
    var ownerOf = Object.getOwnPropertyDescriptor(Node.prototype, 'ownerDocument').get;
    var indexOf = String.prototype.indexOf;
    var slice = String.prototype.slice;
    var startsWith = String.prototype.startsWith;
    var setHas = Set.prototype.has;
    var setAdd = Set.prototype.add;
    var page = document;
    var random = new Uint32Array(8);
    crypto.getRandomValues(random);
    var key = 'zunds-message-';
    for (var r = 0; r < random.length; ++r)
        key += random[r].toString(16);
    apply(dispatch, window, [new Custom('zunds-message-key', { detail: key })]);

    var LIMIT = 200;
    var SHOWN = 10;
    var reading = null;
    var read = null;
    var siteFile = null;
    var siteCompiled = null;
    Object.defineProperty(Error, 'stackTraceLimit', { value: LIMIT, writable: false, configurable: false });
    Object.defineProperty(Error, 'prepareStackTrace', {
        value: function (error, sites) {
            if (error === reading && reading !== null) {
                if (!siteFile && sites.length) {
                    var kind = Object.getPrototypeOf(sites[0]);
                    siteFile = kind.getFileName;
                    siteCompiled = kind.isEval;
                }
                read = [];
                for (var i = 0; i < sites.length; ++i)
                    read.push({ file: apply(siteFile, sites[i], []), compiled: apply(siteCompiled, sites[i], []) });
                return '';
            }
            // Everyone else's stacks read as the engine writes them.
            var text;
            try { text = apply(errorText, error, []); } catch (e) { text = 'Error'; }
            for (var j = 0; j < sites.length && j < SHOWN; ++j)
                text += '\n    at ' + sites[j];
            return text;
        },
        writable: false,
        configurable: false
    });

    // The script files this document ran (a script's load event follows its
    // run at once; elements' load events never reach the window).
    var ran = new Set();
    apply(listen, page, ['load', function (event) {
        var target = event.target;
        if (event.isTrusted && target instanceof ScriptElement && apply(ownerOf, target, []) === page)
            apply(setAdd, ran, [apply(srcOf, target, [])]);
    }, true]);
    function withoutFragment(url) {
        var at = apply(indexOf, url, ['#']);
        return at < 0 ? url : apply(slice, url, [0, at]);
    }
    var startURL = withoutFragment(String(location.href));
    function isOwnScript(file) {
        if (file === '')
            return true; // run by the program
        if (apply(startsWith, file, ['userscript:']))
            return true; // the program's other injected scripts
        var bare = withoutFragment(file);
        if (bare === startURL || bare === withoutFragment(apply(urlOf, page, [])) || apply(setHas, ran, [file]))
            return true;
        var running = apply(currentScriptOf, page, []);
        return !!running && apply(srcOf, running, []) === file;
    }
    // The call stack below `skip`, or null when it cannot be read.
    function stackBelow(skip) {
        var holder = {};
        reading = holder;
        read = null;
        try {
            apply(captureStack, Error, skip ? [holder, skip] : [holder]);
            void holder.stack;
        } catch (e) {
            read = null;
        }
        reading = null;
        var sites = read;
        read = null;
        return sites;
    }
    // The console bridge's frames (its wrappers around the page's callbacks
    // among them) speak for no one: its own reports are heard as log lines.
    function fromThisPage(name) {
        var sites = stackBelow(send);
        if (!sites || sites.length >= LIMIT)
            return false;
        var own = 0;
        var console = false;
        for (var i = 0; i < sites.length; ++i) {
            var file = sites[i].file;
            if (sites[i].compiled)
                return false;
            if (file === null || file === undefined)
                continue; // the engine's own functions
            if (file === 'userscript:zunds-message-shim')
                continue;
            if (file === 'userscript:zunds-console-bridge') {
                console = true;
                continue;
            }
            if (!isOwnScript(String(file)))
                return false;
            ++own;
        }
        return own > 0 || (console && name === 'jsConsole');
    }
    function send(name, body) {
        if (!fromThisPage(name))
            return;
        // Built here, so no getter or toJSON a frame adds to the page's
        // prototypes can change the name.
        var init = Object.create(null);
        init.detail = '[' + stringify(name) + ',' + stringify(body === undefined ? null : body) + ']';
        apply(dispatch, window, [new Custom(key, init)]);
    }
    var handlers = new Proxy({}, {
        get: function (target, name) {
            if (typeof name !== 'string')
                return undefined;
            return Object.freeze({ postMessage: function (body) { send(name, body); } });
        }
    });
    Object.defineProperty(window, 'webkit', { value: Object.freeze({ messageHandlers: handlers }) });
    stackBelow(null); // takes the engine's stack readers while no other script has run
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

void ScriptMessageBridge::install(QWebEnginePage *page, ScriptMessageBridge *bridge, bool consoleInEveryFrame)
{
    auto *channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("zundsBridge"), bridge);
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    // Embedded frames (video, maps) are not ours and get no bridge. The
    // receiving half goes first: it takes the key the page's half hands over.
    QWebEngineScript receiver;
    receiver.setName(QStringLiteral("zunds-message-receiver"));
    receiver.setSourceCode(webChannelSource() + QStringLiteral("\n") + QString::fromLatin1(kReceiver));
    receiver.setInjectionPoint(QWebEngineScript::DocumentCreation);
    receiver.setWorldId(QWebEngineScript::ApplicationWorld);
    receiver.setRunsOnSubFrames(false);
    page->scripts().insert(receiver);

    QWebEngineScript script;
    script.setName(QStringLiteral("zunds-message-shim"));
    script.setSourceCode(shimScript());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);

    // Console calls, uncaught callback exceptions, global errors and unhandled
    // rejections of the page (and, when asked, of every frame in it) reach the
    // "jsConsole" handler. Inserted after the shim, so the handler it posts to
    // exists when it runs; a frame has no handlers and hands its reports to
    // the top page.
    QWebEngineScript console;
    console.setName(QStringLiteral("zunds-console-bridge"));
    console.setSourceCode(jsConsoleBridgeScript());
    console.setInjectionPoint(QWebEngineScript::DocumentCreation);
    console.setWorldId(QWebEngineScript::MainWorld);
    console.setRunsOnSubFrames(consoleInEveryFrame);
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
