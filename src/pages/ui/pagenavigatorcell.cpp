/*
 * Draws the rows of the page tree and handles clicks, tooltips and the name editor on them. One
 * layout function computes where the parts of a row lie, and painting, hit testing, tooltips and
 * editor placement call it with the row's page, home and excluded flags, so what is drawn and what
 * reacts stay in the same place. Page thumbnails are decoded on first paint and kept in a cache.
 * Clicks on the suffix or the action button go to the navigator model and the page operations;
 * other events fall through to the base delegate.
 */
#include "pages/ui/pagenavigatorcell.h"

#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "pages/ui/pagetreeitemmodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolTip>

namespace zunds {

namespace {

constexpr int kRowHeight = 40;

// Joins the id, the address and length of the image bytes and the target width. A new byte array
// at another address or of another length thus gets its own entry, without the bytes being read.
QString thumbKey(const QModelIndex &index, const QSize &size)
{
    const QByteArray data = index.data(PageTreeItemModel::ThumbDataRole).toByteArray();
    return index.data(PageTreeItemModel::IdRole).toString() + QLatin1Char('|') +
           QString::number(quintptr(data.constData())) + QLatin1Char('|') + QString::number(data.size()) +
           QLatin1Char('|') + QString::number(size.width());
}

} // namespace

// Places the icon at the left and the other parts from the right edge inward, with right as the
// next free edge. For a home page that is not excluded, in a row 300 wide from 0: action at 275,
// suffix at 229, home at 209, and the name from 47 with a width of 207 - 39 - 10 = 158. Parts the
// row lacks keep an empty rectangle, which contains no point, so hit tests need no extra checks.
NavigatorCellRects navigatorCellRects(const QRect &row, bool isPage, bool isHome, bool excluded)
{
    NavigatorCellRects r;
    const int mid = row.center().y();
    r.icon = QRect(row.left() + 4, mid - 13, 36, 26);
    int right = row.right() - 4;
    if (isPage) {
        r.action = QRect(right - 20, mid - 10, 20, 20);
        right = r.action.left() - 2;
        r.suffix = QRect(right - 44, mid - 9, 44, 18);
        right = r.suffix.left() - 4;
    } else {
        r.count = QRect(right - 28, mid - 9, 28, 18);
        right = r.count.left() - 4;
    }
    if (excluded) {
        r.excluded = QRect(right - 16, mid - 8, 16, 16);
        right = r.excluded.left() - 2;
    }
    if (isHome) {
        r.home = QRect(right - 16, mid - 8, 16, 16);
        right = r.home.left() - 2;
    }
    // The minimum of 10 keeps the width positive when the row is too narrow for its parts.
    r.name = QRect(r.icon.right() + 8, row.top(), std::max(10, right - r.icon.right() - 10), row.height());
    return r;
}

pageNavigatorCellDelegate::pageNavigatorCellDelegate(PageOperations &pages, QObject *parent)
    : QStyledItemDelegate(parent), m_pages(pages)
{
}

QSize pageNavigatorCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), kRowHeight);
}

QPixmap pageNavigatorCellDelegate::thumbnail(const QModelIndex &index, const QSize &size) const
{
    const QString key = thumbKey(index, size);
    const auto cached = m_thumbs.constFind(key);
    if (cached != m_thumbs.constEnd())
        return *cached;
    QImage image = QImage::fromData(index.data(PageTreeItemModel::ThumbDataRole).toByteArray());
    QPixmap pixmap;
    // The scaled image covers the whole size and may exceed it: 100 by 200 for a 36 by 26 icon
    // becomes 36 by 72. Bytes that cannot be decoded leave a null pixmap, which is cached as well,
    // so they are not tried again at each paint.
    if (!image.isNull())
        pixmap =
            QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    // Entries for replaced images are not removed one by one, so the whole cache is dropped once
    // it has grown past this limit and refills as rows are painted.
    if (m_thumbs.size() > 4000)
        m_thumbs.clear();
    m_thumbs.insert(key, pixmap);
    return pixmap;
}

void pageNavigatorCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool isPage = index.data(PageTreeItemModel::IsPageRole).toBool();
    const bool isHome = index.data(PageTreeItemModel::IsHomeRole).toBool();
    const bool excluded = index.data(PageTreeItemModel::ExcludedRole).toBool();
    const NavigatorCellRects r = navigatorCellRects(opt.rect, isPage, isHome, excluded);
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    // With text and icon emptied, the style draws just the background and selection; otherwise the
    // name would appear twice.
    opt.text.clear();
    opt.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor text =
        opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    if (isPage) {
        painter->setOpacity(excluded ? 0.2 : 1.0);
        QPainterPath clip;
        clip.addRoundedRect(r.icon, 3, 3);
        painter->setClipPath(clip);
        painter->fillRect(r.icon, Qt::white);
        const QPixmap thumb = thumbnail(index, r.icon.size());
        // The source rectangle starts at the top left, so a tall page shows its top and the rest
        // is cut off.
        if (!thumb.isNull())
            painter->drawPixmap(r.icon, thumb, QRect(QPoint(0, 0), r.icon.size()));
        // The clip has to go before the outline is drawn, or it would cut off the outer half of
        // the line.
        painter->setClipping(false);
        painter->setPen(QPen(QColor(0, 0, 0, 51), 0.5));
        painter->drawRoundedRect(r.icon, 3, 3);
        painter->setOpacity(1.0);
    } else {
        const QIcon folder =
            QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirIcon));
        folder.paint(painter, r.icon.adjusted(6, 1, -6, -1));
    }
    painter->setPen(text);
    painter->drawText(
        r.name, Qt::AlignVCenter | Qt::AlignLeft,
        opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, r.name.width()));
    QFont small = opt.font;
    // A 13 point font gives 11 and an 8 point one stays at 7. A font set in pixels reports -1 and
    // also ends up at 7.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 2));
    painter->setFont(small);
    QColor muted = text;
    muted.setAlphaF(0.6);
    painter->setPen(muted);
    if (isPage) {
        painter->drawRoundedRect(r.suffix.adjusted(0, 0, -1, -1), 4, 4);
        painter->drawText(r.suffix, Qt::AlignCenter,
                          index.data(PageTreeItemModel::ExtensionRole).toString().toUpper() +
                              QStringLiteral(" ▾"));
        painter->drawText(r.action, Qt::AlignCenter, QStringLiteral("⋯"));
    } else {
        painter->drawText(r.count, Qt::AlignCenter,
                          QString::number(index.data(PageTreeItemModel::ChildCountRole).toInt()));
    }
    if (isHome)
        painter->drawText(r.home, Qt::AlignCenter, QStringLiteral("⌂"));
    if (excluded)
        painter->drawText(r.excluded, Qt::AlignCenter, QStringLiteral("⊘"));
    painter->restore();
}

bool pageNavigatorCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                            const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !index.data(PageTreeItemModel::IsPageRole).toBool())
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const NavigatorCellRects r =
        navigatorCellRects(option.rect, true, index.data(PageTreeItemModel::IsHomeRole).toBool(),
                           index.data(PageTreeItemModel::ExcludedRole).toBool());
    // Read before the menu opens, because its event loop can let the rows change and make the
    // index stale.
    const QString id = index.data(PageTreeItemModel::IdRole).toString();
    const QPoint at = mouse->position().toPoint();
    if (r.suffix.contains(at)) {
        QMenu menu;
        for (const QString &suffix : allowedPageSuffixes())
            menu.addAction(suffix.toUpper())->setData(suffix);
        auto *view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
        // The rectangle is in viewport coordinates, so it is mapped through the viewport to open
        // the menu just below the suffix. Without a view the pointer's position is used.
        const QPoint global = view ? view->viewport()->mapToGlobal(r.suffix.bottomLeft()) : QCursor::pos();
        if (QAction *chosen = menu.exec(global))
            m_pages.navigator().setPageSuffix(id, chosen->data().toString());
        return true;
    }
    if (r.action.contains(at)) {
        // The row is selected and activated before the options are opened, so they open with this
        // page as the current one.
        m_pages.navigator().setSelectedIDs({id});
        m_pages.navigator().rowSelected(id, false);
        m_pages.openPageOptions();
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool pageNavigatorCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const bool isPage = index.data(PageTreeItemModel::IsPageRole).toBool();
    const NavigatorCellRects r =
        navigatorCellRects(option.rect, isPage, index.data(PageTreeItemModel::IsHomeRole).toBool(),
                           index.data(PageTreeItemModel::ExcludedRole).toBool());
    QString tip;
    if (r.home.contains(event->pos()))
        tip = tr("Site Home Page");
    else if (r.excluded.contains(event->pos()))
        tip = tr("Excluded From Export");
    else if (r.action.contains(event->pos()))
        tip = tr("Page Settings");
    // Outside the three marked parts the base class shows the item's own tooltip, if it has one.
    if (tip.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

void pageNavigatorCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                     const QModelIndex &index) const
{
    const NavigatorCellRects r =
        navigatorCellRects(option.rect, index.data(PageTreeItemModel::IsPageRole).toBool(),
                           index.data(PageTreeItemModel::IsHomeRole).toBool(),
                           index.data(PageTreeItemModel::ExcludedRole).toBool());
    // Keeps the editor on the name, clear of the icon and buttons; in a 40-high row it is 40 - 16
    // = 24 high.
    editor->setGeometry(r.name.adjusted(-2, 8, 0, -8));
}

} // namespace zunds
