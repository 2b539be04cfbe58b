#pragma once

#include "ai/bridge/bridgerequest.h"

#include <QJsonObject>
#include <optional>

namespace zunds {

class BridgeDocumentHost;

// How long the waiting project actions wait for the main thread.
struct ProjectRouteTimeouts
{
    int openMs = 30000;
    int duplicateMs = 10000;
};

// Largest project file the bridge opens.
inline constexpr qint64 kBridgeMaxProjectFileBytes = qint64(512) * 1024 * 1024;

// POST /project: projects, recents, info, update, create, open, select and
// duplicate. Runs on the bridge thread; document work goes to the main thread.
QJsonObject handleProjectRoute(BridgeDocumentHost *host, const BridgeRequest &request,
                               const ProjectRouteTimeouts &timeouts = {});

// The project check shared by the routes that address a project (main thread):
// "Missing projectID" for an empty identifier, "Project not found" with
// `projectID` for one that is not open, nothing when it is open.
std::optional<QJsonObject> projectCheckReply(const BridgeDocumentHost &host, const QString &projectID);

} // namespace zunds
