/*
 * Turns declaration text into records and back, and converts the four-sided families between one
 * shorthand value and separate longhands. The parser scans character by character and hands each
 * finished piece to a helper that separates name, value and importance. The four-slot value, where
 * no_value marks a side that is not set, links the two edge directions: collapsing longhands
 * builds it, and the writer expands it into just the sides that are set. Edge values are split at
 * whitespace outside parentheses, so calc(1px + 2px) stays one token.
 */
#include "classes/cssdeclarations.h"

namespace zunds {

namespace {

const QString kNoValue = QStringLiteral("no_value");

bool isSpace(QChar c)
{
    return c.isSpace() || c == QChar(0x2028) || c == QChar(0x2029);
}

QString trimmed(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && isSpace(text.at(start)))
        ++start;
    while (end > start && isSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

void addDeclaration(const QString &raw, CSSDeclarationList &out)
{
    const QString text = trimmed(raw);
    if (text.isEmpty())
        return;
    // The first colon ends the name and later ones belong to the value: a:b:c gives property a
    // with value b:c. A piece without a colon is dropped.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    const QString property = trimmed(text.left(colon));
    QString value = trimmed(text.mid(colon + 1));
    // The writer adds these prefixed copies itself after the plain declaration, so keeping them
    // here would double them on each read and write.
    if (property == QLatin1String("-webkit-background-clip") ||
        property == QLatin1String("-webkit-backdrop-filter"))
        return;
    bool important = false;
    // The mark counts only when nothing but whitespace follows it; 10 is the length of
    // "!important". "red !IMPORTANT" becomes value "red" with the flag set.
    const qsizetype mark = value.lastIndexOf(QLatin1String("!important"), -1, Qt::CaseInsensitive);
    if (mark >= 0 && trimmed(value.mid(mark + 10)).isEmpty()) {
        value = trimmed(value.left(mark));
        important = true;
    }
    if (property.isEmpty())
        return;
    // The order is the number of records kept so far, so dropped pieces leave no gaps. An empty
    // value is still recorded here; the writer is what leaves it out.
    out.append(CSSDeclaration{property, value, important, int(out.size())});
}

// The longhands run top, right, bottom, left, or clockwise from the top-left corner.
// collapsedEdgeValue pairs them by index with kEdgeKeys or kCornerKeys, so all three must keep the
// same order.
struct Family
{
    const char *shorthand;
    const char *longhands[4];
    bool corners;
};

// These names must match edgeShorthands(). Collapsing goes by this table but the writer expands by
// that list, so a family found only here would be written with literal no_value slots.
const Family kFamilies[5] = {
    {"margin", {"margin-top", "margin-right", "margin-bottom", "margin-left"}, false},
    {"padding", {"padding-top", "padding-right", "padding-bottom", "padding-left"}, false},
    {"inset", {"top", "right", "bottom", "left"}, false},
    {"border-width",
     {"border-top-width", "border-right-width", "border-bottom-width", "border-left-width"},
     false},
    {"border-radius",
     {"border-top-left-radius", "border-top-right-radius", "border-bottom-right-radius",
      "border-bottom-left-radius"},
     true},
};

const QStringList kEdgeKeys = {QStringLiteral("top"), QStringLiteral("right"), QStringLiteral("bottom"),
                               QStringLiteral("left")};
const QStringList kCornerKeys = {QStringLiteral("top-left"), QStringLiteral("top-right"),
                                 QStringLiteral("bottom-right"), QStringLiteral("bottom-left")};

// The side goes in the middle for border-width and border-radius (border-top-width), stands alone
// for inset (top), and otherwise follows a dash (margin-top).
QString longhandName(const QString &shorthand, const QString &side)
{
    if (shorthand == QLatin1String("border-width"))
        return QStringLiteral("border-%1-width").arg(side);
    if (shorthand == QLatin1String("border-radius"))
        return QStringLiteral("border-%1-radius").arg(side);
    if (shorthand == QLatin1String("inset"))
        return side;
    return shorthand + QLatin1Char('-') + side;
}

} // namespace

CSSDeclarationList parseCSSDeclarations(const QString &input)
{
    CSSDeclarationList out;
    if (input.isEmpty())
        return out;
    // The added semicolon makes the last declaration end through the same branch as the others. If
    // a quote or parenthesis is still open there, it counts as content and the unfinished piece is
    // dropped.
    const QString text = input + QLatin1Char(';');
    QString buffer;
    bool escape = false;
    // Null outside a string, otherwise the quote character that has to close it.
    QChar quote;
    int depth = 0;
    for (const QChar c : text) {
        // Tested before quotes and separators, so an escaped quote does not end a string and an
        // escaped semicolon does not end a declaration.
        if (escape) {
            buffer.append(c);
            escape = false;
        } else if (c == QLatin1Char('\\')) {
            buffer.append(c);
            escape = true;
        } else if (!quote.isNull()) {
            buffer.append(c);
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            buffer.append(c);
            quote = c;
        } else if (c == QLatin1Char('(')) {
            buffer.append(c);
            ++depth;
        } else if (c == QLatin1Char(')')) {
            buffer.append(c);
            // Clamped at zero: after a stray closing parenthesis a negative depth would keep later
            // semicolons from separating anything.
            depth = depth > 0 ? depth - 1 : 0;
        } else if (c == QLatin1Char(';') && depth == 0) {
            // Only semicolons at depth zero get here, which keeps url(data:image/png;base64,AAAA)
            // in one value.
            addDeclaration(buffer, out);
            buffer.clear();
            quote = QChar();
            depth = 0;
            escape = false;
        } else {
            buffer.append(c);
        }
    }
    return out;
}

QString writeCSSDeclarations(const CSSDeclarationList &records, bool compact)
{
    QStringList lines;
    for (const CSSDeclaration &record : records) {
        const QString property = record.property.trimmed();
        const QString value = record.value.trimmed();
        if (property.isEmpty() || value.isEmpty())
            continue;
        if (edgeShorthands().contains(property)) {
            // One record can give several lines here, or none when no side is set.
            for (QString line : expandEdgeShorthandValue(property, value)) {
                if (record.important) {
                    // Expanded lines already end in a semicolon, so it is removed and put back
                    // after the mark: "margin-top:1px;" becomes "margin-top:1px !important;".
                    line.chop(1);
                    line += QStringLiteral(" !important;");
                }
                lines << line;
            }
            continue;
        }
        const QString line = QStringLiteral("%1:%2%3;").arg(
            property, value, record.important ? QStringLiteral(" !important") : QString());
        lines << line;
        if (property == QLatin1String("background-clip") || property == QLatin1String("backdrop-filter"))
            lines << QStringLiteral("-webkit-") + line;
    }
    return lines.join(compact ? QString() : QStringLiteral("\n"));
}

const QStringList &edgeShorthands()
{
    static const QStringList list = {QStringLiteral("margin"), QStringLiteral("padding"), QStringLiteral("inset"),
                                     QStringLiteral("border-width"), QStringLiteral("border-radius")};
    return list;
}

QStringList edgeLonghands(const QString &shorthand)
{
    for (const Family &f : kFamilies)
        if (shorthand == QLatin1String(f.shorthand))
            return {QLatin1String(f.longhands[0]), QLatin1String(f.longhands[1]), QLatin1String(f.longhands[2]),
                    QLatin1String(f.longhands[3])};
    // An unknown name still gets four names, built by adding the sides to it.
    return {shorthand + QStringLiteral("-top"), shorthand + QStringLiteral("-right"),
            shorthand + QStringLiteral("-bottom"), shorthand + QStringLiteral("-left")};
}

QStringList expandEdgeShorthandValue(const QString &property, const QString &value)
{
    const bool corners = property == QLatin1String("border-radius");
    const QStringList &keys = corners ? kCornerKeys : kEdgeKeys;
    const QMap<QString, QString> sides = splitEdgeValues(value, corners);
    QStringList kept;
    for (const QString &key : keys) {
        const QString token = sides.value(key);
        if (!token.isEmpty() && token != kNoValue)
            kept << key;
    }
    // With all four sides set the value is written as given, so "0 auto" stays margin:0 auto.
    // Otherwise each set side gets its own line: margin with "10px no_value 5px no_value" gives
    // margin-top:10px; and margin-bottom:5px;.
    if (kept.size() == 4)
        return {QStringLiteral("%1:%2;").arg(property, value)};
    QStringList lines;
    for (const QString &key : kept)
        lines << QStringLiteral("%1:%2;").arg(longhandName(property, key), sides.value(key));
    return lines;
}

QStringList splitTopLevel(const QString &text, QChar separator)
{
    QStringList out;
    QString current;
    int depth = 0;
    auto flush = [&] {
        const QString item = trimmed(current);
        if (!item.isEmpty())
            out << item;
        current.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            depth = depth > 0 ? depth - 1 : 0;
        if (c == separator && depth == 0) {
            flush();
            continue;
        }
        current.append(c);
    }
    // The last item has no separator after it, so it is flushed here.
    flush();
    return out;
}

QStringList splitTopLevelWhitespace(const QString &text)
{
    QStringList out;
    QString current;
    int depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            depth = depth > 0 ? depth - 1 : 0;
        if (isSpace(c) && depth == 0) {
            // Runs of whitespace produce no empty tokens.
            if (!current.isEmpty())
                out << current;
            current.clear();
            continue;
        }
        current.append(c);
    }
    if (!current.isEmpty())
        out << current;
    return out;
}

QMap<QString, QString> splitEdgeValues(const QString &value, bool corners)
{
    const QStringList tokens = splitTopLevelWhitespace(trimmed(value));
    if (tokens.isEmpty())
        return {};
    QString t[4];
    // Missing sides are filled by the CSS rule: "1px 2px 3px" gives top 1px, right 2px, bottom 3px
    // and left 2px. Corners use the same indexes, so two values pair opposite corners.
    switch (tokens.size()) {
    case 1:
        t[0] = t[1] = t[2] = t[3] = tokens[0];
        break;
    case 2:
        t[0] = t[2] = tokens[0];
        t[1] = t[3] = tokens[1];
        break;
    case 3:
        t[0] = tokens[0];
        t[1] = t[3] = tokens[1];
        t[2] = tokens[2];
        break;
    default:
        // Empty input has already returned, so at least four tokens exist here; tokens past the
        // fourth are ignored.
        for (int i = 0; i < 4; ++i)
            t[i] = tokens[i];
    }
    const QStringList &keys = corners ? kCornerKeys : kEdgeKeys;
    QMap<QString, QString> out;
    for (int i = 0; i < 4; ++i)
        out.insert(keys[i], t[i]);
    return out;
}

QString collapsedEdgeValue(const CSSDeclarationList &records, const QString &shorthand, bool corners)
{
    QString sideTokens[4] = {kNoValue, kNoValue, kNoValue, kNoValue};
    const QStringList longhands = edgeLonghands(shorthand);
    const QStringList &keys = corners ? kCornerKeys : kEdgeKeys;
    bool seen = false;
    // Later records win, as in a cascade: margin:1px then margin-top:5px gives "5px 1px 1px 1px",
    // while the reverse order gives 1px four times.
    for (const CSSDeclaration &record : records) {
        if (record.property == shorthand) {
            seen = true;
            const QMap<QString, QString> sides = splitEdgeValues(record.value, corners);
            // A blank shorthand value yields an empty map, which resets all four slots to
            // no_value.
            for (int i = 0; i < 4; ++i)
                sideTokens[i] = sides.value(keys[i], kNoValue);
        } else if (const qsizetype i = longhands.indexOf(record.property); i >= 0) {
            seen = true;
            sideTokens[i] = record.value;
        }
    }
    if (!seen)
        return QString();
    return QStringList{sideTokens[0], sideTokens[1], sideTokens[2], sideTokens[3]}.join(QLatin1Char(' '));
}

CSSDeclarationList collapseEdgeLonghands(const CSSDeclarationList &records)
{
    CSSDeclarationList copy = records;
    QStringList present;
    for (const CSSDeclaration &r : records)
        present << r.property;
    for (const Family &f : kFamilies) {
        const QString shorthand = QLatin1String(f.shorthand);
        // A family whose shorthand is already present stays as it is, longhands included.
        if (present.contains(shorthand))
            continue;
        const QString value = collapsedEdgeValue(records, shorthand, f.corners);
        if (value.isEmpty())
            continue;
        const QStringList longhands = edgeLonghands(shorthand);
        // Only the copy shrinks; values are still read from the untouched input.
        copy.removeIf([&](const CSSDeclaration &r) { return longhands.contains(r.property); });
        CSSDeclaration merged;
        merged.property = shorthand;
        merged.value = value;
        // Merged records go to the end, in the order of kFamilies.
        copy.append(merged);
    }
    return copy;
}

// The dash is part of the match, so border-top-width gives top but a bare top gives nothing. The
// first key in side order wins: border-bottom-left-radius gives bottom.
std::optional<QString> edgeOfLonghand(const QString &property)
{
    for (const QString &side : kEdgeKeys)
        if (property.contains(QLatin1Char('-') + side))
            return side;
    return std::nullopt;
}

} // namespace zunds
