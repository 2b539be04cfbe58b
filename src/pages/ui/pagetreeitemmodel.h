#pragma once

#include "pages/pagenavigatormodel.h"

#include <QAbstractItemModel>
#include <memory>
#include <vector>

namespace zunds {

// The navigator's nodes as a Qt item model for the tree view. Each row is
// its own item (a search can show one page both at the top and inside its
// folder); rows refer to the navigator's nodes. Drags carry the rows' drag
// texts; drops are handed to the navigator, which decides and rewrites the
// project containers.
class PageTreeItemModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role
    {
        IdRole = Qt::UserRole + 1,
        IsPageRole,
        IsFolderRole,
        IsHomeRole,
        ExcludedRole,
        ExtensionRole,
        ChildCountRole,
        ThumbDataRole,
    };
    // The drag format that keeps one text per dragged row.
    static const char *const rowsMimeType;
    static const char *const homeMarkerMimeType;

    explicit PageTreeItemModel(PageNavigatorModel &navigator, std::function<QString()> homePageID,
                               QObject *parent = nullptr);
    ~PageTreeItemModel() override;

    // Re-reads the navigator's nodes.
    void rebuild();
    QModelIndex indexForID(const QString &id) const;
    fileTreeObjPtr node(const QModelIndex &index) const;
    // The drop a mime payload makes at a position.
    PageDrop dropFor(const QMimeData *data, int row, const QModelIndex &parent) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    // Rows never leave through the view: the navigator moves them itself.
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // Set while the home page marker, not a row, is dragged.
    bool draggingHomeMarker = false;

private:
    struct Item
    {
        fileTreeObjPtr node;
        Item *parent = nullptr;
        int row = 0;
        std::vector<std::unique_ptr<Item>> children;
    };
    Item *itemFor(const QModelIndex &index) const;
    void addChildren(Item &item, const QList<fileTreeObjPtr> &nodes, int depth);

    PageNavigatorModel &m_navigator;
    std::function<QString()> m_homePageID;
    std::unique_ptr<Item> m_root;
};

} // namespace zunds
