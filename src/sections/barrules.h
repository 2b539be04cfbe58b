#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace zunds {

// The section and component bars' geometry and keyboard rules, without widgets.

// (zoom x 100) x (value / 100): a length on the page as it shows at the zoom.
float correctFloatForZoom(double zoomScale, double value);

// Where a bar points: a square of side a = z(27) on a code page, z(40) on a
// design page (z(28) for the component popover, 44 unzoomed for its start
// placeholder), its top-left corner at the click. `canvasOrigin` is the
// canvas's top-left in the window's content, `left`/`top` the click in the
// page's viewport (before zoom). The bar opens above the square when there
// is room, else below it.
QRectF sectionBarAnchor(double zoom, bool codePage, QPointF canvasOrigin, double left, double top);
QRectF componentBarAnchor(double zoom, bool startUI, QPointF canvasOrigin, double left, double top);

// Tile size from the column count: width (grid width - 5) / columns, height
// width x 140 / 200.
QSizeF zundBarItemSize(double gridWidth, int columns);
inline double getZundBarItemHeight(double width) { return width * 140.0 / 200.0; }
// Slider value <-> columns (12 - value).
inline int columnsForSliderValue(int value) { return 12 - value; }
// One column more (tag 0, up to 10) or fewer (tag 1, down to 2).
int nudgedColumns(double gridWidth, double tileWidth, int tag);
// Popover width for a window width: the nearest multiple of 200 of
// (W - 100) when W < 1200, else 1200.
int getZundBarWidth(double windowWidth);
// Popover height by row count (2-6; any other: 244).
int zundBarHeightForRows(int rows);
// Component popover height by row count (2-6; any other: 170).
int feskBarHeightForRows(int rows);

// Keys the grids react to.
enum class GridKey
{
    Left,
    Right,
    Up,
    Down,
    Return,
    Escape,
    Other,
};

// The outcome of a key in a grid.
struct GridMove
{
    enum Kind
    {
        None,        // nothing happens
        Select,      // select (section, item)
        FocusAbove,  // up out of the first row: the focus goes to the control above
        ReturnKey,   // the grid's Return action
        EscapeKey,   // the grid's Escape action
    } kind = None;
    int section = 0;
    int item = 0;
};

// Moves the selection (s, i) of a grid whose sections hold `counts` items,
// with `columns` tiles per row (at least 1). No selection reads as (0, 0).
// Sections without items are stepped over in every direction.
GridMove gridKeyMove(GridKey key, int s, int i, const QList<int> &counts, int columns);
// Whole columns of `tileWidth` points in the width (at least 1).
int gridColumns(double width, double tileWidth);

} // namespace zunds
