#pragma once

#include "inspector/editorcall.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

// Styled text (a span's own typography, kept in its automatic class) and the
// embellishment drawn over, through or under a span's words.

struct StyledTextValues
{
    QString family = QStringLiteral("inherited");
    QString weight;
    QString size, lineHeight, letterSpacing, wordSpacing;
    bool operator==(const StyledTextValues &) const = default;
};
// The values of the automatic class's record at the active breakpoint only
// (defaults without one); the last declaration of a property wins.
StyledTextValues styledTextValues(const QString &autoClass, const QVariantList &classRecords, int activeBreakpoint);
// A styled-text field's edit: applyQuickStyle(property, value + unit).
EditorCall quickStyleCall(const QString &property, const QString &valueWithUnit);

struct EmbellishChoice
{
    QString title;
    QString type;
    QString extra; // a length's width, a style's picture
};
const QList<EmbellishChoice> &embellishStyles();
const QList<EmbellishChoice> &embellishLengths();
const QList<EmbellishChoice> &embellishSpeeds();

// The stroke width as sent: a number of the user's locale clamped to 0-100
// and rounded to one decimal, halves away from zero; not a number gives 1.
double cleanStrokeWidth(const QString &text);
QString strokeWidthText(double width); // "%.1f"

struct EmbellishValues
{
    bool enabled = false; // every control but the style pop-up
    int styleIndex = -1, lengthIndex = -1, speedIndex = -1;
    int stackIndex = 0, alignmentIndex = 0;
    QString colour;        // "" for the default black
    bool clearHidden = true;
    QString width = QStringLiteral("1.0");
    bool animated = false;
};
EmbellishValues embellishValues(const QVariantMap &embellish);

EditorCall embellishStyleCall(const QString &type);
EditorCall embellishLengthCall(const QString &type, const QString &width);
EditorCall embellishAlignmentCall(int segment);
EditorCall embellishStackCall(int segment);
EditorCall embellishColourCall(const QString &css, const QString &swatchID);
EditorCall embellishResetColourCall();
EditorCall embellishWidthCall(const QString &text);
EditorCall embellishAnimateCall(bool on);
EditorCall embellishSpeedCall(const QString &type);

} // namespace zunds
