#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace zunds {

// The Google font catalogue the program ships (googleFontFamily.data): one
// record per family, {"name" (spaces kept), "variants" (upright weights,
// "regular" written "400")}, in the service's order.
std::optional<QList<QVariantMap>> readGoogleFontCatalogue(const QString &path);
// The shipped catalogue of this program's resources (empty when unreadable).
QList<QVariantMap> shippedGoogleFontCatalogue();
bool writeGoogleFontCatalogue(const QString &path, const QList<QVariantMap> &records);

// The catalogue records from the Developer API's reply ({"items":[{"family",
// "variants"}]}) or from our curated JSON (an array of {"name","variants"}):
// italics dropped, "regular" written "400".
QList<QVariantMap> googleFontCatalogueFromJson(const QByteArray &json);

} // namespace zunds
