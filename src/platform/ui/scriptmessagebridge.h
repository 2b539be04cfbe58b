#pragma once

#include <QJsonValue>
#include <QObject>
#include <QVariant>

class QWebEnginePage;

namespace zunds {

// The native end of window.webkit.messageHandlers in a web view: the injected
// shim hands each post of the main frame's own scripts to a script in a world
// of the program's own, which calls postMessage(name, body) over the web
// channel, in post order. Frames inside the page, and code compiled from text,
// are not heard.
class ScriptMessageBridge : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Installs the channel and the shim on the page; call before the first load.
    // With `consoleInEveryFrame` the console bridge also runs in the frames
    // inside the page, which hand their reports to the page.
    static void install(QWebEnginePage *page, ScriptMessageBridge *bridge, bool consoleInEveryFrame = false);
    // The shim text (for tests and for other web views).
    static QString shimScript();

    Q_INVOKABLE void postMessage(const QString &name, const QJsonValue &body);

Q_SIGNALS:
    // A null or undefined body arrives as an invalid QVariant; numbers as double.
    void messagePosted(const QString &name, const QVariant &body);
};

} // namespace zunds
