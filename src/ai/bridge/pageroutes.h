#pragma once

#include "ai/bridge/bridgerequest.h"

#include <QJsonObject>

namespace zunds {

class BridgeDocumentHost;

struct PageRouteTimeouts
{
    int createMs = 10000;
    int editMapMs = 3000;
};

// GET /current-selection: what the user selected on the active canvas.
QJsonObject handleCurrentSelectionRoute(BridgeDocumentHost *host, const BridgeRequest &request);
// POST /page: pages, select, create, duplicate, info and update-info.
QJsonObject handlePageRoute(BridgeDocumentHost *host, const BridgeRequest &request,
                            const PageRouteTimeouts &timeouts = {});
// POST /page/edit-map: the editor page's map of the elements an assistant may
// edit. Waits on the bridge thread; never call it on the main thread.
QJsonObject handlePageEditMapRoute(BridgeDocumentHost *host, const BridgeRequest &request,
                                   const PageRouteTimeouts &timeouts = {});

} // namespace zunds
