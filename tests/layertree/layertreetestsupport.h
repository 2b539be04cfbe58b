#pragma once

#include "model/layertreelayer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zunds::test {

// A layer description as the editor page sends it.
inline QJsonObject layerJson(const QString &type, const QString &id, const QString &zundID, bool last,
                             const QJsonArray &children = {})
{
    // The comparison is exact. A section keeps "Zund" as its tag, and any other type gives its
    // lower-case form, so "Row" becomes "row".
    const bool zund = type == u"Zund";
    // The flags are the strings "0" and "1", not JSON booleans. isContainer follows from the
    // children, so it cannot disagree with them.
    return QJsonObject{{"type", type},
                       {"tag", zund ? QStringLiteral("Zund") : type.toLower()},
                       {"zundID", zundID},
                       {"elementID", id},
                       {"parentStored", zund ? "0" : "1"},
                       {"isContainer", children.isEmpty() ? "0" : "1"},
                       {"isLastChild", last ? "1" : "0"},
                       {"children", children}};
}

inline QJsonObject sectionJson(const QString &id, const QJsonArray &children, bool grouped = false,
                               bool last = false)
{
    // A section is its own owner: its id is passed as both elementID and zundID. The children have
    // to be built with that same id as their zundID.
    QJsonObject s = layerJson(QStringLiteral("Zund"), id, id, last, children);
    s.insert("inZundGroup", grouped ? "1" : "0");
    s.insert("groupID", grouped ? "g1" : "");
    return s;
}

inline QString jsonText(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Sections: a grouped pair (a, b), then c with a row of three columns, then d.
//   [0]     group (a, b)
//   [1]     c: row (col0 (p), col1 (h2, p), col2 (img))
//   [2]     d: p
inline QString sampleFill()
{
    // The helper marks each column as not the last, which is why col2 is corrected below before it
    // goes into the row.
    auto col = [](const QString &id, QJsonArray kids) { return layerJson("Column", id, "c", false, kids); };
    QJsonObject col0 = col("col0", {layerJson("p", "p0", "c", true)});
    QJsonObject col1 = col("col1", {layerJson("h2", "h1", "c", false), layerJson("p", "p1", "c", true)});
    QJsonObject col2 = col("col2", {layerJson("img", "i2", "c", true)});
    col2.insert("isLastChild", "1");
    const QJsonObject row = layerJson("Row", "row", "c", true, {col0, col1, col2});
    // The two neighbours a and b share the group id g1 and become one top-level row, so these four
    // texts fill three rows.
    return QStringList{jsonText(sectionJson("a", {layerJson("p", "pa", "a", true)}, true)),
                       jsonText(sectionJson("b", {layerJson("p", "pb", "b", true)}, true, true)),
                       jsonText(sectionJson("c", {row})),
                       jsonText(sectionJson("d", {layerJson("p", "pd", "d", true)}))}
        .join("/**/");
}

} // namespace zunds::test
