#pragma once

#include "model/layertreelayer.h"

#include <QJsonValue>

#include <functional>

namespace zunds {

// The working containers of one fill: the sections in page order (then the
// top-level rows after grouping), the stack of still-open containers
// (innermost last) and the layer that receives the next child. A fill does
// not reset the current parent.
struct LayerFillState
{
    layerTreeLayerList zundLayerArray;
    layerTreeLayerList layerContainerArray;
    layerTreeLayerPtr currentParent;
};

// Turns the page's layer descriptions into layers. Iterative: a description
// nested deeper than maxDepth stops descending there.
class LayerTreeBuilder
{
public:
    // The row title from the element type, its id and its class list.
    using TitleFunction = std::function<QString(const QString &type, const QString &id, const QString &classes)>;
    static constexpr int maxDepth = 1000;

    explicit LayerTreeBuilder(LayerFillState &state, TitleFunction title = {});

    // A layer object, an array of them, or anything else (ignored).
    void enumerateZundLayers(const QJsonValue &value);
    // Wraps consecutive grouped sections into section-group rows.
    void checkForZundGroups();
    // One layer from its description (not placed).
    layerTreeLayerPtr makeLayer(const QJsonObject &object) const;

    // A whole fill from the body of "populateLayerTree": pieces joined by
    // "/**/"; a piece that does not parse adds nothing.
    static layerTreeLayerList fill(const QString &body, const TitleFunction &title = {});

private:
    void place(const layerTreeLayerPtr &layer, const QJsonObject &object);

    LayerFillState &m_state;
    TitleFunction m_title;
};

// One element's layer with its children, built from its description (a
// section or any element); none when the description holds no layer.
layerTreeLayerPtr buildDetachedLayer(const QJsonObject &description,
                                     const LayerTreeBuilder::TitleFunction &title = {});

// The tree's shape: each row's element identifier, its children in
// brackets, rows separated by spaces. The page computes the same text of its
// DOM; the signature is its 32-bit FNV-1a hash over UTF-16 code units, so the
// two sides can tell cheaply whether they still agree.
QString layerTreeShape(const layerTreeLayerList &top);
quint32 layerTreeSignature(const layerTreeLayerList &top);

// The group row made for a run of grouped sections.
layerTreeLayerPtr makeZundGroupLayer(const layerTreeLayerPtr &firstSection);

} // namespace zunds
