/*
 * Turns a file's version into an ordered list of repair steps. Nothing is run here: the caller
 * carries out each step by its kind, in list order. Majors from 4 up need no steps, and every
 * older version ends with the Font Awesome script, after its other fixes.
 */
#include "model/migration/oldfilefixes.h"

#include "model/migration/versioncheck.h"
#include "model/text/jsliteral.h"

namespace zunds::migration {

QString updatedFor34Message()
{
    return QStringLiteral("This project file has been updated in order to run in Zunds 3.4 and above. This "
                          "means, if you choose to "
                          "save any changes made in this version of Zunds, the file will no longer open in "
                          "versions of Zunds prior "
                          "to 3.4. If you are unsure, please close Zunds (do not save) and create a backup "
                          "of your project file to "
                          "work with.");
}

QList<OldFileStep> oldFileFixes(const QString &version, const QString &legacyAssetText,
                                const QString &homePageName)
{
    const VersionParts v = parseVersion(version);
    const OldFileStep fontAwesome{OldFileStep::Script, QStringLiteral("migrateFontAwesomeProject();")};
    QList<OldFileStep> steps;
    if (v.major >= 4)
        return steps;
    // Within major 3 the branches exclude each other: 3.0 gets the two scripts, 3.1 to 3.3 get the
    // alert, and 3.4 and later get only the Font Awesome step.
    if (v.major == 3) {
        if (v.minor <= 0) {
            steps << OldFileStep{OldFileStep::Script, QStringLiteral("updateOldForms();")}
                  << OldFileStep{OldFileStep::Script,
                                 QStringLiteral("checkForCustomFesksWithoutUniqueID();")};
        } else if (v.minor <= 3) {
            steps << OldFileStep{OldFileStep::ErrorAlert, updatedFor34Message()};
        }
        steps << fontAwesome;
        return steps;
    }
    // Within major 2 the limits add up instead: 2.1 passes all three tests, 2.4 skips the first,
    // and 2.5 keeps only the page name step, each followed by Font Awesome.
    if (v.major == 2) {
        if (v.minor <= 2)
            steps << OldFileStep{OldFileStep::Script, QStringLiteral("UOFC();")};
        if (v.minor <= 4) {
            steps << OldFileStep{OldFileStep::Script, QStringLiteral("UOSRCSET();")}
                  << OldFileStep{OldFileStep::Script, QStringLiteral("UOVBG();")};
            if (!legacyAssetText.isEmpty())
                steps << OldFileStep{OldFileStep::UpdateLegacyAssetArray, legacyAssetText};
        }
        // The page name goes into a script literal: it is encoded, never pasted raw.
        if (v.minor <= 5 && !homePageName.isEmpty()) {
            steps << OldFileStep{OldFileStep::Script,
                                 QStringLiteral("resetHomePageNameAttr(%1);").arg(jsLiteral(homePageName))};
        }
        steps << fontAwesome;
        return steps;
    }
    // Majors 0 and 1 arrive here, and so does a version whose first component is not a number,
    // because that parses as major 0.
    steps << fontAwesome;
    return steps;
}

} // namespace zunds::migration
