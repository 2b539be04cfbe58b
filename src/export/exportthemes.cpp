/*
 * Settles which site themes an export carries and writes their CSS. The first function stores the
 * ordered theme ids in the snapshot, and the second reads them back, so the first has to run
 * before it for the canvas's list to count.
 */
#include "export/exportthemes.h"

#include "site/themes/themecss.h"

#include <algorithm>

namespace zunds {

void addUsedThemesToSnapshot(ExportSnapshot &s, const QStringList &usedThemeIDs)
{
    s.usedThemeIDs = orderedThemeIDs(s.projectThemeID, usedThemeIDs);
    const ClassRecordList fontRules = extractThemeFontRules(s.usedThemeIDs, s.siteThemes);
    if (!fontRules.isEmpty())
        addSnapshotFonts(s, fontRules);
}

QString applySiteThemesToCSS(const QString &siteCSS, const ExportSnapshot &s, QStringList *missing)
{
    // A run whose canvas step did not report the used themes still writes the project's.
    const QStringList ids = s.usedThemeIDs.isEmpty() ? orderedThemeIDs(s.projectThemeID, {}) : s.usedThemeIDs;
    if (missing) {
        for (const QString &id : ids) {
            const bool installed = std::any_of(s.siteThemes.cbegin(), s.siteThemes.cend(),
                                               [&](const SiteTheme &theme) { return theme.id == id; });
            if (!installed)
                *missing << id;
        }
    }
    // The insertion runs even with no ids, with an empty theme text.
    return insertThemeCSS(siteCSS, ids.isEmpty() ? QString() : generateThemesCSS(ids, s.siteThemes, true));
}

} // namespace zunds
