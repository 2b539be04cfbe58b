#pragma once

#include "model/layertreelayer.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace zunds {

// A row's place in the tree: positions from the top-level row downwards.
using LayerPath = QList<int>;

// The layer at a path, or none when any position does not exist.
layerTreeLayerPtr layerAtPath(const layerTreeLayerList &top, const LayerPath &path);
// Every position exists (an empty path is invalid).
bool checkIndexPathIsValid(const layerTreeLayerList &top, const LayerPath &path);

// Position of the top-level section group holding the section; 0 when none.
int getGroupIndex(const layerTreeLayerList &top, const QString &zundID);

// The path of the canvas's locator {"zundID", "index" (innermost first,
// comma-separated), "inGroup", "isGroup"}; none when the tree has no rows or
// the text is no JSON object. A section missing from the tree gives a path
// that fails validation.
std::optional<LayerPath> getIndexPathForLayer(const layerTreeLayerList &top, const QJsonObject &locator);
std::optional<LayerPath> getIndexPathForLayer(const layerTreeLayerList &top, const QString &locatorText);

// The jQuery expression (script text) of a row's element on the canvas.
// hiddenLevel adds the step into a wrapper the tree does not show. Section
// identifiers go into the attribute selector CSS-escaped, and the selector
// into the script as a JS literal.
QString getCanvasTargetSelector(const layerTreeLayerList &top, const LayerPath &path, bool hiddenLevel);
// `$('.zund[data-zundsapp-layer-id="…"]')` for a section identifier.
QString zundSelectorExpression(const QString &zundID);

} // namespace zunds
