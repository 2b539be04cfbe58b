#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace zunds {

// One row of the outline as the layer key sees it.
struct LayerKeyRow
{
    bool section = false; // a section or section-group row
    bool global = false;  // its section lies in a global area
    QString colour;       // colour tag name; "None" or empty: none
};

// What is painted behind one row, across the row's full width: the band of
// section rows with its separators and the global strip, the stripe of every
// second element row below a section, and the colour tag over it all.
struct LayerKeyPaint
{
    QColor fill;             // band or stripe; invalid: nothing
    bool separatorTop = false;
    bool separatorBottom = false;
    QColor separator;
    QColor strip;            // the 3 pt strip at the left edge of a section row; invalid: none
    QColor tag;              // colour tag at 40 %; invalid: none
};

// The tag colours ("Red", "Green", "Blue", "Purple", "Yellow", "Orange") at
// the given alpha; invalid for any other name.
QColor layerTagColour(const QString &name, qreal alpha);

// The key for the rows in display order, from the first row of the outline.
QList<LayerKeyPaint> layerKeyPaints(const QList<LayerKeyRow> &rows, bool dark, const QColor &accent);

// One row's key when only its neighbourhood is known: elementRun counts the
// element rows since the last section row (or the top), this one included.
LayerKeyPaint layerKeyPaint(const LayerKeyRow &row, int elementRun, bool first, bool last, bool dark,
                            const QColor &accent);

} // namespace zunds
