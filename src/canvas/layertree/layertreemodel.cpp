/*
 * Presents a tree of layers to Qt item views through a parallel tree of nodes, whose addresses the
 * model indexes carry as internal pointers. setLayers replaces the nodes wholesale, while the
 * single-row edits change them in place, renumber the siblings and write the child list back to
 * the parent layer, all between Qt's begin and end calls. A path is resolved by walking down row
 * numbers and rebuilt by walking up the parent pointers. Where a drag may land and what the drop
 * does is left to the canDrop and drop callbacks.
 */
#include "canvas/layertree/layertreemodel.h"

#include "canvas/layertree/layertext.h"

#include <QMimeData>

namespace zunds {

LayerTreeModel::LayerTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

LayerTreeModel::~LayerTreeModel() = default;

namespace {

// Iterative: a deep page must not run the stack out.
template<typename NodeT>
void fillLayerNodes(NodeT *root, const layerTreeLayerList &layers)
{
    struct Pending
    {
        NodeT *parent;
        layerTreeLayerList layers;
    };
    std::vector<Pending> pending{{root, layers}};
    while (!pending.empty()) {
        // Moved out before the loop body pushes more entries: a push may reallocate the vector and
        // would leave a reference into it dangling.
        Pending next = std::move(pending.back());
        pending.pop_back();
        next.parent->children.reserve(size_t(next.layers.size()));
        for (const layerTreeLayerPtr &layer : std::as_const(next.layers)) {
            auto node = std::make_unique<NodeT>();
            node->layer = layer;
            node->parent = next.parent;
            node->row = int(next.parent->children.size());
            // The raw pointer stays good when the node moves into its parent's list below: the
            // unique_ptr changes hands, but the heap object keeps its address.
            if (layer->hasChildrenList() && !layer->children().isEmpty())
                pending.push_back({node.get(), layer->children()});
            next.parent->children.push_back(std::move(node));
        }
    }
}

} // namespace

// Destroys all nodes below the root, so a plain index taken before this call must not be used
// after it.
void LayerTreeModel::setLayers(const layerTreeLayerList &top)
{
    beginResetModel();
    ++m_resets;
    m_top = top;
    m_root.children.clear();
    fillLayerNodes(&m_root, top);
    endResetModel();
}

// An empty path answers the root, which is how a top-level insert finds its parent. A number
// outside the child list at any step gives null.
LayerTreeModel::Node *LayerTreeModel::nodeAt(const LayerPath &path)
{
    Node *node = &m_root;
    for (int row : path) {
        if (row < 0 || row >= int(node->children.size()))
            return nullptr;
        node = node->children[size_t(row)].get();
    }
    return node;
}

QModelIndex LayerTreeModel::indexOf(const Node *node) const
{
    if (!node || node == &m_root)
        return {};
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

std::unique_ptr<LayerTreeModel::Node> LayerTreeModel::makeNodes(const layerTreeLayerPtr &layer, Node *parent, int row)
{
    auto node = std::make_unique<Node>();
    node->layer = layer;
    node->parent = parent;
    node->row = row;
    if (layer->hasChildrenList() && !layer->children().isEmpty())
        fillLayerNodes(node.get(), layer->children());
    return node;
}

// Nodes cache their row for createIndex and pathForIndex, so this must follow each insert or erase
// in a child list; otherwise the siblings behind the change would answer with stale paths.
void LayerTreeModel::renumber(Node *parent)
{
    for (size_t i = 0; i < parent->children.size(); ++i)
        parent->children[i]->row = int(i);
}

// The nodes are the source here and the layer follows them. The root has no layer of its own, so
// its list goes to m_top.
void LayerTreeModel::storeChildren(Node *parent)
{
    layerTreeLayerList list;
    list.reserve(qsizetype(parent->children.size()));
    for (const auto &child : parent->children)
        list.append(child->layer);
    if (parent == &m_root)
        m_top = list;
    else
        parent->layer->setChildren(list);
}

// The last number is the new row and the ones before it name the parent: {2, 0} makes the layer
// the first child of the third top-level row. A row equal to the child count appends.
bool LayerTreeModel::insertLayer(const LayerPath &at, const layerTreeLayerPtr &layer)
{
    if (at.isEmpty() || !layer)
        return false;
    Node *parent = nodeAt(at.first(at.size() - 1));
    const int row = at.last();
    if (!parent || row < 0 || row > int(parent->children.size()))
        return false;
    beginInsertRows(indexOf(parent), row, row);
    parent->children.insert(parent->children.begin() + row, makeNodes(layer, parent, row));
    renumber(parent);
    storeChildren(parent);
    endInsertRows();
    return true;
}

bool LayerTreeModel::removeLayer(const LayerPath &path)
{
    Node *node = path.isEmpty() ? nullptr : nodeAt(path);
    if (!node)
        return false;
    // Parent and row are copied first because the erase below destroys the node.
    Node *parent = node->parent;
    const int row = node->row;
    beginRemoveRows(indexOf(parent), row, row);
    parent->children.erase(parent->children.begin() + row);
    renumber(parent);
    storeChildren(parent);
    endRemoveRows();
    return true;
}

bool LayerTreeModel::moveLayer(const LayerPath &from, const LayerPath &to)
{
    Node *node = from.isEmpty() || to.isEmpty() ? nullptr : nodeAt(from);
    if (!node)
        return false;
    Node *source = node->parent;
    const int fromRow = node->row;
    // Walk to the new parent as the tree will be without the moving row.
    Node *target = &m_root;
    for (qsizetype k = 0; k + 1 < to.size(); ++k) {
        int row = to.at(k);
        // `to` counts rows as if the moving one were gone, while the nodes still include it. With
        // row 1 moving to {1, 0}, the 1 means today's row 2, so it is raised by one.
        if (target == source && row >= fromRow)
            ++row;
        if (row < 0 || row >= int(target->children.size()))
            return false;
        target = target->children[size_t(row)].get();
        if (target == node)
            return false; // into its own subtree
    }
    const int toRow = to.last();
    const int limit = int(target->children.size()) - (target == source ? 1 : 0);
    if (toRow < 0 || toRow > limit)
        return false;
    if (target == source && toRow == fromRow)
        return true;
    // Qt wants the destination in the numbering before the move. Taking row 1 to row 3 under the
    // same parent therefore passes 4, while a move upwards or to another parent passes toRow as it
    // is.
    const int before = target == source && toRow > fromRow ? toRow + 1 : toRow;
    if (!beginMoveRows(indexOf(source), fromRow, fromRow, indexOf(target), before))
        return false;
    // The row is taken out before it is put in, so toRow, which is counted without it, fits the
    // list at the insert.
    std::unique_ptr<Node> moving = std::move(source->children[size_t(fromRow)]);
    source->children.erase(source->children.begin() + fromRow);
    moving->parent = target;
    target->children.insert(target->children.begin() + toRow, std::move(moving));
    renumber(source);
    storeChildren(source);
    if (target != source) {
        renumber(target);
        storeChildren(target);
    }
    endMoveRows();
    return true;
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
    // Only column 0 has children. The invalid index reports column -1, so it passes and counts the
    // top level.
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
        // A string in the layer's icon wins; otherwise the icon name is derived from the layer's
        // name, tag and global flag.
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
    // The invalid index stands for the space outside the rows, which has to accept drops for a row
    // to land at the top level.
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

// The callback has to carry out the whole move, since this model does not override removeRows and
// the names in the mime data are not read here.
bool LayerTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                  const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent) || !drop)
        return false;
    const int childIndex = !parent.isValid() && row < 0 ? rowCount() : row;
    return drop(pathForIndex(parent), childIndex);
}

} // namespace zunds
