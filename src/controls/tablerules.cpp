/*
 * Decides how table rows, layer-tree rows and cells are coloured and framed, and which rows a
 * right click acts on. The functions return plain values and draw nothing; the caller paints the
 * rectangles and colours and applies the selection. Only the layer-tree rule looks at row data,
 * reading its global flag through textReadsTrue.
 */
#include "controls/tablerules.h"

#include "controls/controlcolours.h"

namespace zunds {

bool textReadsTrue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // At most one sign is skipped: " +007" reaches the 7 and is true, while "--1" stops at the
    // second sign and is false.
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    // Text made up only of blanks, a sign and zeros ends here, as "-0" does.
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

QRectF layerTreeSelectionRect(const QRectF &bounds, const std::optional<layerRowNode> &node)
{
    if (!node)
        return bounds;
    const bool sectionOrGroup =
        node->tagName == QLatin1String("Zund") || node->tagName == QLatin1String("group");
    // The default node values, colour "None" and global "0", count as plain and keep the full
    // bounds.
    const bool plain = node->layerColor == QLatin1String("None") && !textReadsTrue(node->isGlobal);
    if (!sectionOrGroup || plain)
        return bounds;
    // Only the left edge moves: a row from 0 to 200 is selected from 4 to 200.
    return bounds.adjusted(4, 0, 0, 0);
}

QColor layerIconTint(bool dark)
{
    return dark ? greyColour(1, 0.3) : greyColour(0, 0.3);
}

RowSelectionColours appTableRowSelection(bool dark)
{
    const QColor c = dark ? rgbColour(0.357, 0.365, 0.369) : rgbColour(0.925, 0.926, 0.925);
    return {c, c};
}

RowSelectionColours appTableRowAltSelection(bool dark)
{
    return {dark ? greyColour(1, 0.2) : greyColour(0, 0.1), QColor()};
}

RowSelectionColours iosStyleRowSelection(bool dark, bool primaryMode, const QColor &accent)
{
    QColor fill = dark ? QColor(Qt::transparent) : QColor(Qt::white);
    if (primaryMode)
        fill = accent;
    return {fill, accent};
}

CellCard tableCellCard(const QSizeF &bounds, bool dark)
{
    CellCard card;
    // Placed from the cell's own origin, since only a size is given: 100 by 40 yields a card of 99
    // by 39 at (0.5, 0.5).
    card.rect = QRectF(0.5, 0.5, bounds.width() - 1, bounds.height() - 1);
    card.fill = dark ? greyColour(1, 0.1) : QColor(Qt::white);
    card.stroke = dark ? QColor(Qt::transparent) : greyColour(0, 0.15);
    return card;
}

std::optional<QList<int>> contextMenuSelection(int clickedRow, const QList<int> &selectedRows)
{
    if (clickedRow < 0)
        return std::nullopt;
    if (selectedRows.size() <= 1)
        return QList<int>{clickedRow};
    // A selection of several rows is kept even when the clicked row is not among them.
    return selectedRows;
}

} // namespace zunds
