#pragma once

#include <QDateTime>
#include <QString>

namespace zunds {

// One line of the component debug console: the local time as
// "dd.MM.yy HH:mm:ss", the component's id in brackets and the message, then
// a line feed.
QString consoleLine(const QDateTime &time, const QString &id, const QString &message);

// The developer sandbox's scripts for the component API page: a text sent on
// its "debug" channel (so it reaches the console like any script's message),
// and the request to sync the component's edited HTML.
QString sandboxEchoScript(const QString &text);
QString sandboxSyncScript();

} // namespace zunds
