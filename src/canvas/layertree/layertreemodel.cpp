#include "canvas/layertree/layertreemodel.h"

#include "canvas/layertree/layertext.h"

#include <QMimeData>

namespace zunds {

LayerTreeModel::LayerTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

LayerTreeModel::~LayerTreeModel() = default;

void LayerTreeModel::setLayers(const layerTreeLayerList &top)
{
    beginResetModel();
    m_top = top;
    m_root.children.clear();
    // Iterative: a deep page must not run the stack out.
    struct Pending
    {
        Node *parent;
        layerTreeLayerList layers;
    };
    std::vector<Pending> pending{{&m_root, top}};
    while (!pending.empty()) {
        Pending next = std::move(pending.back());
        pending.pop_back();
        next.parent->children.reserve(size_t(next.layers.size()));
        for (const layerTreeLayerPtr &layer : std::as_const(next.layers)) {
            auto node = std::make_unique<Node>();
            node->layer = layer;
            node->parent = next.parent;
            node->row = int(next.parent->children.size());
            if (layer->hasChildrenList() && !layer->children().isEmpty())
                pending.push_back({node.get(), layer->children()});
            next.parent->children.push_back(std::move(node));
        }
    }
    endResetModel();
}

void LayerTreeModel::layerChanged(const LayerPath &path)
{
    const QModelIndex index = indexForPath(path);
    if (index.isValid())
        Q_EMIT dataChanged(index, index);
}

const LayerTreeModel::Node *LayerTreeModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<const Node *>(index.internalPointer()) : &m_root;
}

QModelIndex LayerTreeModel::indexForPath(const LayerPath &path) const
{
    QModelIndex index;
    for (int row : path) {
        index = this->index(row, 0, index);
        if (!index.isValid())
            return {};
    }
    return index;
}

LayerPath LayerTreeModel::pathForIndex(const QModelIndex &index) const
{
    LayerPath path;
    for (const Node *node = index.isValid() ? nodeOf(index) : nullptr; node && node != &m_root; node = node->parent)
        path.prepend(node->row);
    return path;
}

layerTreeLayerPtr LayerTreeModel::layerAt(const QModelIndex &index) const
{
    return index.isValid() ? nodeOf(index)->layer : layerTreeLayerPtr();
}

QModelIndex LayerTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    if (column != 0 || row < 0 || row >= int(node->children.size()))
        return {};
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex LayerTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const Node *parent = nodeOf(child)->parent;
    if (!parent || parent == &m_root)
        return {};
    return createIndex(parent->row, 0, const_cast<Node *>(parent));
}

int LayerTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int LayerTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant LayerTreeModel::data(const QModelIndex &index, int role) const
{
    const layerTreeLayerPtr layer = layerAt(index);
    if (!layer)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return layer->customLayerTitle().isEmpty() ? layer->layerTitle() : layer->customLayerTitle();
    case Qt::ToolTipRole:
        return layer->layerTitle();
    case LayerRole:
        return QVariant::fromValue(layer);
    case IconNameRole:
        return layer->icon().typeId() == QMetaType::QString
                   ? layer->icon().toString()
                   : getLayerTreeIconName(layer->name(), layer->tagName(), layerFlag(layer->isGlobal()));
    case LayerColorRole:
        return layer->layerColor();
    case HiddenRole:
        return layerFlag(layer->isHidden());
    case LockedRole:
        return layerFlag(layer->isLocked());
    case GlobalRole:
        return layerFlag(layer->isGlobal());
    default:
        return {};
    }
}

Qt::ItemFlags LayerTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
           | Qt::ItemIsDropEnabled;
}

QString LayerTreeModel::rowMimeType()
{
    return QStringLiteral("application/x-zunds-layer-rows");
}

QStringList LayerTreeModel::mimeTypes() const
{
    return {rowMimeType()};
}

QMimeData *LayerTreeModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList names;
    for (const QModelIndex &index : indexes)
        if (const layerTreeLayerPtr layer = layerAt(index))
            names << layer->name();
    auto *data = new QMimeData;
    data->setData(rowMimeType(), names.join(u'\n').toUtf8());
    data->setText(names.join(u'\n'));
    return data;
}

bool LayerTreeModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                     const QModelIndex &parent) const
{
    if (!data || !data->hasFormat(rowMimeType()) || !canDrop)
        return false;
    // On an item: index -1; on the empty viewport: the end of the top level.
    const int childIndex = !parent.isValid() && row < 0 ? rowCount() : row;
    return canDrop(pathForIndex(parent), childIndex);
}

bool LayerTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                  const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent) || !drop)
        return false;
    const int childIndex = !parent.isValid() && row < 0 ? rowCount() : row;
    return drop(pathForIndex(parent), childIndex);
}

} // namespace zunds
