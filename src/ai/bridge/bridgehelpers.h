#pragma once

#include "ai/bridge/bridgerequest.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace zunds {

class BridgeDocumentHost;

// Value coercions shared by the route handlers.
// A number is true when non-zero; a string when, lower-cased, it is "true", "yes" or "1".
bool bridgeBoolValue(const QJsonValue &value);
// A string as it is; a number by its text (true and false as "1" and "0"); else "".
QString bridgeStringValue(const QJsonObject &object, const QString &key);

// The port the bridge listens on for a stored `MCPBridgeServerPort`: the
// value when it lies in 1024..49151, otherwise 40055 (the caller writes that back).
quint16 bridgePortFromSetting(qint64 stored);

// The folder AI in the support folder, and connection.json inside it.
QString bridgeAIFolderPath();
QString bridgeConnectionFilePath();

// ZundsMCPServer beside the running program, when it is there and runnable.
std::optional<QString> bundledMCPHelperPath();
// True for a non-empty path naming an existing file (not a folder) the user may execute.
bool isRunnableHelperFile(const QString &path);

// The JSON body prelude: a non-empty body that parses to a JSON object. On
// success fills `body` and returns nothing; otherwise the reply to send
// ("Missing request body", "Invalid JSON body" with `details` unless shortForm).
std::optional<QJsonObject> readBridgeJsonBody(const BridgeRequest &request, bool shortForm,
                                              QJsonObject &body);

// The request's `action`, lower-cased (so "INFO" is gated exactly like
// "info"); empty when missing or not text.
QString bridgeActionOf(const QJsonObject &body);
// {"ok": false, "error": <error>, "action": <action>} for an action a route does not know.
QJsonObject bridgeUnsupportedAction(const QString &error, const QString &action);

// {"ok": false, "error": "No project open"} while no project window is open;
// nothing otherwise. Asks the host on the main thread.
std::optional<QJsonObject> noOpenProjectReply(BridgeDocumentHost *host, const std::atomic_bool *stopping);

} // namespace zunds
