#pragma once

#include "site/themes/sitetheme.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace zunds {

// The most theme.json may hold; a larger one refuses the theme.
inline constexpr qint64 kMaxThemeJsonBytes = 1024 * 1024;
// The most a theme's thumbnail may hold.
inline constexpr qint64 kMaxThemeThumbnailBytes = 8 * 1024 * 1024;
// The first bytes of an enciphered (locked) theme file.
inline constexpr char kLockedThemeMagic[] = "ZNDSENC1";

// What reading a theme found besides the theme: parts of it that were left
// out (rules and swatches that could break out of their block), each with why.
struct ThemeReadNotes
{
    QStringList dropped;
};

// Reads theme.json's text: the theme, or nothing with the reason (not a JSON
// object, a missing or unusable `id`). Rules and swatches that could break
// out of their CSS block are left out and named in `notes`; the rest loads.
std::optional<SiteTheme> parseSiteThemeJson(const QByteArray &json, QString *error, ThemeReadNotes *notes = nullptr);

// Reads a `.zundstheme` file: a zip with theme.json at the top, checked as
// every outside package is (entry names, links, counts, sizes) and theme.json
// at most 1 MiB. An enciphered theme is refused as locked. Touches nothing
// but the file; the only reader of theme files.
std::optional<SiteTheme> readSiteThemeFile(const QString &path, QString *error, ThemeReadNotes *notes = nullptr);

// The thumbnail image a theme file holds (its `thumbnail` entry), or nothing.
std::optional<QByteArray> readSiteThemeThumbnail(const SiteTheme &theme, QString *error = nullptr);

// Writes `theme` as a `.zundstheme` file at `path`, with `thumbnailData`
// stored under the theme's `thumbnail` entry name when both are given. The
// file is made beside the target and renamed over it, so a failure leaves
// the old file as it was.
bool writeSiteThemeFile(const SiteTheme &theme, const QByteArray &thumbnailData, const QString &path,
                        QString *error);

} // namespace zunds
