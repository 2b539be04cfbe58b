#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace zunds {

// The drawing and selection rules of the program's tables, rows and cells,
// apart from their widgets so they can be checked without a screen.

// A text flag read the way the stored files mean it: after blanks, an
// optional sign and leading zeros, it is true when it starts with Y, T (any
// case) or a digit 1–9 ("1", "true", "YES"; not "0", "false", "").
bool textReadsTrue(const QString &text);

// What a layer-tree row needs to know about the layer it shows.
struct layerRowNode
{
    QString tagName;
    QString layerColor = QStringLiteral("None");
    QString isGlobal = QStringLiteral("0");
    QString isHidden = QStringLiteral("false");
};
// The selection of a layer-tree row: the bounds, but 4 points in from the
// left for a section ("Zund") or group that has a colour or is global.
QRectF layerTreeSelectionRect(const QRectF &bounds, const std::optional<layerRowNode> &node);
// The tint of a row's layer icon while it is not selected.
QColor layerIconTint(bool dark);

// Selections of the plain rows: fill and stroke (invalid: none).
struct RowSelectionColours
{
    QColor fill, stroke;
};
RowSelectionColours appTableRowSelection(bool dark);
RowSelectionColours appTableRowAltSelection(bool dark);
// The rounded (grouped-list) row: its fill, stroked in the accent colour.
RowSelectionColours iosStyleRowSelection(bool dark, bool primaryMode, const QColor &accent);

// The card behind a table cell: a rounded rectangle inset by 0.5, radius 6,
// border 0.5.
struct CellCard
{
    QRectF rect;
    double radius = 6;
    double lineWidth = 0.5;
    QColor fill, stroke;
};
CellCard tableCellCard(const QSizeF &bounds, bool dark);

// The rows selected after a right click on `clickedRow` (-1: below the last
// row): nothing when no row was hit (and no menu is shown); the clicked row
// alone when at most one row was selected; otherwise the selection as it
// was.
std::optional<QList<int>> contextMenuSelection(int clickedRow, const QList<int> &selectedRows);

} // namespace zunds
