/*
 * Writes reply objects as JSON and wraps them in a complete HTTP response. The body is put
 * together member by member, because QJsonObject keeps its keys sorted and could not place `ok`
 * first. An empty body is the signal for failure, on which bridgeHttpReply() sends a fixed 500
 * reply instead.
 */
#include "ai/bridge/bridgereply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <cmath>

namespace zunds {

namespace {

// Walks nested arrays and objects down to their numbers. Qt's writer would turn NaN or infinity
// into null without reporting it, so they must be found beforehand.
bool allNumbersFinite(const QJsonValue &value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble());
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray()) {
            if (!allNumbersFinite(item))
                return false;
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!allNumbersFinite(it.value()))
                return false;
        }
    }
    return true;
}

// One value in Qt's compact form, taken from a one-element array so strings,
// numbers and nested containers are written by the same writer.
QByteArray compactValue(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Cuts off the brackets: `[5]` has 3 bytes, and the 1 byte from index 1 is `5`.
    return array.mid(1, array.size() - 2);
}

} // namespace

QJsonObject bridgeErrorReply(const QString &error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

QString bridgeReasonPhrase(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("Bad Request");
    case 401:
        return QStringLiteral("Unauthorized");
    case 403:
        return QStringLiteral("Forbidden");
    case 404:
        return QStringLiteral("Not Found");
    case 415:
        return QStringLiteral("Unsupported Media Type");
    case 500:
        return QStringLiteral("Internal Server Error");
    default:
        return QStringLiteral("OK");
    }
}

QByteArray bridgeReplyBody(const QJsonObject &reply)
{
    if (!allNumbersFinite(reply))
        return {};
    QStringList keys = reply.keys(); // sorted by name
    // `ok` is moved last so that it ends up in front: action, error, ok becomes error, action, ok
    // and then ok, error, action.
    for (const QString &first : {QStringLiteral("error"), QStringLiteral("ok")}) {
        if (keys.removeOne(first))
            keys.prepend(first);
    }
    QByteArray body = "{";
    for (const QString &key : keys) {
        // More than the opening brace means a member is already there. An empty reply gives "{}",
        // which is not taken for a failure.
        if (body.size() > 1)
            body += ',';
        body += compactValue(key) + ':' + compactValue(reply.value(key));
    }
    body += '}';
    // "/" only ever occurs inside strings in JSON text, so this cannot break the structure.
    body.replace('/', "\\/");
    return body;
}

QByteArray bridgeHttpReply(int status, const QJsonObject &reply)
{
    QByteArray body = bridgeReplyBody(reply);
    if (body.isEmpty()) {
        status = 500;
        // Fixed text, so this path cannot fail to encode in turn.
        body = QByteArrayLiteral(R"({"ok":false,"error":"JSON encode failed"})");
    }
    // Built after the body is final, since Content-Length counts its bytes, including the added
    // backslashes.
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + ' ' + bridgeReasonPhrase(status).toLatin1() +
        "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
        "\r\nConnection: close\r\n\r\n";
    return head + body;
}

} // namespace zunds
