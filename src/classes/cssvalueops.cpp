/*
 * Works on CSS values and attribute text as plain strings: each function takes its input by
 * reference and returns a new value, and the tables it consults are built once and not changed
 * afterwards. Names for custom attributes run through checkAttrName, and checkCustomAttrName
 * compares the result with the reserved list; checkAttrNameForProtectedAttr takes the added prefix
 * off again. Gradients go from parseCSSGradient, which cuts out the arguments, to parseColorStop
 * for each stop, and gradientStopColors builds on both. The edge helpers share the order top,
 * right, bottom, left.
 */
#include "classes/cssvalueops.h"

#include "classes/classnames.h"
#include "classes/cssdeclarations.h"

#include <QRegularExpression>

namespace zunds {

// Takes the text between the first occurrence of the given property text and the next semicolon,
// or the end of the rules if none follows. Quotes and backslashes are dropped from the value, so
// width:"10px"; gives 10px.
QString getClassRuleValueFromClass(const QString &rules, const QString &propertyWithColon)
{
    const qsizetype at = rules.indexOf(propertyWithColon);
    // An empty search text is found at position 0, so without this test it would return the start
    // of the rules as a value.
    if (propertyWithColon.isEmpty() || at < 0)
        return QString();
    QString value = rules.mid(at + propertyWithColon.size());
    const qsizetype end = value.indexOf(QLatin1Char(';'));
    if (end >= 0)
        value.truncate(end);
    return value.remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
}

QString cleanCSSBackgroundValue(const QString &value)
{
    QString out = value;
    // The quoted forms go before the bare ones. If url( were removed first, the opening quote of
    // url("a.png") would stay behind; the same holds for the closing pair.
    out.remove(QStringLiteral("url(\""));
    out.remove(QStringLiteral("url("));
    out.remove(QStringLiteral("\")"));
    out.remove(QLatin1Char(')'));
    return out;
}

// Takes the spaces out of each parenthesised group and leaves those outside, so minmax(100px, 1fr)
// auto becomes minmax(100px,1fr) auto and the remaining space separates two values.
QString cleanGridControlValueString(const QString &value)
{
    static const QRegularExpression groups(QStringLiteral("\\([^)]+\\)"));
    QString out = value;
    QStringList found;
    auto it = groups.globalMatch(value);
    while (it.hasNext())
        found << it.next().captured(0);
    for (const QString &g : std::as_const(found))
        out.replace(g, QString(g).remove(QLatin1Char(' ')));
    return out;
}

// Gives the 1-based place of a side or corner in a four-part shorthand, as text. Sides count from
// top and corners from top-left, both clockwise; a property that names neither gets 1.
QString getRuleIndex(const QString &property)
{
    // Corners are tested before sides because their names contain side names:
    // border-bottom-left-radius would otherwise match -bottom and give 3 instead of 4.
    if (property.contains(QLatin1String("top-left")))
        return QStringLiteral("1");
    if (property.contains(QLatin1String("top-right")))
        return QStringLiteral("2");
    if (property.contains(QLatin1String("bottom-right")))
        return QStringLiteral("3");
    if (property.contains(QLatin1String("bottom-left")))
        return QStringLiteral("4");
    if (property.contains(QLatin1String("-right")))
        return QStringLiteral("2");
    if (property.contains(QLatin1String("-bottom")))
        return QStringLiteral("3");
    if (property.contains(QLatin1String("-left")))
        return QStringLiteral("4");
    return QStringLiteral("1");
}

// Takes a 0-based edge, whereas getRuleIndex counts from 1. Edge 0 and values outside 0 to 3 fall
// to the default, top or top-left.
QString getShortHandRuleEdge(int edge, const QString &property)
{
    if (property.contains(QLatin1String("-radius"))) {
        switch (edge) {
        case 1: return QStringLiteral("-top-right-");
        case 2: return QStringLiteral("-bottom-right-");
        case 3: return QStringLiteral("-bottom-left-");
        default: return QStringLiteral("-top-left-");
        }
    }
    QString out;
    switch (edge) {
    case 1: out = QStringLiteral("-right:"); break;
    case 2: out = QStringLiteral("-bottom:"); break;
    case 3: out = QStringLiteral("-left:"); break;
    default: out = QStringLiteral("-top:");
    }
    // In border properties a further word follows the side, as in border-right-width, so the
    // fragment ends in a dash instead of the colon.
    if (property.contains(QLatin1String("border-")))
        out.replace(QLatin1Char(':'), QLatin1Char('-'));
    return out;
}

// Puts the placeholder at the place of the 0-based edge and inherit at the other three. The
// placeholder is returned unfilled.
QString getClassMultiValueString(int edge)
{
    switch (edge) {
    case 1: return QStringLiteral("inherit %2$@ inherit inherit");
    case 2: return QStringLiteral("inherit inherit %2$@ inherit");
    case 3: return QStringLiteral("inherit inherit inherit %2$@");
    default: return QStringLiteral("%2$@ inherit inherit inherit");
    }
}

// Turns a longhand into its shorthand name: margin-left becomes margin, and border-top-left-radius
// loses both parts and becomes border-radius.
QString cleanClassRuleName(const QString &property)
{
    QString out = property;
    for (const char *side : {"-top", "-bottom", "-left", "-right"})
        out.remove(QLatin1String(side));
    return out;
}

QString checkShadowStringForRGBAValues(const QString &shadows)
{
    if (!shadows.contains(QLatin1String("rgba(")))
        return shadows;
    QStringList colours;
    for (const QString &piece : shadows.split(QStringLiteral("rgba("))) {
        const qsizetype close = piece.indexOf(QLatin1Char(')'));
        if (close >= 0)
            colours << QStringLiteral("rgba(") + piece.left(close) + QLatin1Char(')');
    }
    QString out = shadows;
    for (const QString &c : std::as_const(colours))
        out.replace(c, QString(c).replace(QLatin1Char(','), QStringLiteral("/*/")));
    return out;
}

QString getShadowPositionVal(const QString &shadow)
{
    return shadow.contains(QLatin1String("inset")) ? QStringLiteral("inner") : QStringLiteral("outer");
}

// Builds a label from the function name before the parenthesis: repeating-linear-gradient(...)
// gives Repeating Linear.
QString getGradientType(const QString &gradient)
{
    QString head = gradient.section(QLatin1Char('('), 0, 0);
    head.remove(QStringLiteral("-gradient"));
    QStringList words = head.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (QString &w : words)
        w = w.left(1).toUpper() + w.mid(1);
    return words.join(QLatin1Char(' '));
}

QString getCssCursorValue(const QString &keyword)
{
    QStringList words = keyword.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (QString &w : words)
        w = w.left(1).toUpper() + w.mid(1).toLower();
    // The added space lets the loop below match whole words, even when the direction is the entire
    // keyword. So nesw-resize matches "Nesw " and not "Ne ", and becomes NESW Resize.
    QString out = words.join(QLatin1Char(' ')) + QLatin1Char(' ');
    for (const char *d : {"Nesw", "Nwse", "Ew", "Ne", "Ns", "Nw", "Se", "Sw"}) {
        const QString word = QLatin1String(d) + QLatin1Char(' ');
        if (out.startsWith(word))
            out.replace(0, word.size(), word.toUpper());
    }
    return out.trimmed();
}

const QStringList &reservedAttributeNames()
{
    // Adjacent literals join into one string, so each line but the last needs its trailing space;
    // without it two names would merge into one.
    static const QStringList names = QStringLiteral(
        "id style class src href data-custom-classes data-page currentimagepath data-ts used-anim-style "
        "used-anim-style-hvr data-original-title data-url data-scroll data-toggle-visibility data-download-item "
        "data-lightbox-app data-gallery-id data-lightbox data-lightbox-alt data-fail-msg data-success-msg data-from "
        "form-name data-subject data-appear-anim-style data-wp-link data-telephone-number data-telephone-url "
        "data-toggle-class-target data-toggle-class").split(QLatin1Char(' '));
    return names;
}

QString checkAttrName(const QString &name)
{
    if (name.isEmpty())
        return name;
    QString out = checkClassName(name);
    // A space would end the attribute name in markup, so words are joined with dashes.
    out.replace(QLatin1Char(' '), QLatin1Char('-'));
    out.remove(QLatin1Char('.'));
    // Event handlers never run next to the canvas's native handlers: every
    // on… attribute is kept under a name of its own.
    if (out.startsWith(QLatin1String("on")))
        out.prepend(QStringLiteral("zunds-"));
    if (out.startsWith(QLatin1Char('-')))
        out.remove(0, 1);
    return out;
}

QString checkCustomAttrName(const QString &name)
{
    // The comparison uses the cleaned name, so a spelling that only becomes a reserved name
    // through cleaning is caught too.
    const QString cleaned = checkAttrName(name);
    return reservedAttributeNames().contains(cleaned) ? QStringLiteral("zunds-not-allowed-data-attribute") : cleaned;
}

QString checkAttrNameForProtectedAttr(const QString &name)
{
    if (name.startsWith(QLatin1String("zunds-on")))
        return name.mid(6);
    return name;
}

QString checkCustomAttrValue(const QString &value)
{
    QString out = value;
    out.remove(QLatin1Char('"'));
    // Backslashes are doubled before apostrophes are escaped. In the other order the backslash
    // added for an apostrophe would itself be doubled.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Line feeds, carriage returns and the Unicode line and paragraph separators become spaces,
    // which keeps the value on one line.
    for (const QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
        out.replace(c, QLatin1Char(' '));
    return out;
}

QString checkProjHTMLBeforeStart(const QString &markup)
{
    QString out = markup;
    out.remove(QStringLiteral("[data-zunds-cloned-obj=&quot;true&quot;]"));
    out.replace(QStringLiteral("**0!0**"), QString(QChar(0x2019)));
    // Under the changed names an HTML parser sees an unknown element and an unknown attribute, so
    // a renamed frame does not load and a renamed http-equiv has no effect.
    out.replace(QStringLiteral("<iframe "), QStringLiteral("<iframe-t "));
    out.replace(QStringLiteral("</iframe>"), QStringLiteral("</iframe-t>"));
    out.replace(QStringLiteral("http-equiv="), QStringLiteral("http-equiv-block-use="));
    return out;
}

QString getBodyTagClasses(const QString &classes, bool disableAnimOnMobile)
{
    return disableAnimOnMobile ? QStringLiteral("mob-disable-anim ") + classes : classes;
}

// Splits a stop at its last space outside parentheses, scanning from the end: rgba(0, 0, 0, 0.5)
// 40% gives the colour rgba(0, 0, 0, 0.5) and the position 40%. Without a recognised position the
// whole text is the colour and the position is empty.
CSSColorStop parseColorStop(const QString &input)
{
    const QString text = input.trimmed();
    int depth = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == QLatin1Char(')'))
            ++depth;
        else if (c == QLatin1Char('('))
            --depth;
        else if (c.isSpace() && depth == 0) {
            // The unit is optional, so a bare 0 counts as a position.
            static const QRegularExpression position(
                QStringLiteral("^[+-]?(?:\\d*\\.)?\\d+(?:%|px|em|rem|deg|rad|grad|turn|vh|vw|vmin|vmax)?$"),
                QRegularExpression::CaseInsensitiveOption);
            const QString colour = text.left(i).trimmed(), candidate = text.mid(i + 1).trimmed();
            if (position.match(candidate).hasMatch())
                return {colour, candidate};
            break;
        }
    }
    return {text, QString()};
}

