#pragma once

#include <QString>
#include <optional>

namespace zunds {

// The names inside a font file (TrueType, OpenType, WOFF, WOFF2), read with
// fontconfig; nothing when the file has no data or holds no readable font.
struct LocalFontNames
{
    QString fullName;       // "Open Sans Bold"
    QString postScriptName; // "OpenSans-Bold"
};
std::optional<LocalFontNames> readLocalFontNames(const QString &path);

// The full name, or the PostScript name, of the font at `path`; the font is
// also registered for this run so native views can draw it.
std::optional<QString> getLocalFontName(const QString &path);
std::optional<QString> getLocalFontFamilyName(const QString &path);

} // namespace zunds
