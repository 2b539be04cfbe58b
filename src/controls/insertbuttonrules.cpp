/*
 * Maps a pointer position to an insertion index among stacked rows and places the insert button
 * for an index. Both work from the row rectangles, listed top to bottom, and the visible area,
 * with y growing downwards.
 */
#include "controls/insertbuttonrules.h"

#include <algorithm>

namespace zunds {

std::optional<int> InsertButtonRules::insertionIndexForPoint(const QPointF &point) const
{
    if (rows.isEmpty())
        return 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QRectF &row = rows.at(i);
        // The bottom edge is exclusive, so a y shared by two touching rows belongs to the lower
        // one.
        if (point.y() < row.top() || point.y() >= row.bottom())
            continue;
        // With a threshold of 10 and a row from 100 to 140, y = 105 gives i, 135 gives i + 1 and
        // 120 gives nothing. In a row too short for both zones the upper one wins.
        if (point.y() - row.top() < threshold)
            return i;
        if (row.bottom() - point.y() < threshold)
            return i + 1;
        return std::nullopt;
    }
    return std::nullopt;
}

bool InsertButtonRules::pointIsBelowLastRow(const QPointF &point) const
{
    if (rows.isEmpty())
        return visible.contains(point);
    const qreal top = rows.last().bottom();
    const qreal gap = visible.bottom() - top;
    if (gap < 6)
        return false;
    return QRectF(visible.left(), top, visible.width(), gap).contains(point);
}

QRectF InsertButtonRules::buttonFrame(int position, qreal side) const
{
    qreal edge;
    if (rows.isEmpty())
        edge = visible.bottom() - 24;
    else if (position < 1)
        edge = rows.first().top();
    else if (position < rows.size())
        edge = rows.at(position - 1).bottom();
    else
        edge = rows.last().bottom() + 12;
    QRectF frame(visible.center().x() - side / 2, edge - side / 2, side, side);
    const qreal minX = visible.left() + 6, maxX = visible.right() - 6 - side;
    const qreal minY = visible.top() + 6, maxY = visible.bottom() - 6 - side;
    // std::clamp needs its upper bound not below the lower. In an area 20 wide from 0, a side of
    // 24 gives minX = 6 and maxX = -10, so the button is pinned at 6.
    frame.moveLeft(std::clamp(frame.left(), minX, std::max(minX, maxX)));
    frame.moveTop(std::clamp(frame.top(), minY, std::max(minY, maxY)));
    return frame;
}

} // namespace zunds