// Takes what lies between the first opening and the last closing parenthesis, so colour functions
// inside stay whole. From linear-gradient(45deg, red 0%, blue 100%) come the type, the angle 45deg
// and two points. Text without such a pair, or whose function name lacks "gradient", gives
// nullopt.
std::optional<CSSGradient> parseCSSGradient(const QString &value)
{
    const QString text = value.trimmed();
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return std::nullopt;
    CSSGradient g;
    g.type = text.left(open).trimmed().toLower();
    if (!g.type.contains(QLatin1String("gradient")))
        return std::nullopt;
    const QStringList pieces = splitTopLevel(text.mid(open + 1, close - open - 1), QLatin1Char(','));
    if (pieces.isEmpty())
        return std::nullopt;
    const QString first = pieces.first().trimmed(), lower = first.toLower();
    static const QRegularExpression angle(QStringLiteral("^[+-]?(?:\\d*\\.)?\\d+(?:deg|rad|grad|turn)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The first argument may be a direction or shape, or already a stop, and each gradient type
    // has its own signs for telling them apart. The type is tested with contains so that the
    // repeating forms follow the same branches.
    bool isAngle = false;
    if (g.type.contains(QLatin1String("linear-gradient")))
        isAngle = angle.match(first).hasMatch() || lower.startsWith(QLatin1String("to "));
    else if (g.type.contains(QLatin1String("conic-gradient")))
        isAngle = lower.startsWith(QLatin1String("from ")) || lower.startsWith(QLatin1String("at "));
    else if (g.type.contains(QLatin1String("radial-gradient")))
        isAngle = lower.contains(QLatin1String("circle")) || lower.contains(QLatin1String("ellipse")) ||
                  lower.contains(QLatin1String("closest-")) || lower.contains(QLatin1String("farthest-")) ||
                  lower.contains(QLatin1String(" at "));
    if (isAngle)
        g.angle = first;
    // Starts at 1 when the first piece was stored as the angle, otherwise it would be read as a
    // colour too.
    for (qsizetype i = isAngle ? 1 : 0; i < pieces.size(); ++i)
        g.points.append(parseColorStop(pieces[i]));
    return g;
}

// Keeps the order of the stops and any repeated colours, as written. A value that is not a
// gradient gives an empty list.
QStringList gradientStopColors(const QString &value)
{
    QStringList out;
    if (const auto g = parseCSSGradient(value))
        for (const CSSColorStop &s : g->points)
            if (!s.color.isEmpty())
                out << s.color;
    return out;
}

} // namespace zunds
