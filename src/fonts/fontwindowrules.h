#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zunds {

// The decisions of the font windows that need no screen.

// The installed entries a pasted link text asks for, in link, family and
// weight order: "Family+Name" for 400, else "Family+Name:W".
QStringList googleFontEntriesFromLinkText(const QString &text, const QString &css2Endpoint,
                                          const QString &cssEndpoint);

// Whether the add sheet may accept the text: not empty and holding a CSS or
// CSS2 link; and whether it names an early-access font (refused as a whole).
bool isAcceptableGoogleFontLinkText(const QString &text, const QString &css2Endpoint, const QString &cssEndpoint);
bool isEarlyAccessGoogleFontText(const QString &text);

// The font manager's search: entries (Google mode) or records by "name"
// (Local mode) containing the text, ignoring case, sorted; those whose display
// name equals the text come first (the last of several first of all).
QStringList filterGoogleFontEntries(const QStringList &entries, const QString &text);
QList<QVariantMap> filterLocalFontRecords(const QList<QVariantMap> &records, const QString &text);

// The web font menu's height for `visible` items: 24 per item plus 84, at
// least 100, at most 264; full height unless searching or showing likes.
int webFontMenuHeight(int visible, bool searchEmpty, int filterSegment);
// The filter mode of a segment of the menu's filter control.
QString webFontMenuFilterMode(int segment);

// "open sans" -> "Open Sans" (the missing font manager's rows).
QString capitalizedFamilyName(const QString &family);
// A weights-popover row: "400 - Installed", "700 - Recommended", or the weight.
QString weightRowText(const QString &weight);

// The list items the font menu shows first and for each local web font
// (values HTML-escaped; `familyName` quoted as a CSS family).
QString fixedFontMenuItemsScript();
QString localFontMenuItemScript(const QVariantMap &record);
// Marks the liked names (values never pasted into a selector).
QString likedFontsScript(const QStringList &liked);

} // namespace zunds
