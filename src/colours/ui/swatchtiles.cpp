/*
 * Supplies the swatches of a grid to Qt's item views and paints them in two styles. The model
 * keeps no list of its own: it calls the owner's functions for each request, so views learn of a
 * change through reload() or refreshRows(). The two delegates take the swatch from SwatchRole and
 * its resolved colour from DecorationRole, then draw it as a large tile with name and remove
 * button or as a small cell with a tooltip. The base colour button stands apart from the model and
 * paints a fixed colour with its label.
 */
#include "colours/ui/swatchtiles.h"

#include "colours/colourtext.h"
#include "colours/swatchcss.h"
#include "colours/swatchtile.h"
#include "controls/controltheme.h"
#include "controls/ui/appassetcollectionview.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace zunds {

// --- the model ---

SwatchGridModel::SwatchGridModel(std::function<const QList<swatchObjectPtr> &()> swatches,
                                 std::function<QList<swatchObjectPtr>()> all, QObject *parent)
    : QAbstractListModel(parent), m_swatches(std::move(swatches)), m_all(std::move(all))
{
}

// A flat list: a valid parent is a swatch, and swatches have no children.
int SwatchGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_swatches().size());
}

// Gives a null pointer for a row outside the list, including the -1 of an invalid index. data(),
// flags() and mimeData() rely on this instead of checking rows themselves.
swatchObjectPtr SwatchGridModel::swatchAt(int row) const
{
    const QList<swatchObjectPtr> &list = m_swatches();
    return row >= 0 && row < list.size() ? list.at(row) : swatchObjectPtr();
}

QVariant SwatchGridModel::data(const QModelIndex &index, int role) const
{
    const swatchObjectPtr swatch = swatchAt(index.row());
    if (!swatch)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return checkSwatchName(swatch->swatchName());
    // The default swatch is reported as plain white. Others are resolved against the project's
    // whole list, not the shown one, since a swatch variable may need a swatch that this grid
    // doesn't show.
    case Qt::DecorationRole:
        return swatch->swatchID() == kDefaultSwatchID ? QColor(Qt::white)
                                                      : allToNSColor(swatch->rgbaValue(), m_all()).toQColor();
    case SwatchIDRole:
        return swatch->swatchID();
    case SwatchRole:
        return QVariant::fromValue(swatch);
    default:
        return {};
    }
}

