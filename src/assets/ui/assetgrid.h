#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

#include <optional>

namespace zunds {

class AssetManagerModel;

// An SVG drawn so that its shorter side is 100 points; a null image for an
// SVG that does not render or has a side of zero.
QImage assetSvgTileImage(const QString &path);

// The asset manager's grid contents: one row per shown asset, with its
// thumbnail (read once through the bounded decoder and kept; hosted
// pictures fetched in the background), badges and state.
class AssetGridModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        RecordPathRole = Qt::UserRole + 1,
        FileNameRole,
        ExtensionRole,
        EmbeddedRole,
        HostedRole,
        MissingRole,      // no picture could be loaded
        RetinaRole,       // the file name ends in "@2x"
        LargeRole,        // an embedded image or video over its size warning
        LightTileRole,    // bgcolor "light"
        IdRole,
        ThumbnailRole,    // QImage (null for kinds and missing files)
        SizeMBRole,       // the file's size in megabytes (2^20 bytes)
        EmbeddingRole,    // the asset is being embedded in the background
    };

    explicit AssetGridModel(AssetManagerModel &model, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void reload();
    void refreshRows(const QList<int> &rows);
    // Forgets cached pictures (a file was replaced).
    void clearCache();
    // Marks the asset at the record path of a project as being embedded, or
    // no longer; the active project's tiles show it.
    void setEmbedding(const QString &projectID, const QString &recordPath, bool embedding);
    bool isEmbedding(const QString &projectID, const QString &recordPath) const
    {
        return m_embedding.contains(embeddingKey(projectID, recordPath));
    }
    bool anyEmbedding() const { return !m_embedding.isEmpty(); }

private:
    QImage thumbnail(int row) const;
    static QString embeddingKey(const QString &projectID, const QString &recordPath)
    {
        return projectID + QLatin1Char('\n') + recordPath;
    }

    AssetManagerModel &m_model;
    mutable QHash<QString, QImage> m_cache; // by shown path and modification time
    mutable QHash<QString, QImage> m_hosted;
    mutable QSet<QString> m_fetching;
    QSet<QString> m_embedding;
};

// One tile of the grid (list rows in the list layout): the thumbnail, the
// name, the badges and the remove-from-group button, drawn in the theme and
// the asset's own tile background; the thumbnail grows a little while the
// pointer is over it.
class assetManagerGridItem : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit assetManagerGridItem(QObject *parent = nullptr);

    bool darkInterface = false;
    bool listLayout = false;
    bool showRemoveFromGroup = false;
    QSize tileSize{100, 100};
    // Advanced by the grid's owner while a tile shows its spinner.
    int spinnerStep = 0;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The remove-from-group button of a tile drawn in `rect`.
    QRect removeButtonRect(const QRect &rect) const;
    // What the pointer at `pos` over the tile drawn in `rect` is told: a
    // badge's or the button's text (empty for a badge that says nothing), or
    // none where the tile's own tooltip (its name) applies.
    std::optional<QString> toolTipAt(const QRect &rect, const QModelIndex &index, const QPoint &pos) const;
    // Where the tile drawn in `rect` writes its name; empty while the tile is
    // too narrow to show it.
    QRect labelRect(const QRect &rect, const QModelIndex &index) const;

Q_SIGNALS:
    void removeFromGroupClicked(const QString &id);
    // A click (after it selected the tile) ended on the tile's name.
    void labelClicked(int row);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

} // namespace zunds
