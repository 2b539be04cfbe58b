/*
 * Computes where a row goes when it is nudged by direction, in which order several rows must be
 * nudged, and whether a top-level row would stay in its area. The functions only read the tree; a
 * target equal to the given path means there is no move.
 */
#include "canvas/layertree/layernudge.h"

#include "canvas/layertree/layertext.h"

#include <algorithm>

namespace zunds {

namespace {

int childCount(const layerTreeLayerList &top, const LayerPath &parent)
{
    if (parent.isEmpty())
        return int(top.size());
    const layerTreeLayerPtr layer = layerAtPath(top, parent);
    return layer ? int(layer->children().size()) : 0;
}

} // namespace

LayerPath layerNudgeTarget(const layerTreeLayerList &top, const LayerPath &path, const QString &direction)
{
    if (path.isEmpty())
        return path;
    LayerPath target = path;
    const int last = path.last();
    const int siblings = childCount(top, path.first(path.size() - 1));
    if (direction == u"up") {
        if (last > 0)
            target.last() = last - 1;
    } else if (direction == u"down") {
        // The target is a gap counted before the move: row 1 goes to 3, behind row 2. One step
        // less would name the gap right behind the row itself.
        if (last < siblings - 1)
            target.last() = last + 2;
    } else if ((direction == u"left" || direction == u"right") && path.size() > 1) {
        const int parent = path.at(path.size() - 2);
        const int uncles = childCount(top, path.first(path.size() - 2));
        // Sideways, the row becomes the first child of the neighbouring parent: {0, 1, 2} goes
        // left to {0, 0, 0}.
        if (direction == u"left" && parent > 0) {
            target[target.size() - 2] = parent - 1;
            target.last() = 0;
        } else if (direction == u"right" && parent < uncles - 1) {
            target[target.size() - 2] = parent + 1;
            target.last() = 0;
        }
    }
    return target;
}

QList<LayerPath> layerNudgeOrder(QList<LayerPath> selection, const QString &direction)
{
    // The row nearest the direction goes first. Nudging rows 1 and 2 down starts with 2; starting
    // with 1 would swap the pair and make path 2 name the wrong row.
    if (direction == u"up" || direction == u"down") {
        std::sort(selection.begin(), selection.end());
        if (direction == u"down")
            std::reverse(selection.begin(), selection.end());
    }
    return selection;
}

bool layerNudgeKeepsArea(const layerTreeLayerList &top, const LayerPath &path, const QString &direction)
{
    const layerTreeLayerPtr layer = layerAtPath(top, path);
    // Only top-level rows are compared; a nested row passes unchecked.
    if (!layer || path.size() != 1)
        return true;
    // The row passed over: the previous top-level row going up, the next going down.
    const int probe = direction == u"up" && path.first() > 0 ? path.first() - 1 : path.first() + 1;
    if (probe >= top.size())
        return true;
    return layerFlag(top.at(probe)->isGlobal()) == layerFlag(layer->isGlobal());
}

} // namespace zunds
