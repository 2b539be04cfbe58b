/*
 * Presents the navigator's page tree to a Qt view through a parallel tree of items, whose
 * addresses serve as the internal pointers of the model indexes. rebuild replaces that whole tree,
 * so indexes and item pointers are good only until the next call. Reads go from an index through
 * its item to the navigator's node. Renames and drops go the other way: they are checked here and
 * passed to the navigator from a zero-delay timer, after the view has finished its own work. The
 * model does not change the nodes itself.
 */
#include "pages/ui/pagetreeitemmodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace zunds {

const char *const PageTreeItemModel::rowsMimeType = "application/x-zunds-page-rows";
const char *const PageTreeItemModel::homeMarkerMimeType = "application/x-zunds-home-page-marker";

namespace {
// Deeper folders are not shown (the navigator never builds such a tree).
constexpr int kMaxDepth = 200;
} // namespace

// Keeps a reference to the navigator, which must outlive the model. The home page callback may be
// empty; data checks it before calling.
PageTreeItemModel::PageTreeItemModel(PageNavigatorModel &navigator, std::function<QString()> homePageID,
                                     QObject *parent)
    : QAbstractItemModel(parent), m_navigator(navigator), m_homePageID(std::move(homePageID)),
      m_root(std::make_unique<Item>())
{
    rebuild();
}

PageTreeItemModel::~PageTreeItemModel() = default;

// Copies the nodes into items depth first. Each item is allocated on its own, so parent pointers
// stay valid when a children vector grows. The top level has depth 0, so levels 0 to 200 are
// shown.
void PageTreeItemModel::addChildren(Item &item, const QList<fileTreeObjPtr> &nodes, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (const fileTreeObjPtr &node : nodes) {
        auto child = std::make_unique<Item>();
        child->node = node;
        child->parent = &item;
        // Taken before the push_back below, so the count so far is the child's own position.
        child->row = int(item.children.size());
        addChildren(*child, node->children, depth + 1);
        item.children.push_back(std::move(child));
    }
}

void PageTreeItemModel::rebuild()
{
    // The reset makes views drop their indexes, whose internal pointers would otherwise refer to
    // the items freed on the next line.
    beginResetModel();
    m_root = std::make_unique<Item>();
    addChildren(*m_root, m_navigator.roots(), 0);
    endResetModel();
}

// An invalid index stands for the hidden root, which is how rowCount and index serve the top level
// without a special case.
PageTreeItemModel::Item *PageTreeItemModel::itemFor(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Item *>(index.internalPointer()) : m_root.get();
}

fileTreeObjPtr PageTreeItemModel::node(const QModelIndex &index) const
{
    return index.isValid() ? itemFor(index)->node : nullptr;
}

// Searches depth first and returns the first match, as an id can occur in several rows. No match
// gives an invalid index.
QModelIndex PageTreeItemModel::indexForID(const QString &id) const
{
    std::function<QModelIndex(const Item &)> search = [&](const Item &item) -> QModelIndex {
        for (const auto &child : item.children) {
            if (child->node->layerID == id)
                return createIndex(child->row, 0, child.get());
            const QModelIndex found = search(*child);
            if (found.isValid())
                return found;
        }
        return {};
    };
    return search(*m_root);
}

QModelIndex PageTreeItemModel::index(int row, int column, const QModelIndex &parent) const
{
    const Item *item = itemFor(parent);
    if (column != 0 || row < 0 || row >= int(item->children.size()))
        return {};
    return createIndex(row, 0, item->children[size_t(row)].get());
}

QModelIndex PageTreeItemModel::parent(const QModelIndex &child) const
{
    const Item *item = itemFor(child);
    // Top-level rows hang below the hidden root, which the view must not see, so they report no
    // parent.
    if (!child.isValid() || !item->parent || item->parent == m_root.get())
        return {};
    return createIndex(item->parent->row, 0, item->parent);
}

int PageTreeItemModel::rowCount(const QModelIndex &parent) const
{
    return int(itemFor(parent)->children.size());
}

int PageTreeItemModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant PageTreeItemModel::data(const QModelIndex &index, int role) const
{
    const fileTreeObjPtr n = node(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return n->name;
    case Qt::ToolTipRole:
        return n->name;
    case IdRole:
        return n->layerID;
    case IsPageRole:
        return n->isPage();
    case IsFolderRole:
        return n->isFolder();
    case IsHomeRole:
        // The id is asked for on each call and not stored, so a new home page shows on the next
        // repaint without a rebuild.
        return n->isPage() && m_homePageID && n->layerID == m_homePageID();
    case ExcludedRole:
        return n->excluded();
    case ExtensionRole:
        return n->extension();
    case ChildCountRole:
        return int(n->children.size());
    case ThumbDataRole:
        return n->thumbData();
    default:
        return {};
    }
}

