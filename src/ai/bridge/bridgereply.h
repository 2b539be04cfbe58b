#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace zunds {

// {"ok": false, "error": error}
QJsonObject bridgeErrorReply(const QString &error);

// "Bad Request", "Not Found", ... for the statuses the bridge sends; "OK" otherwise.
QString bridgeReasonPhrase(int status);

// The reply object as compact JSON: `ok` first, then `error`, then the other
// members by name; every "/" written as "\/". Empty when the object cannot be
// written (a number that is not finite).
QByteArray bridgeReplyBody(const QJsonObject &reply);

// The whole HTTP reply: status line, head and body. One request per
// connection, so the head always says "Connection: close". A reply that cannot
// be written becomes 500 "JSON encode failed".
QByteArray bridgeHttpReply(int status, const QJsonObject &reply);

} // namespace zunds
