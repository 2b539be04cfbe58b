/*
 * Draws an icon tile and handles its minus button. paint() puts a rounded cell behind the standard
 * item and a border over it, while editorEvent() and helpEvent() test the pointer against the
 * rectangle from removeButtonRect(), the same one paint() draws in. All three obey
 * showRemoveButton, which the owner must set before the tiles are repainted. A left click on the
 * button ends in the removeIconFromSet signal with the id from Qt::UserRole.
 */
#include "fonts/icons/ui/icongriditem.h"

#include "controls/ui/appassetcollectionview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace zunds {

iconGridItem::iconGridItem(QObject *parent) : QStyledItemDelegate(parent)
{
}

QRect iconGridItem::removeButtonRect(const QRect &tile)
{
    // QRect::right() is left + width - 1, so a tile 100 wide at x 0 gives a button covering x 78
    // to 93 and y 5 to 20.
    return QRect(tile.right() - 21, tile.top() + 5, 16, 16);
}

void iconGridItem::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem plain = option;
    const bool selected = option.state & QStyle::State_Selected;
    // The base class gets no selected or focus state, so it adds no highlight of its own;
    // selection shows only in the border drawn afterwards.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const bool dark = option.palette.color(QPalette::Window).lightness() < 128;
    const QRectF cell = QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(dark ? QColor(255, 255, 255, 13) : QColor(Qt::white));
    painter->drawRoundedRect(cell, 10, 10);
    painter->restore();

    QStyledItemDelegate::paint(painter, plain, index);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen border = selected ? QPen(option.palette.color(QPalette::Highlight), 2.0)
                           : QPen(dark ? QColor(Qt::transparent) : QColor(0, 0, 0, 38), 0.5);
    painter->setPen(border);
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(cell, 10, 10);
    if (showRemoveButton)
        paintTileRemoveButton(painter, removeButtonRect(option.rect),
                              dark ? QColor(255, 255, 255, 13) : QColor(0, 0, 0, 8),
                              option.palette.color(QPalette::WindowText));
    painter->restore();
}

bool iconGridItem::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // Presses and releases over the button return true and so never reach the base class, but only
    // the release emits, which gives one signal per click.
    if (showRemoveButton && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && removeButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // The press is taken too, so the click does not also choose the tile.
            if (event->type() == QEvent::MouseButtonRelease)
                Q_EMIT removeIconFromSet(index.data(Qt::UserRole).toString());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool iconGridItem::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    // Tooltips away from the button fall through to the base class, which shows the model's
    // tooltip text.
    if (event && event->type() == QEvent::ToolTip && showRemoveButton && index.isValid() &&
        removeButtonRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QCoreApplication::translate("iconManager", "Remove From Set"), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace zunds
