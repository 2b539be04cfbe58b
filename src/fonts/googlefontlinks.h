#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zunds {

// Installed Google font entries ("Roboto+Slab:700") and the texts around
// Google Fonts stylesheet links: links the user pastes, the one stylesheet of
// every installed entry, and the link tags of exported pages. All pure.

// The separator of the installed fonts text.
inline const QString kInstalledFontsSeparator = QStringLiteral("/,/");

// Sorts entries the way every write of the installed list does: locale-aware
// and ignoring case.
void sortInstalledFontEntries(QStringList &entries);

// "100..900" -> the standard weights the range steps onto (by 100); any text
// without exactly one ".." comes back as a one-element list.
QStringList expandGoogleFontWeightRange(const QString &text);

// The start-up rewrite of older entry forms (spaces, weight ranges, ":0",
// ":opsz"). Answers the new list; `changed` tells whether anything was
// rewritten (the list is then saved).
QStringList normalizeInstalledGoogleFonts(const QStringList &entries, bool *changed);

// Every stylesheet link of `text` that starts with one of the two endpoint
// addresses followed by "?family=": CSS2 links first, each once.
QStringList extractGoogleFontLinks(const QString &text, const QString &css2Endpoint, const QString &cssEndpoint);

// The families one link asks for: {"family", "api" ("css2"/"css1"),
// "axes" (CSS2 only), "weights", "styles"}.
QList<QVariantMap> parseGoogleFontLink(const QString &url);
QVariantMap parseGoogleFontCss2Family(const QString &value);
QVariantMap parseGoogleFontCss1Family(const QString &value);

// One CSS2 link per request {"name", "weights" (numbers)}; with `linkTags`,
// each inside a <link> tag with "&amp;" as HTML wants.
QStringList buildGoogleFontLinks(const QList<QVariantMap> &requests, bool linkTags, const QString &css2Endpoint);

// The one CSS2 address that asks for every entry of the installed fonts text
// ("" when nothing usable is installed).
QString buildInstalledGoogleFontsStylesheetURL(const QString &installedFontsText, const QString &css2Endpoint);
// The "family=Name:wght@W" parameter of one entry ("" for an entry without a name).
QString installedFontStylesheetParameter(const QString &entry);

} // namespace zunds
