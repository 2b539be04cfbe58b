#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zunds {

class FontFetcher;

// A failure of the kit loader, in the "TypekitParser" domain (or the
// fetcher's own words for a transport failure).
struct TypekitError
{
    QString domain;
    int code = 0;
    QString description;
};

// The faces a kit stylesheet declares, one per family, weight, style and
// stretch (compared ignoring case), sorted by family and then weight. Each
// record: {"family", "weight" (number), "style", "stretch"}.
QList<QVariantMap> parseTypekitCSSString(const QString &css);

// The first group of the first case-insensitive match, or nothing.
std::optional<QString> typekitMatch(const QString &text, const QString &pattern);

// Fetches the kit's stylesheet and lists its faces. `done` runs later on the
// fetcher's thread; with an empty kit id it runs at once with error 1001.
// A kit id that is not lower-case letters and digits is refused (1003)
// before anything is fetched.
using TypekitCompletion = std::function<void(const std::optional<QList<QVariantMap>> &faces,
                                             const std::optional<TypekitError> &error)>;
void getUsedTypekitFontDetails(const QString &kitID, FontFetcher &fetcher, TypekitCompletion done);

} // namespace zunds
