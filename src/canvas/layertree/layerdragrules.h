#pragma once

#include "canvas/layertree/layerpaths.h"

namespace zunds {

// Whether the selected rows may be dragged together: nothing locked, no row
// with its own ancestor, and sections, groups, rows, columns, carousel items
// and list items only with rows of their own kind (design pages).
bool layerDragIsValid(const layerTreeLayerList &top, const QList<LayerPath> &selected, bool codePage);

// A proposed drop on a design page.
struct LayerDropProposal
{
    layerTreeLayerPtr dragged;      // the layer last handed to the drag
    layerTreeLayerPtr target;       // the proposed parent row; none for the top level
    LayerPath targetPath;           // its path (empty for the top level)
    int childIndex = -1;            // -1: onto the target row itself
    LayerPath selectedPath;         // the selected row's path
    QString selectedParentKind;     // kind of the selected row's parent row
};
bool validateLayerDrop(const LayerDropProposal &proposal);

// The code-page nesting rule by HTML tags.
bool canDropCodeLayerTag(const QString &draggedTag, const QString &targetTag);

// The canvas script and the tree destination of an accepted design-page drop.
struct LayerDropPlan
{
    bool refused = false;           // a section group would keep fewer than two sections
    bool empty = false;             // every dragged row is already in place
    QString script;                 // answers true when the page moved the elements
    LayerPath destination;          // where the nodes go in the tree
    QList<LayerPath> moved;         // the dragged rows (drag order)
    bool carousel = false;          // the first dragged row is a carousel item
};
LayerDropPlan planLayerDrop(const layerTreeLayerList &top, const QList<LayerPath> &dragged,
                            const LayerPath &targetPath, int childIndex);

// The tree after moving the rows to the destination (positions counted
// before the move, as the tree controller does); none when it does not fit.
std::optional<layerTreeLayerList> moveLayerNodes(const layerTreeLayerList &top, const QList<LayerPath> &nodes,
                                                 const LayerPath &destination);

} // namespace zunds
