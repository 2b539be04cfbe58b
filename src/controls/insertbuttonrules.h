#pragma once

#include <QList>
#include <QRectF>

#include <optional>

namespace zunds {

// Where a table's hover insert button goes: between the rows the pointer is
// close to. Rows are given top to bottom in the table's coordinates (y grows
// downwards); `visible` is the visible part of the table.
struct InsertButtonRules
{
    QList<QRectF> rows;
    QRectF visible;
    qreal threshold = 10; // how close to a row edge, strictly

    // The position for a point: that row (near its top edge) or the next one
    // (near its bottom edge); none elsewhere. With no rows, position 0.
    std::optional<int> insertionIndexForPoint(const QPointF &point) const;
    // Whether the point lies in the gap under the last row (at least 6 high).
    bool pointIsBelowLastRow(const QPointF &point) const;
    // The button's frame (a square of `side`) for a position: centred on the
    // edge between the rows, kept 6 points inside the visible rectangle.
    QRectF buttonFrame(int position, qreal side) const;
};

} // namespace zunds
