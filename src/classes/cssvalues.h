#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace zunds {

struct ClassRecord;

// Small readers of CSS values: the background shorthand, colour tokens,
// url() addresses, gradients and the web fonts class rules use. Pure functions.

// Longhand name -> value for the parts a background shorthand supplies.
QMap<QString, QString> expandBackgroundShorthand(const QString &value);
bool isCSSColourValue(const QString &token);
// A named colour as "#RRGGBB"; any other token unchanged.
QString canonicalCSSColour(const QString &token);
// The 148 named colours, lower-case name -> "#RRGGBB".
const QHash<QString, QString> &cssNamedColours();
std::optional<QString> urlFromCSSValue(const QString &value);
bool isCSSGradient(const QString &value);
int fontWeightNumber(const QString &weight);
std::optional<QString> ruleValueForProperty(const QString &rules, const QString &property);
QString fontFamilyKey(const QString &family);

// The web fonts the class rules use: {googleFonts, localFonts}, each a list of
// {name, type, weights[, familyName, fileArray]}, sorted by name.
QVariantMap collectUsedWebFonts(const QList<ClassRecord> &records, const QVariantList &localFonts,
                                const QStringList &googleFontSpecs);

} // namespace zunds
