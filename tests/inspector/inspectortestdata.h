#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QVariantList>
#include <QVariantMap>

#include <initializer_list>
#include <tuple>

namespace zunds::test {

// A selection or other JSON body as the inspector receives it.
inline QVariantMap json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).toVariant().toMap();
}

// Class records from (name, breakpoint, rules) rows.
inline QVariantList records(std::initializer_list<std::tuple<const char *, const char *, const char *>> list)
{
    QVariantList out;
    for (const auto &[name, bp, rules] : list)
        out << QVariantMap{{QStringLiteral("name"), QString::fromUtf8(name)},
                           {QStringLiteral("breakpoint"), QString::fromUtf8(bp)},
                           {QStringLiteral("rules"), QString::fromUtf8(rules)}};
    return out;
}

} // namespace zunds::test
