#pragma once

#include "canvas/layertree/layerpaths.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <vector>

namespace zunds {

// The layer tree as an item model over the top-level layers: one row per
// layer, its children below it. Rows are rebuilt on every reset; an index's
// path is its chain of row numbers.
class LayerTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Roles
    {
        LayerRole = Qt::UserRole + 1, // layerTreeLayerPtr
        IconNameRole,
        LayerColorRole,
        HiddenRole,
        LockedRole,
        GlobalRole,
    };

    explicit LayerTreeModel(QObject *parent = nullptr);
    ~LayerTreeModel() override;

    void setLayers(const layerTreeLayerList &top);
    const layerTreeLayerList &layers() const { return m_top; }
    // Tells views that a row's fields changed.
    void layerChanged(const LayerPath &path);
    // Edits of single rows: views keep every other row (its expansion and
    // selection) instead of being reset. Each answers false and changes
    // nothing when a path does not fit the tree.
    bool insertLayer(const LayerPath &at, const layerTreeLayerPtr &layer);
    bool removeLayer(const LayerPath &path);
    // `to` is the row's place after the move (counted without the row).
    bool moveLayer(const LayerPath &from, const LayerPath &to);
    // How many times the whole tree was replaced (tests count refills).
    int resetCount() const { return m_resets; }

    QModelIndex indexForPath(const LayerPath &path) const;
    LayerPath pathForIndex(const QModelIndex &index) const;
    layerTreeLayerPtr layerAt(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Dragging rows: the rows travel as a private type naming their kinds;
    // where they may go and the drop itself are the owner's.
    static QString rowMimeType();
    std::function<bool(const LayerPath &target, int childIndex)> canDrop;
    std::function<bool(const LayerPath &target, int childIndex)> drop;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    struct Node
    {
        layerTreeLayerPtr layer;
        Node *parent = nullptr;
        int row = 0;
        std::vector<std::unique_ptr<Node>> children;
    };
    const Node *nodeOf(const QModelIndex &index) const;
    Node *nodeAt(const LayerPath &path);
    QModelIndex indexOf(const Node *node) const;
    static std::unique_ptr<Node> makeNodes(const layerTreeLayerPtr &layer, Node *parent, int row);
    // The parent's layer list (the top level for the root) after a change.
    void storeChildren(Node *parent);
    static void renumber(Node *parent);

    int m_resets = 0;

    layerTreeLayerList m_top;
    Node m_root;
};

} // namespace zunds
