#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QMimeData;

namespace zunds {

// Rules of the program's icon grids and library section headers, apart from
// their widgets so they can be checked without a screen.

// The card behind a grid item: (3, 25, 74, 74), radius 10.
QRectF gridItemCardRect();
constexpr double gridItemCardRadius = 10;
QColor gridItemCardFill(bool selected, bool dark);
// The header strip behind a library section's title.
QColor collectionHeaderBackground(bool dark, bool minimalColorMode);
// Where a section title starts: 12 without an icon, 34 beside one.
double sectionLabelX(const QString &iconName);

// The text a paste into a collection view sends to the canvas: the plain
// text, or the rich text read as text when the clipboard offers rich text
// only; empty when it offers neither.
QString collectionPasteText(const QMimeData *clipboard);
// The canvas call for a pasted text: the text is cleaned as for any paste
// and sent as one string literal, so quotes, backslashes and line ends
// arrive unchanged.
QString canvasPasteScript(const QString &text);

} // namespace zunds
