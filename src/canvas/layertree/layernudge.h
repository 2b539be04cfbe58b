#pragma once

#include "canvas/layertree/layerpaths.h"

namespace zunds {

// Where a nudged row goes in the tree: one place up or down among its
// siblings, or the first place of the previous / next container at its
// parent's level ("left" / "right", below the top level only). The path
// counts the row's own place, as a tree move does ("down" is last + 2).
LayerPath layerNudgeTarget(const layerTreeLayerList &top, const LayerPath &path, const QString &direction);

// The order nudged rows move in: up and down by path (down lowest first),
// left and right as selected.
QList<LayerPath> layerNudgeOrder(QList<LayerPath> selection, const QString &direction);

// A section or group moves only when the row it passes lies in the same
// area (page or global) as itself.
bool layerNudgeKeepsArea(const layerTreeLayerList &top, const LayerPath &path, const QString &direction);

} // namespace zunds
