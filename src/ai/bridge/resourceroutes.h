#pragma once

#include "ai/bridge/bridgerequest.h"

#include <QJsonObject>

namespace zunds {

class BridgeDocumentHost;

// How long add-asset waits for the asset system's report.
struct ResourceRouteTimeouts
{
    int addAssetMs = 120000;
};

// POST /resources: the listings of an open project's swatches, classes,
// interactions and assets, the themes and animation presets, and the
// additions of swatches, classes and assets.
QJsonObject handleResourcesRoute(BridgeDocumentHost *host, const BridgeRequest &request,
                                 const ResourceRouteTimeouts &timeouts = {});

} // namespace zunds
