#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace zunds {

class PageNavigatorModel;
class PageOperations;

// Where the parts of a navigator row lie: thumbnail or folder icon, name,
// the home page and excluded markers, the suffix pop-up (pages) or member
// count (folders) and the action button that opens the page settings.
struct NavigatorCellRects
{
    QRect icon, name, home, excluded, suffix, action, count;
};
NavigatorCellRects navigatorCellRects(const QRect &row, bool isPage, bool isHome, bool excluded);

// Draws and handles one row of the page navigator (40 points high).
class pageNavigatorCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    pageNavigatorCellDelegate(PageOperations &pages, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // A page thumbnail decoded once per thumbnail.
    QPixmap thumbnail(const QModelIndex &index, const QSize &size) const;

private:
    PageOperations &m_pages;
    mutable QHash<QString, QPixmap> m_thumbs;
};

} // namespace zunds
