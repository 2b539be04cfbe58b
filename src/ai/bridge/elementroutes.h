#pragma once

#include "ai/bridge/bridgerequest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

namespace zunds {

class BridgeDocumentHost;

// What turning edit members into change items needs from the document.
struct ElementEditConversions
{
    // The swatch id for a colour value ("#0a0b0c", "rgb(...)"); nothing when
    // no swatch could be made.
    std::function<std::optional<QString>(const QString &colourText)> swatchForColour;
    // The final image value for a path or web address; nothing when no change
    // item is made (see convertImagePath).
    std::function<std::optional<QString>(const QString &imageText)> imagePath;
};

// The element ids the canvas gives its elements: letters, digits, "_" and
// "-", at most 64 characters.
bool isCanvasElementID(const QString &id);

// A request's change list: {"ok": false, ...} with the route's error, or the
// prepared object {"ok": true, "action": "update-target-element", "targetIDs",
// "targetCount", "editCount", "payload": {"targetIDs", "edits"}}.
QJsonObject targetElementEditPayload(const QJsonObject &body, const ElementEditConversions &conversions);

// The image value of `text`: a listed asset path stays; a web address is
// added as an asset through `addAsset` (its new ids; none when it failed:
// nothing is made) and, for a type the canvas does not show from the address,
// replaced by the new asset's path looked up in `assetsAfter`. The path is
// then mapped through `embeddedCopyOf` (the working copy the canvas loads an
// embedded asset from, when there is one). A final path that is no image
// type becomes "invalid".
std::optional<QString> convertImagePath(const QString &text, const QJsonArray &assets,
                                        const std::function<QStringList(const QString &name)> &addAsset,
                                        const std::function<QJsonArray()> &assetsAfter,
                                        const std::function<QString(const QString &path)> &embeddedCopyOf = {});

struct ElementRouteTimeouts
{
    int canvasMs = 5000;
    int addAssetMs = 30000;
};

// POST /target-element/update: edits elements of the active page through the
// editor page's applyAIElementEdits. Waits on the bridge thread; never call it
// on the main thread.
QJsonObject handleTargetElementUpdateRoute(BridgeDocumentHost *host, const BridgeRequest &request,
                                           const ElementRouteTimeouts &timeouts = {});

} // namespace zunds