// Decides what can be dragged and where a drop may land. The default swatch can be selected and
// dropped on but not dragged.
Qt::ItemFlags SwatchGridModel::flags(const QModelIndex &index) const
{
    const swatchObjectPtr swatch = swatchAt(index.row());
    // An invalid index stands for the empty space around the items; keeping drops enabled there
    // lets a drag end past the last swatch.
    if (!swatch)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (swatch->swatchID() != kDefaultSwatchID)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

// These are the formats that setText() and setColorData() write in mimeData(), so the two methods
// must stay in step.
QStringList SwatchGridModel::mimeTypes() const
{
    return {QStringLiteral("text/plain"), QStringLiteral("application/x-color")};
}

// Builds the drag's data: the drag texts of the rows joined in the order given, plus one colour.
// The caller takes ownership of the result.
QMimeData *SwatchGridModel::mimeData(const QModelIndexList &indexes) const
{
    QString text;
    QColor colour;
    for (const QModelIndex &index : indexes) {
        const swatchObjectPtr swatch = swatchAt(index.row());
        // One unfit row refuses the whole drag, so a mixed selection is never dragged in part. A
        // null result makes the view start no drag.
        if (!swatch || swatch->swatchID() == kDefaultSwatchID || !isValidSwatchID(swatch->swatchID()))
            return nullptr;
        text += swatchDragText(swatch->swatchID());
        // The colour format holds a single colour, so the first row with a valid one provides it.
        if (!colour.isValid())
            colour = index.data(Qt::DecorationRole).value<QColor>();
    }
    if (text.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    mime->setText(text);
    mime->setColorData(colour);
    return mime;
}

// Nothing is stored here, so an empty reset is enough to make the views ask for everything again.
// A reset also clears their selection; for rows that merely look different, refreshRows() keeps
// it.
void SwatchGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

// Repaints single rows. Row numbers that no longer exist are skipped, but added or removed rows
// need reload(), because dataChanged() doesn't tell a view of a new count.
void SwatchGridModel::refreshRows(const QList<int> &rows)
{
    for (int row : rows)
        if (row >= 0 && row < rowCount())
            Q_EMIT dataChanged(index(row), index(row));
}

// --- painting ---

void drawSwatchFill(QPainter &painter, const QRectF &rect, const QColor &colour, bool isDefault,
                    double radius)
{
    // The clip set below lives inside this save and restore pair. The border is drawn after it,
    // since the clip would cut away the outer half of its line.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect, radius, radius);
    painter.setClipPath(clip);
    if (isDefault) {
        painter.fillRect(rect, Qt::white);
        QPen red(QColor(220, 30, 30));
        // The line grows with the area but is never thinner than 3: a 72 × 72 area gives 0.72 and
        // so 3, a 500 × 500 one gives 5.
        red.setWidthF(std::max((rect.width() + rect.height()) / 200.0, 3.0));
        painter.setPen(red);
        painter.drawLine(rect.bottomLeft(), rect.topRight());
    } else {
        // White everywhere, then black in the lower left and upper right quarters, then the colour
        // over all of it. An opaque colour hides the pattern; a transparent one lets it through.
        painter.fillRect(rect, Qt::white);
        const QSizeF half(rect.width() / 2, rect.height() / 2);
        painter.fillRect(QRectF(rect.topLeft() + QPointF(0, half.height()), half), Qt::black);
        painter.fillRect(QRectF(rect.topLeft() + QPointF(half.width(), 0), half), Qt::black);
        painter.fillRect(rect, colour);
    }
    painter.restore();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // An edge that shows on either theme: a swatch of the window's own
    // colour still has one.
    QPen border(appDarkMode() ? QColor(255, 255, 255, 64) : QColor(0, 0, 0, 51));
    border.setWidthF(appDarkMode() ? 1.0 : 0.5);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

// --- the colour manager's tile ---

colourGridItem::colourGridItem(QObject *parent) : QStyledItemDelegate(parent)
{
}

QSize colourGridItem::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(tileSize, tileSize);
}

// Works from the view's full item rectangle, and both paint() and editorEvent() pass option.rect,
// so the drawn button and the clickable one coincide. QRect::right() is left + width - 1: a tile
// at (0, 0) that is 80 wide has its button at x 57 to 72 and y 6 to 21.
QRect colourGridItem::removeButtonRect(const QRect &tile) const
{
    return QRect(tile.right() - 22, tile.top() + 6, 16, 16);
}

// Draws from back to front: the colour area, the strip with its texts, the selection border and at
// last the remove button. The layout decides by size what appears, the look supplies the colours
// and texts.
void colourGridItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    const swatchObjectPtr swatch = index.data(SwatchGridModel::SwatchRole).value<swatchObjectPtr>();
    if (!swatch)
        return;
    const QRectF tile = QRectF(option.rect).adjusted(1, 1, -1, -1);
    // Matches the margin of 4 on both sides of colourArea below. An 80 wide item gives a tile of
    // 78 and an area of 70; the two places must change together.
    const double area = tile.width() - 8;
    const bool selected = option.state & QStyle::State_Selected;
    const SwatchTileLayout layout = swatchTileLayout(tile.width(), area, selected, inAllSet);
    const SwatchTileLook look =
        swatchTileLook(*swatch, Colour::fromQColor(index.data(Qt::DecorationRole).value<QColor>()));

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF colourArea = tile.adjusted(4, 4, -4, -4);
    drawSwatchFill(*painter, colourArea, look.fill, look.isDefault, layout.areaRadius);
    if (!look.isDefault && layout.showName) {
        const QRectF strip(colourArea.left(), colourArea.bottom() - layout.stripHeight, colourArea.width(),
                           layout.stripHeight);
        if (look.showStrip) {
            // The strip is a plain rectangle at the bottom edge, so it is clipped to the area's
            // rounded shape to keep its corners from sticking out.
            QPainterPath path;
            path.addRoundedRect(colourArea, layout.areaRadius, layout.areaRadius);
            painter->save();
            painter->setClipPath(path);
            painter->fillRect(strip, look.darkStrip ? QColor(30, 30, 30, 200) : QColor(255, 255, 255, 200));
            painter->restore();
        }
        QFont font = option.font;
        font.setBold(true);
        // A lower limit of 6 points, because Qt rejects point sizes of zero or below and smaller
        // text can't be read.
        font.setPointSizeF(std::max(6.0, layout.nameFontSize));
        painter->setFont(font);
        painter->setPen(look.nameColour);
        const QRectF nameRect(strip.left() + 4, strip.bottom() - layout.nameRise - 16, strip.width() - 8, 16);
        // Elided with the painter's metrics, which belong to the bold font set just above;
        // measuring before setFont() would cut the name at the wrong place.
        painter->drawText(
            nameRect, Qt::AlignCenter,
            painter->fontMetrics().elidedText(look.name, Qt::ElideRight, int(nameRect.width())));
        if (layout.showHex) {
            QFont small = option.font;
            small.setPointSizeF(9);
            painter->setFont(small);
            painter->setPen(look.hexColour);
            painter->drawText(QRectF(strip.left(), strip.bottom() - 18, strip.width(), 16), Qt::AlignCenter,
                              look.hex);
        }
    }
    if (layout.borderWidth > 0) {
        QPen accent(option.palette.color(QPalette::Highlight));
        accent.setWidthF(layout.borderWidth);
        painter->setPen(accent);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(tile, layout.tileRadius, layout.tileRadius);
    }
    // Uses option.rect and not the shrunken tile, so the button sits where editorEvent() looks for
    // it.
    if (!look.isDefault && layout.showRemoveButton)
        paintTileRemoveButton(painter, removeButtonRect(option.rect), look.removeBackground, Qt::white);
    painter->restore();
}

// Turns a mouse release on the remove button into removeColorFromSet(). The button is painted and
// not a widget, so its clicks have to be found by position.
bool colourGridItem::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    // Repeats in its own terms when a button is there, while paint() asks layout.showRemoveButton.
    // Changing the size limit or the set rule on one side means checking the other.
    if (event->type() == QEvent::MouseButtonRelease && !inAllSet && tileSize >= 50) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QString id = index.data(SwatchGridModel::SwatchIDRole).toString();
        if (id != kDefaultSwatchID && removeButtonRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT removeColorFromSet(id);
            // Marks the event as handled, so the base delegate doesn't see it as well.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// --- the picker's cell ---

globalSwatchGridItem::globalSwatchGridItem(QObject *parent) : QStyledItemDelegate(parent)
{
}

QSize globalSwatchGridItem::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(cellSize, cellSize);
}

// The default swatch gets a translated text and a fixed white hex value in place of its stored
// name and colour.
QString globalSwatchGridItem::toolTipFor(const swatchObject &swatch)
{
    if (swatch.swatchID() == kDefaultSwatchID)
        return QStringLiteral("%1 (%2)").arg(tr("No Selection"), QStringLiteral("#FFFFFF"));
    return QStringLiteral("%1 (%2)").arg(checkSwatchName(swatch.swatchName()), swatch.hexValue());
}

void globalSwatchGridItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const swatchObjectPtr swatch = index.data(SwatchGridModel::SwatchRole).value<swatchObjectPtr>();
    if (!swatch)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A cell of 36 leaves a square of 30; the free 3 around it hold the selection outline.
    const QRectF square = QRectF(option.rect).adjusted(3, 3, -3, -3);
    QPainterPath rounded;
    rounded.addRoundedRect(square, 4, 4);
    painter->fillPath(rounded, Qt::white);
    painter->setClipPath(rounded);
    if (swatch->swatchID() == kDefaultSwatchID) {
        // Draws the diagonal as a level bar around the centre, turned by -45 degrees, so it rises
        // from lower left to upper right. Its length of 1.4 times the width is about the square's
        // diagonal: 42 for a side of 30. The rounded clip trims the ends.
        painter->translate(square.center());
        painter->rotate(-45);
        painter->fillRect(QRectF(-square.width() * 0.7, -1.5, square.width() * 1.4, 3), QColor(220, 30, 30));
    } else {
        const QSizeF half(square.width() / 2, square.height() / 2);
        painter->fillRect(QRectF(square.topLeft() + QPointF(0, half.height()), half), Qt::black);
        painter->fillRect(QRectF(square.topLeft() + QPointF(half.width(), 0), half), Qt::black);
        painter->fillRect(square, index.data(Qt::DecorationRole).value<QColor>());
    }
    // Undoes the clip, shift and rotation together; the outline below lies outside the clip and
    // uses the view's coordinates.
    painter->restore();
    if (option.state & QStyle::State_Selected) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPen accent(option.palette.color(QPalette::Highlight));
        accent.setWidthF(1.5);
        painter->setPen(accent);
        painter->setBrush(Qt::NoBrush);
        // Inset by 1 with a 1.5 wide pen, the line reaches to 1.75 from the cell's edge and leaves
        // a gap before the square at 3.
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 6, 6);
        painter->restore();
    }
}

