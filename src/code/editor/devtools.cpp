#include "code/editor/devtools.h"

#include "model/text/jsliteral.h"

namespace zunds {

QString consoleLine(const QDateTime &time, const QString &id, const QString &message)
{
    // "yy", the calendar year: "YY" would be the year of the week, which is
    // the next year in the last days of December.
    return QStringLiteral("%1 [%2] %3\n").arg(time.toString(QStringLiteral("dd.MM.yy HH:mm:ss")), id, message);
}

QString sandboxEchoScript(const QString &text)
{
    return QStringLiteral("window.webkit.messageHandlers.debug.postMessage(%1);").arg(jsLiteral(text));
}

QString sandboxSyncScript()
{
    return QStringLiteral("window.webkit.messageHandlers.sync.postMessage(\"changes\");");
}

} // namespace zunds
