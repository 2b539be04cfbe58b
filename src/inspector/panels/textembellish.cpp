/*
 * Reads what the canvas reports about a text span into values for the inspector's controls, and
 * turns edits of those controls into editor calls. One half picks a span's own typography out of
 * the stored rules of its automatic class. The other half maps an embellishment's map to rows of
 * three fixed choice lists, and the call builders send the same type strings and widths back.
 * Stroke widths pass through one cleaning step in both directions, so the shown and the sent
 * number agree. Nothing here keeps state beyond the constant lists.
 */
#include "inspector/panels/textembellish.h"

#include "inspector/selection.h"
#include "model/fieldvalues.h"

#include <QLocale>

#include <algorithm>

#include <cmath>

namespace zunds {

namespace {

// Shared builder for the edits that set one named property: the property goes first, the value
// second. `property` is read as Latin-1, so it has to be a plain ASCII literal.
EditorCall embellishValue(const char *property, const QString &value)
{
    return std::move(EditorCall(QStringLiteral("setEmbellishmentValue")).text(QString::fromLatin1(property)).text(value));
}

// Exact, case-sensitive search that returns the first matching row, or -1. With `byExtra` the
// `extra` text is compared instead of `type`, which is how a length is found by its width.
int indexOfType(const QList<EmbellishChoice> &choices, const QString &type, bool byExtra = false)
{
    for (int i = 0; i < choices.size(); ++i)
        if ((byExtra ? choices.at(i).extra : choices.at(i).type) == type)
            return i;
    return -1;
}

} // namespace

StyledTextValues styledTextValues(const QString &autoClass, const QVariantList &classRecords, int activeBreakpoint)
{
    StyledTextValues values;
    // Class records carry the name with its leading dot, so " zu12 " becomes ".zu12" before the
    // comparison; a name that already has the dot is kept.
    QString name = autoClass.trimmed();
    if (!name.isEmpty() && !name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('.'));
    // Without a class the defaults stand: family "inherited" and the other values empty.
    if (name.isEmpty())
        return values;
    // Compared as text, so a record matches whether its breakpoint is stored as a number or as a
    // string.
    const QString breakpoint = QString::number(activeBreakpoint);
    for (const QVariant &entry : classRecords) {
        const QVariantMap record = entry.toMap();
        if (record.value(QStringLiteral("breakpoint")).toString() != breakpoint ||
            record.value(QStringLiteral("name")).toString() != name)
            continue;
        // Each declaration overwrites the field it names, which is what lets the last one win.
        // Properties not listed here are skipped.
        for (const QString &declaration : record.value(QStringLiteral("rules")).toString().split(QLatin1Char(';'))) {
            // The rule names are compared with their colon, so a change in what getClassRuleName
            // returns would leave every field at its default.
            const QString rule = getClassRuleName(declaration).trimmed();
            const QString value = getClassRuleValue(declaration).trimmed();
            // The family is shown bare: "Open Sans" in quotes followed by !important becomes Open
            // Sans. The final trim drops the space left in front of the removed !important.
            if (rule == QLatin1String("font-family:"))
                values.family = QString(value).remove(QLatin1Char('"')).remove(QLatin1String("!important")).trimmed();
            else if (rule == QLatin1String("font-size:"))
                values.size = value;
            else if (rule == QLatin1String("font-weight:"))
                values.weight = value;
            else if (rule == QLatin1String("line-height:"))
                values.lineHeight = value;
            else if (rule == QLatin1String("letter-spacing:"))
                values.letterSpacing = value;
            else if (rule == QLatin1String("word-spacing:"))
                values.wordSpacing = value;
        }
        break; // the first record of the class
    }
    return values;
}

EditorCall quickStyleCall(const QString &property, const QString &valueWithUnit)
{
    return std::move(EditorCall(QStringLiteral("applyQuickStyle")).attribute(property).text(valueWithUnit));
}

// Row positions matter: embellishValues returns an index into this list, so a new or moved row
// shifts the index of those after it. The `type` strings are matched exactly against the stored
// type, so "curley" has to keep its spelling.
const QList<EmbellishChoice> &embellishStyles()
{
    static const QList<EmbellishChoice> styles = {
        {QStringLiteral("None"), QStringLiteral("none"), QString()},
        {QStringLiteral("Arrow Right"), QStringLiteral("arrow-right"), QStringLiteral("pen-arrow-right-menu-item")},
        {QStringLiteral("Arrow Left"), QStringLiteral("arrow-left"), QStringLiteral("pen-arrow-left-menu-item")},
        {QStringLiteral("Cross"), QStringLiteral("cross"), QStringLiteral("cross-menu-item")},
        {QStringLiteral("Curly"), QStringLiteral("curley"), QStringLiteral("curley-menu-item")},
        {QStringLiteral("Diagonal"), QStringLiteral("diagonal"), QStringLiteral("diagonal-menu-item")},
        {QStringLiteral("Double Line"), QStringLiteral("double-line"), QStringLiteral("double-line-menu-item")},
        {QStringLiteral("Line"), QStringLiteral("line"), QStringLiteral("line-menu-item")},
        {QStringLiteral("Loops"), QStringLiteral("loops"), QStringLiteral("loops-menu-item")},
        {QStringLiteral("Pen Line"), QStringLiteral("pen-line"), QStringLiteral("pen-line-menu-item")},
        {QStringLiteral("Pen Stroke"), QStringLiteral("pen-stroke"), QStringLiteral("pen-stroke-menu-item")},
        {QStringLiteral("Pen Waves"), QStringLiteral("pen-waves"), QStringLiteral("curley-menu-item")},
        {QStringLiteral("Scribble"), QStringLiteral("scribble"), QStringLiteral("scribble-menu-item")},
        {QStringLiteral("Waves"), QStringLiteral("waves"), QStringLiteral("wave-menu-item")},
        {QStringLiteral("Zig Zag"), QStringLiteral("zigzag"), QStringLiteral("zigzag-menu-item")},
    };
    return styles;
}

// `extra` holds the width that identifies a length: a stored "200" selects row 1, while a stored
// "medium" finds nothing.
const QList<EmbellishChoice> &embellishLengths()
{
    static const QList<EmbellishChoice> lengths = {
        {QStringLiteral("Normal"), QStringLiteral("normal"), QStringLiteral("100")},
        {QStringLiteral("Medium"), QStringLiteral("medium"), QStringLiteral("200")},
        {QStringLiteral("Long"), QStringLiteral("long"), QStringLiteral("300")},
    };
    return lengths;
}

const QList<EmbellishChoice> &embellishSpeeds()
{
    static const QList<EmbellishChoice> speeds = {
        {QStringLiteral("Very Fast"), QStringLiteral("very-fast"), QString()},
        {QStringLiteral("Fast"), QStringLiteral("fast"), QString()},
        {QStringLiteral("Normal"), QStringLiteral("normal"), QString()},
        {QStringLiteral("Slow"), QStringLiteral("slow"), QString()},
        {QStringLiteral("Very Slow"), QStringLiteral("very-slow"), QString()},
    };
    return speeds;
}

double cleanStrokeWidth(const QString &text)
{
    // The default locale is tried first and the C locale second, so text with a decimal point
    // still gets a reading where the locale writes a comma.
    bool ok = false;
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    // "nan" and "inf" can parse successfully, and std::clamp would let a NaN through, hence the
    // separate finite test.
    if (!ok || !std::isfinite(value))
        return 1.0;
    // Clamping comes before rounding: "250" gives 100 and "-4" gives 0.
    value = std::clamp(value, 0.0, 100.0);
    // Round half away from zero on the decimal text, so 3.25 gives 3.3
    // (the binary value of 3.25 is exact; 3.35 and the like are not).
    return std::round(value * 10.0 + (value >= 0 ? 1e-9 : -1e-9)) / 10.0;
}

// QString::number ignores the locale, so the decimal mark is a point and 3 becomes "3.0".
QString strokeWidthText(double width)
{
    return QString::number(width, 'f', 1);
}

EmbellishValues embellishValues(const QVariantMap &embellish)
{
    EmbellishValues values;
    const QString type = selectionText(embellish.value(QStringLiteral("type")));
    values.enabled = !type.isEmpty() && type != QLatin1String("none");
    // An empty type selects "None" at row 0. An unknown type gives -1 while `enabled` is still
    // true.
    values.styleIndex = indexOfType(embellishStyles(), type.isEmpty() ? QStringLiteral("none") : type);
    values.lengthIndex = indexOfType(embellishLengths(), selectionText(embellish.value(QStringLiteral("length"))), true);
    values.speedIndex = indexOfType(embellishSpeeds(), selectionText(embellish.value(QStringLiteral("speed"))));
    // Out-of-range numbers are pulled to the nearest segment, so a stored 5 gives 1 here and 2 for
    // the alignment.
    values.stackIndex = std::clamp(selectionInteger(embellish.value(QStringLiteral("stack_order"))), 0, 1);
    values.alignmentIndex = std::clamp(selectionInteger(embellish.value(QStringLiteral("alignment"))), 0, 2);
    values.colour = selectionText(embellish.value(QStringLiteral("color")));
    values.clearHidden = values.colour.isEmpty() || values.colour == QLatin1String("#000000");
    // Text that is empty or not a number comes out as "1.0", the same as the struct's default.
    const QString width = selectionText(embellish.value(QStringLiteral("width")));
    values.width = strokeWidthText(cleanStrokeWidth(width));
    values.animated = selectionFlag(embellish.value(QStringLiteral("animated")));
    return values;
}

EditorCall embellishStyleCall(const QString &type)
{
    return std::move(EditorCall(QStringLiteral("setEmbellishStyle")).text(type));
}

// Sends both columns of a length row, such as "medium" and "200"; embellishValues later recognises
// the length by the width.
EditorCall embellishLengthCall(const QString &type, const QString &width)
{
    return std::move(EditorCall(QStringLiteral("setEmbellishLength")).text(type).text(width));
}

// Segments 0 to 2 follow the list's order, so 1 sends "embellish-strike"; a segment outside the
// list falls back to "embellish-overline".
EditorCall embellishAlignmentCall(int segment)
{
    static const QStringList values = {QStringLiteral("overline"), QStringLiteral("strike"), QStringLiteral("underline")};
    return std::move(EditorCall(QStringLiteral("setEmbellishmentAlignment"))
                         .text(QStringLiteral("embellish-") + values.value(segment, values.first())));
}

// Segment 1 means behind; every other number sends "front".
EditorCall embellishStackCall(int segment)
{
    return std::move(EditorCall(QStringLiteral("setEmbellishmentStackingOrder"))
                         .text(segment == 1 ? QStringLiteral("behind") : QStringLiteral("front")));
}

// A global swatch takes precedence over `css` and is sent as a variable reference: "12" gives
// "var(--swatch-var-12)". An empty ID or "notGlobalSwatch" means the plain colour is sent.
EditorCall embellishColourCall(const QString &css, const QString &swatchID)
{
    if (!swatchID.isEmpty() && swatchID != QLatin1String("notGlobalSwatch"))
        return embellishValue("stroke", QStringLiteral("var(--swatch-var-%1)").arg(swatchID));
    return embellishValue("stroke", css);
}

EditorCall embellishResetColourCall()
{
    return embellishValue("stroke", QStringLiteral("reset"));
}

// Cleans the typed text before sending, so "7" goes out as "7.0" and "abc" as "1.0".
EditorCall embellishWidthCall(const QString &text)
{
    return embellishValue("stroke-width", strokeWidthText(cleanStrokeWidth(text)));
}

EditorCall embellishAnimateCall(bool on)
{
    return embellishValue("data-embellish-animate", on ? QStringLiteral("true") : QStringLiteral("false"));
}

// Expects the `type` of a speed row, such as "very-fast", since embellishValues looks the stored
// speed up by that column.
EditorCall embellishSpeedCall(const QString &type)
{
    return embellishValue("data-embellish-speed", type);
}

} // namespace zunds
