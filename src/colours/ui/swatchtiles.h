#pragma once

#include "model/swatchobject.h"

#include <QAbstractListModel>
#include <QColor>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <functional>

namespace zunds {

// The swatches of a grid (the colour manager's or the global swatch
// picker's): one row per swatch of the owner's list, dragged as the swatch
// text and the colour.
class SwatchGridModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        SwatchIDRole = Qt::UserRole + 1,
        SwatchRole, // the swatchObjectPtr
    };

    // `swatches`: the shown list; `all`: the project's list (for swatch variables).
    SwatchGridModel(std::function<const QList<swatchObjectPtr> &()> swatches,
                    std::function<QList<swatchObjectPtr>()> all, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }

    void reload();
    void refreshRows(const QList<int> &rows);
    swatchObjectPtr swatchAt(int row) const;

private:
    std::function<const QList<swatchObjectPtr> &()> m_swatches;
    std::function<QList<swatchObjectPtr>()> m_all;
};

// Paints a swatch's colour area: checkerboard squares under the colour so
// transparency shows; the no-colour swatch is white with a red diagonal.
void drawSwatchFill(QPainter &painter, const QRectF &rect, const QColor &colour, bool isDefault,
                    double radius);

// The colour manager's tile: the colour area, the name on its strip and the
// hex text as the tile's width allows, the selection border and the
// remove-from-set button.
class colourGridItem : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit colourGridItem(QObject *parent = nullptr);

    int tileSize = 80;
    bool inAllSet = true;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QRect removeButtonRect(const QRect &tile) const;

Q_SIGNALS:
    // The tile's remove-from-set button (its identifier is the swatch id).
    void removeColorFromSet(const QString &swatchID);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

// The global swatch picker's cell: a white rounded square holding the colour
// (the no-colour swatch crossed out in red), outlined when selected.
class globalSwatchGridItem : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit globalSwatchGridItem(QObject *parent = nullptr);
    int cellSize = 36;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // "name (hex)", or "No Selection (#FFFFFF)" for the no-colour swatch.
    static QString toolTipFor(const swatchObject &swatch);
};

// A base colour of the global swatch picker; a click adds it as a swatch.
class baseColourGridItem : public QToolButton
{
    Q_OBJECT
public:
    baseColourGridItem(const QColor &colour, const QString &label, QWidget *parent = nullptr);
    QColor baseColor() const { return m_colour; }
    QString label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    QString m_label;
};

} // namespace zunds