// Shows the tooltip from the swatch itself, since the model returns nothing for Qt's tooltip role.
// Other help events go to the base delegate.
bool globalSwatchGridItem::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const swatchObjectPtr swatch = index.data(SwatchGridModel::SwatchRole).value<swatchObjectPtr>();
    if (event->type() == QEvent::ToolTip && swatch) {
        QToolTip::showText(event->globalPos(), toolTipFor(*swatch), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// --- small views ---

baseColourGridItem::baseColourGridItem(const QColor &colour, const QString &label, QWidget *parent)
    : QToolButton(parent), m_colour(colour), m_label(label)
{
    setToolTip(label);
    // The label is painted by hand and never set as the button's text, so assistive tools need it
    // given here.
    setAccessibleName(label);
    // paintEvent() places its parts by fixed numbers for this height: the swatch from 6 to 34 and
    // the label from 36 to 52.
    setFixedSize(64, 54);
}

// Replaces the tool button's own drawing completely, so the style adds no frame, icon or text.
void baseColourGridItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = appDarkMode();
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor(255, 255, 255, 26) : QColor(255, 255, 255, 153));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    // Centred across the width: at 64 wide the centre is 32 and the swatch runs from 18 to 46.
    const QRectF swatch(QRectF(rect()).center().x() - 14, 6, 28, 28);
    painter.setBrush(m_colour);
    // An edge that shows on either theme: a swatch of the window's own
    // colour still has one.
    QPen border(appDarkMode() ? QColor(255, 255, 255, 64) : QColor(0, 0, 0, 51));
    border.setWidthF(appDarkMode() ? 1.0 : 0.5);
    painter.setPen(dark ? QPen(Qt::NoPen) : border);
    painter.drawRoundedRect(swatch, 4, 4);
    painter.setPen(palette().color(QPalette::WindowText));
    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    painter.drawText(QRectF(0, 36, width(), 16), Qt::AlignCenter, m_label);
}

} // namespace zunds
