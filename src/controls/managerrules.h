#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

// Rules of the manager frame shared by the colour and icon managers: the
// order of search results, a set's own item order, tile sizes and where a
// new or moved set goes. Pure functions, apart from their widgets.

// The search placement: `sortedMatches` (indices into `names`, already in
// their sort order) placed so that names equal to `text` (ignoring case)
// come first, then the names containing it, each group in reverse sort
// order, then the rest in sort order. An index is placed once.
QList<int> placeSearchMatches(const QList<int> &sortedMatches, const QStringList &names, const QString &text);
// The manager search over names: the names that contain `text` (ignoring
// case), sorted by plain character order, then placed as above.
QList<int> managerSearchOrder(const QStringList &names, const QString &text);

// A set's own order: the positions of `ids` rearranged so that those named in
// `idArray` come first, in its order (unknown ids skipped), then the rest in
// their order.
QList<int> orderByIDArray(const QStringList &ids, const QStringList &idArray);

// The tile size after a nudge: tag 0 ten smaller, tag 1 ten larger, kept in
// the slider's range; other tags leave it.
int nudgedTileSize(int current, int tag, int minimum, int maximum);
// A slider value as a whole tile size (halves away from zero).
int tileSizeFromSlider(double value);

// Where the add-set control puts a new set: after the selected row (-1: none),
// never above the first row ("All") and at most at the end.
int newSetInsertIndex(int selectedRow, int displayedCount);
// A new set's position from an insert request or a drop: the "All" row keeps
// the top, and the end is the furthest.
int clampedSetInsertIndex(int index, int displayedCount);
// Where a set row dragged from `source` to the edge above `target` lands
// once it has been taken out of the list.
int movedSetRowIndex(int source, int target);

} // namespace zunds