// Returns true once the rename is queued, before the name has changed. An unchanged name is
// refused, so nothing is queued for it.
bool PageTreeItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const fileTreeObjPtr n = node(index);
    if (!n || role != Qt::EditRole || value.toString() == n->name)
        return false;
    // The edit applies to the selected row; the navigator renames its record.
    const QString id = n->layerID;
    const QString text = value.toString();
    // Captures the id and text by value, not the index or item, which a rebuild could free first.
    // With the navigator as context, Qt drops the call if the navigator is gone.
    QTimer::singleShot(0, &m_navigator, [navigator = &m_navigator, id, text] {
        navigator->setSelectedIDs({id});
        navigator->updateItemKeyValue(QStringLiteral("name"), text);
    });
    return true;
}

Qt::ItemFlags PageTreeItemModel::flags(const QModelIndex &index) const
{
    // The invalid index is the blank area of the view; this flag lets it take drops.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (m_navigator.canDrag())
        f |= Qt::ItemIsDragEnabled;
    // The home page cannot be renamed in the tree.
    if (!data(index, IsHomeRole).toBool())
        f |= Qt::ItemIsEditable;
    return f;
}

QStringList PageTreeItemModel::mimeTypes() const
{
    return {QLatin1String(rowsMimeType), QStringLiteral("text/plain"), QStringLiteral("text/uri-list")};
}

QMimeData *PageTreeItemModel::mimeData(const QModelIndexList &indexes) const
{
    // Without mime data the view starts no drag.
    if (!m_navigator.canDrag())
        return nullptr;
    QJsonArray rows;
    QStringList texts;
    QModelIndexList sorted = indexes;
    // Puts the rows in row order instead of the order they were selected in. Indexes compare by
    // row number first, not by folder, so row 0 of a folder comes before row 1 of the top level.
    std::sort(sorted.begin(), sorted.end());
    for (const QModelIndex &index : std::as_const(sorted))
        if (const fileTreeObjPtr n = node(index)) {
            texts.append(PageNavigatorModel::dragText(*n));
            rows.append(texts.last());
        }
    auto *mime = new QMimeData;
    // The JSON array keeps one entry per row even if a text holds a line break; the plain text
    // joined below cannot tell the two apart.
    mime->setData(QLatin1String(rowsMimeType), QJsonDocument(rows).toJson(QJsonDocument::Compact));
    mime->setText(texts.join(QLatin1Char('\n')));
    if (draggingHomeMarker)
        mime->setData(QLatin1String(homeMarkerMimeType), "1");
    return mime;
}

// Turns a payload and position into a drop, taking local files first, then dragged rows, then
// plain text. A row of -1 with a target means a drop on that item itself. With 4 top-level rows, a
// drop on blank space gets child index 4.
PageDrop PageTreeItemModel::dropFor(const QMimeData *data, int row, const QModelIndex &parent) const
{
    PageDrop drop;
    if (const fileTreeObjPtr target = node(parent))
        drop.targetID = target->layerID;
    drop.childIndex = row;
    // The blank space below the rows (no row, no target) is the end of the
    // top level, as it is below an outline's last row.
    if (drop.targetID.isEmpty() && row < 0)
        drop.childIndex = int(m_navigator.roots().size());
    if (!data)
        return drop;
    if (data->hasUrls()) {
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                drop.filePaths.append(url.toLocalFile());
        // Web addresses alone do not end the search, so their payload can still be read as text
        // below.
        if (!drop.filePaths.isEmpty())
            return drop;
    }
    drop.homePageMarker = data->hasFormat(QLatin1String(homeMarkerMimeType));
    if (data->hasFormat(QLatin1String(rowsMimeType))) {
        for (const QJsonValue &text :
             QJsonDocument::fromJson(data->data(QLatin1String(rowsMimeType))).array())
            drop.texts.append(text.toString());
    } else if (data->hasText()) {
        drop.texts = data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return drop;
}

bool PageTreeItemModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                        const QModelIndex &parent) const
{
    return m_navigator.validateDrop(dropFor(data, row, parent)) != DropOperation::None;
}

// Uses the same dropFor and check as canDropMimeData, so what the drag showed as allowed is what
// gets accepted. True means queued, not yet applied.
bool PageTreeItemModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                     const QModelIndex &parent)
{
    const PageDrop drop = dropFor(data, row, parent);
    if (m_navigator.validateDrop(drop) == DropOperation::None)
        return false;
    // Applied once the view has finished with the drop: it rebuilds the rows.
    QTimer::singleShot(0, &m_navigator, [navigator = &m_navigator, drop] { navigator->acceptDrop(drop); });
    return true;
}

// Drags from other programs may offer only a copy, so both actions are accepted; the tree's own
// drags offer only a move.
Qt::DropActions PageTreeItemModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions PageTreeItemModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

// A Qt view calls this after a move to clear the source rows. Refusing keeps the items as they are
// until rebuild reads the navigator again.
bool PageTreeItemModel::removeRows(int, int, const QModelIndex &)
{
    return false;
}

} // namespace zunds
