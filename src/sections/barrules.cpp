/*
 * Works out where the section and component popovers point, how large they and their tiles are,
 * and which tile a key press reaches. Plain numbers go in and plain values come out; nothing is
 * stored between calls, so the functions can be called in any order. Both anchors scale page
 * lengths through one zoom helper, and the key rules return a move that the caller has to carry
 * out.
 */
#include "sections/barrules.h"

#include <QtMath>

namespace zunds {

// Both factors are narrowed to float before they are multiplied, so the result has single
// precision. Zoom 0.5 with value 40 gives 50 x 0.4 = 20.
float correctFloatForZoom(double zoomScale, double value)
{
    return float(zoomScale * 100.0) * float(value / 100.0);
}

// Only the click is scaled; the origin is added as it is. At zoom 0.5 a left of 200 lands 100 to
// the right of it.
QRectF sectionBarAnchor(double zoom, bool codePage, QPointF canvasOrigin, double left, double top)
{
    const double a = correctFloatForZoom(zoom, codePage ? 27 : 40);
    return QRectF(canvasOrigin.x() + correctFloatForZoom(zoom, left), canvasOrigin.y() + correctFloatForZoom(zoom, top),
                  a, a);
}

QRectF componentBarAnchor(double zoom, bool startUI, QPointF canvasOrigin, double left, double top)
{
    if (startUI)
        return QRectF(canvasOrigin.x() + left, canvasOrigin.y() + top, 44, 44);
    const double a = correctFloatForZoom(zoom, 28);
    return QRectF(canvasOrigin.x() + correctFloatForZoom(zoom, left), canvasOrigin.y() + correctFloatForZoom(zoom, top),
                  a, a);
}

QSizeF zundBarItemSize(double gridWidth, int columns)
{
    // The floor of 1 prevents a division by zero. A grid 1005 wide with 5 columns gives tiles of
    // 200 x 140.
    const double w = (gridWidth - 5) / qMax(1, columns);
    return {w, getZundBarItemHeight(w)};
}

int nudgedColumns(double gridWidth, double tileWidth, int tag)
{
    const int d = tileWidth > 0 ? int(gridWidth / tileWidth) : 0;
    if (tag == 0 && d <= 9)
        return d + 1;
    if (tag == 1 && d >= 3)
        return d - 1;
    return d;
}

int getZundBarWidth(double windowWidth)
{
    if (windowWidth >= 1200)
        return 1200;
    // Halves round up: a window of 1000 gives 900 / 200 = 4.5, hence 5 x 200 = 1000. At 1199 the
    // quotient is 5.495, which also ends at 1000.
    return int(std::round((windowWidth - 100) / 200.0)) * 200;
}

int zundBarHeightForRows(int rows)
{
    switch (rows) {
    case 2:
        return 408;
    case 3:
        return 564;
    case 4:
        return 726;
    case 5:
        return 880;
    case 6:
        return 1016;
    default:
        return 244;
    }
}

int feskBarHeightForRows(int rows)
{
    switch (rows) {
    case 2:
        return 270;
    case 3:
        return 370;
    case 4:
        return 470;
    case 5:
        return 570;
    case 6:
        return 670;
    default:
        return 170;
    }
}

int gridColumns(double width, double tileWidth)
{
    return qMax(1, tileWidth > 0 ? int(width / tileWidth) : 1);
}

GridMove gridKeyMove(GridKey key, int s, int i, const QList<int> &counts, int columns)
{
    GridMove move;
    const int p = qMax(1, columns);
    const int sections = int(counts.size());
    if (s < 0 || s >= sections)
        s = 0, i = 0;
    // value() yields 0 for an empty list, so last becomes -1 and the branches below find no tile
    // to select.
    const int last = counts.value(s) - 1;
    auto select = [&move](int section, int item) {
        move.kind = GridMove::Select;
        move.section = section;
        move.item = item;
        return move;
    };
    // Categories without tiles (no favourites, a category the library lacks,
    // a collapsed one) are stepped over, so every tile stays reachable.
    auto nextFilled = [&counts, sections](int from) {
        for (int t = from + 1; t < sections; ++t)
            if (counts.at(t) > 0)
                return t;
        return -1;
    };
    auto previousFilled = [&counts](int from) {
        for (int t = from - 1; t >= 0; --t)
            if (counts.at(t) > 0)
                return t;
        return -1;
    };
    switch (key) {
    case GridKey::Right:
        if (i < last)
            return select(s, i + 1);
        if (const int next = nextFilled(s); next >= 0)
            return select(next, 0);
        return move;
    case GridKey::Left:
        if (i > 0)
            return select(s, i - 1);
        if (const int previous = previousFilled(s); previous >= 0)
            return select(previous, counts.at(previous) - 1);
        return move;
    case GridKey::Down: {
        if (i + p <= last)
            return select(s, i + p);
        const int next = nextFilled(s);
        if (next < 0)
            return move;
        // Keep the column when the next section is long enough, else its first item.
        const int nextCount = counts.at(next);
        // The offset of i from the first tile of the last row. With 10 tiles in rows of 4 that row
        // starts at 8, so tile 9 gives 1; a tile in the row above gives a negative offset and
        // leads to item 0.
        const int c = last < 0 ? 0 : i - (last - (last % p));
        return select(next, (c >= 0 && c < nextCount - 1 && i >= nextCount) ? c : 0);
    }
    case GridKey::Up: {
        if (i - p >= 0)
            return select(s, i - p);
        const int previous = previousFilled(s);
        if (previous < 0) {
            move.kind = GridMove::FocusAbove;
            return move;
        }
        const int m = counts.at(previous);
        // Here i is below p, so it is the column itself. With m = 6 and p = 4 the last row starts
        // at 4: column 1 reaches item 5, and column 3 would be 7 but is held at 5.
        return select(previous, qMax(0, qMin(i + (m - 1) - ((m - 1) % p), m - 1)));
    }
    case GridKey::Return:
        move.kind = GridMove::ReturnKey;
        return move;
    case GridKey::Escape:
        move.kind = GridMove::EscapeKey;
        return move;
    case GridKey::Other:
        return move;
    }
    return move;
}

} // namespace zunds
