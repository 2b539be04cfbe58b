#pragma once

#include "classes/classrecord.h"
#include "site/themes/sitetheme.h"

#include <QStringList>

namespace zunds {

// The marker of the site CSS where the themes' CSS goes.
inline const QString kThemeCSSMarker = QStringLiteral("[[zundsapp-theme-css]]");

// The selector every rule of a theme sits under.
QString themeScopeSelector(const QString &themeID);
// A rule's selector inside the theme's scope: each selector of a list goes
// below the scope; "", "body", "html", ":root" and "&" name the themed
// element itself, and "&..." adds to it ("&:hover").
QString scopedThemeSelector(const QString &themeID, const QString &selector);

// The CSS of the themes `themeIDs` names, in that order (the project's theme
// first), found in `themes`: each palette as colour variables of the scope,
// then its rules grouped by selector. Ids of themes not in the list are
// skipped. With `forExport` the text carries no comments.
QString generateThemesCSS(const QStringList &themeIDs, const QList<SiteTheme> &themes, bool forExport);
// The CSS of every theme, the project's theme first (the canvas and code
// pages: any element may take any theme).
QString generateAllThemesCSS(const QString &projectThemeID, const QList<SiteTheme> &themes);
// Theme CSS for code pages, whose icon class is "zundsicon".
QString renameThemeIconClass(const QString &css);
// The font-family rules of those themes, as class records the font
// collection reads.
ClassRecordList extractThemeFontRules(const QStringList &themeIDs, const QList<SiteTheme> &themes);

// The theme ids an export writes: the used ones in order of first use, with
// the project's theme ("none" for no theme) moved to the front.
QStringList orderedThemeIDs(const QString &projectThemeID, const QStringList &usedThemeIDs);
// The site CSS with the theme CSS (and a line feed after it) in place of the
// marker, or after the site CSS when it holds none; no marker is left.
QString insertThemeCSS(const QString &siteCSS, const QString &themeCSS);

} // namespace zunds
