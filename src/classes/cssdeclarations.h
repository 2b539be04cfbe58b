#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

// One CSS declaration of a class's rules. `order` is its position in the
// text it was read from; a record made by merging longhands has none.
struct CSSDeclaration
{
    QString property;
    QString value;
    bool important = false;
    std::optional<int> order;

    bool operator==(const CSSDeclaration &) const = default;
};
using CSSDeclarationList = QList<CSSDeclaration>;

// The one reader and writer of declaration text ("color:red;margin:0 auto;").
// Pure functions: they never fail, bad input gives an empty or shorter result.
CSSDeclarationList parseCSSDeclarations(const QString &text);
// compact: no separator between declarations (stored form); otherwise one per line.
QString writeCSSDeclarations(const CSSDeclarationList &records, bool compact);

// The five edge shorthands: margin, padding, inset, border-width, border-radius.
const QStringList &edgeShorthands();
// A shorthand's longhands in side order (top, right, bottom, left or the corners).
QStringList edgeLonghands(const QString &shorthand);
// The lines a shorthand value writes ("no_value" slots leave their side out).
QStringList expandEdgeShorthandValue(const QString &property, const QString &value);
// Side (or corner) key -> token; empty for a blank value.
QMap<QString, QString> splitEdgeValues(const QString &value, bool corners);
// The four-slot value ("10px no_value 5px no_value") of a family, "" when unset.
QString collapsedEdgeValue(const CSSDeclarationList &records, const QString &shorthand, bool corners);
// Each edge family's longhands replaced by one shorthand record.
CSSDeclarationList collapseEdgeLonghands(const CSSDeclarationList &records);
// "top", "right", "bottom", "left" or nothing.
std::optional<QString> edgeOfLonghand(const QString &property);

// The top-level whitespace split shared by the value readers: whitespace
// inside parentheses stays in its token.
QStringList splitTopLevelWhitespace(const QString &text);
// The same depth rule, splitting on a separator character; items trimmed, empties dropped.
QStringList splitTopLevel(const QString &text, QChar separator);

} // namespace zunds
