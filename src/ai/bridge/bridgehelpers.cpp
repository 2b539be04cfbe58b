/*
 * Turns loosely typed JSON and stored settings into the values route handlers work with, and
 * builds the refusals they share. The two prelude checks, for a JSON body and for an open project,
 * return a reply to send or nothing, so a handler goes on when the optional is empty. The project
 * check asks the host on the main thread and blocks its caller meanwhile; the other helpers run
 * where they are called.
 */
#include "ai/bridge/bridgehelpers.h"

#include "ai/bridge/bridgedocumenthost.h"
#include "ai/bridge/bridgemainthread.h"
#include "ai/bridge/bridgereply.h"
#include "platform/supportpaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace zunds {

namespace {

constexpr int kDefaultBridgePort = 40055;

QString numberText(double number)
{
    // The bound lies just under 2^53, so the cast to an integer is exact: 40055.0 gives "40055".
    // 0.5 and 1e16 take the shortest form that reads back as the same number.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15)
        return QString::number(qint64(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace

bool bridgeBoolValue(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble() != 0.0;
    if (value.isBool())
        return value.toBool();
    if (value.isString()) {
        // Nothing is trimmed, so "YES" is true but " yes" is false. The text "2" is false too,
        // although the number 2 is true.
        const QString lowered = value.toString().toLower();
        return lowered == QStringLiteral("true") || lowered == QStringLiteral("yes") ||
               lowered == QStringLiteral("1");
    }
    return false;
}

QString bridgeStringValue(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isDouble())
        return numberText(value.toDouble());
    // A missing key, null, an array or an object ends here, so the caller cannot tell them from an
    // empty string.
    return QString();
}

quint16 bridgePortFromSetting(qint64 stored)
{
    // The range is tested on the 64-bit value before narrowing; 73616 would otherwise wrap to 8080
    // and pass for a valid port.
    return stored >= 1024 && stored <= 49151 ? quint16(stored) : quint16(kDefaultBridgePort);
}

QString bridgeAIFolderPath()
{
    return supportFolderPath() + QStringLiteral("/AI");
}

QString bridgeConnectionFilePath()
{
    return bridgeAIFolderPath() + QStringLiteral("/connection.json");
}

bool isRunnableHelperFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir() && info.isExecutable();
}

std::optional<QString> bundledMCPHelperPath()
{
    // applicationDirPath() needs the application object, so without one there is no folder to
    // search.
    if (!QCoreApplication::instance())
        return std::nullopt;
    const QString folder = QCoreApplication::applicationDirPath();
    // Installed beside the builder; in a build tree it sits in its own folder.
    for (const QString &candidate : {folder + QStringLiteral("/ZundsMCPServer"),
                                     folder + QStringLiteral("/mcp-server/ZundsMCPServer")}) {
        if (isRunnableHelperFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QJsonObject> readBridgeJsonBody(const BridgeRequest &request, bool shortForm, QJsonObject &body)
{
    if (request.body.isEmpty())
        return bridgeErrorReply(QStringLiteral("Missing request body"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body.toUtf8(), &error);
    // False for a parse failure and also for valid JSON of another kind. `[1]` parses with
    // NoError, which is why `details` has its own text for that case. `body` stays untouched on
    // both paths.
    if (!document.isObject()) {
        QJsonObject reply = bridgeErrorReply(QStringLiteral("Invalid JSON body"));
        if (!shortForm) {
            reply.insert(QStringLiteral("details"), error.error == QJsonParseError::NoError
                                                        ? QStringLiteral("Unknown JSON error")
                                                        : error.errorString());
        }
        return reply;
    }
    body = document.object();
    return std::nullopt;
}

std::optional<QJsonObject> noOpenProjectReply(BridgeDocumentHost *host, const std::atomic_bool *stopping)
{
    const std::optional<QVariant> open =
        callOnMainThread([host] { return QVariant(host && host->projectWindowOpen()); }, stopping);
    // An empty optional means the server stopped before the host could be asked; it gets the same
    // reply as a closed project.
    if (open && open->toBool())
        return std::nullopt;
    return bridgeErrorReply(QStringLiteral("No project open"));
}

QString bridgeActionOf(const QJsonObject &body)
{
    const QJsonValue value = body.value(QStringLiteral("action"));
    return value.isString() ? value.toString().toLower() : QString();
}

QJsonObject bridgeUnsupportedAction(const QString &error, const QString &action)
{
    QJsonObject reply = bridgeErrorReply(error);
    reply.insert(QStringLiteral("action"), action);
    return reply;
}

} // namespace zunds
