#pragma once

#include <QStyledItemDelegate>

namespace zunds {

// The icon manager's tile: the icon's picture and name in a bordered cell
// with rounded corners (the accent colour, wider, while selected) and a small
// minus button in its corner that takes the icon out of the shown set. The
// button is hidden while every icon ("All") is shown. The model's
// Qt::UserRole holds the icon id.
class iconGridItem : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit iconGridItem(QObject *parent = nullptr);

    bool showRemoveButton = false;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The minus button inside a tile's rectangle.
    static QRect removeButtonRect(const QRect &tile);

Q_SIGNALS:
    // The minus button of the tile showing this icon was clicked.
    void removeIconFromSet(const QString &iconID);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // Over the minus button: "Remove From Set"; elsewhere the icon's name.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

} // namespace zunds
