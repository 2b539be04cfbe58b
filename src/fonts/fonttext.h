#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zunds {

// Local web fonts and the small font-name conversions the font features
// share. A local web font record is {"familyName" (CSS family and folder
// name), "name" (display name), "fileArray" (its files, in source order)}.

// The canvas form of a local family's @font-face rule: `fontsFolderURL`
// ("file:///…/fonts/" or our own scheme's folder) ends in "/" and the file
// URLs are made below it; minified. A record without files gives "".
QString generateLocalFontCSSRule(const QVariantMap &record, const QString &fontsFolderURL);
// The exported-site form: relative "./fonts/Family/File" sources, line breaks kept.
QString generateLocalFontLiveCSSRule(const QVariantMap &record);
// The web-fonts block of an exported site's style sheet for the families
// named (each the first record with that familyName); "" for no names.
QString generateLocalFontLiveCSSRule(const QStringList &familyNames, const QList<QVariantMap> &records);

// "**order**-N-" prefixes that sort a family's files SVG, TTF, EOT, WOFF, WOFF2.
QString getOrderingFontFilename(const QString &fileName);
QString cleanOrderingFontFileName(const QString &fileName);
// Without ",", "{" and "}", which would break a rule's source list.
QString checkFontFileNameForOddCharacters(const QString &fileName);


// The family, with ":700" for a bold weight or ":W" for another non-400
// standard weight, only when the canvas reported that form loaded.
QString getFontWithWeightName(const QString &family, const QString &weight, const QStringList &hostedFontNames);
// Double quotes removed, spaces written "+".
QString cleanGoogleFontNameArray(const QString &text);
// "Roboto+Slab:700" -> "Roboto Slab - 700".
QString cleanGoogleFontDisplayName(const QString &entry);
// The text before the first ":".
QString getGoogleFontFamilyName(const QString &entry);
QString getGoogleFontWeightData(const QString &entry, int position);
QString getGoogleFontSubSet(const QString &entry);
bool hasWeightValueInString(const QString &text);
// "Open+Sans" -> "\"Open Sans\""; names without "+" unchanged.
QString getFontFamilyCSSRuleName(const QString &name);
// The display name of the local family, else the name itself.
QString getFontRealNameWithFamilyName(const QString &familyName, const QList<QVariantMap> &localFonts);
QString getCustomFeskFontName(const QString &value, const QList<QVariantMap> &localFonts);
QString getIconFontDirectoryName(const QString &name);
QString checkPlaceholderText(const QString &text);

// Local web font records read from a keyed-archive list (non-maps skipped).
QList<QVariantMap> localFontRecords(const QVariantList &list);

} // namespace zunds
