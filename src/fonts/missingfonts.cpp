/*
 * Finds the font families that class rules use but no known source provides, and strips a family's
 * declarations from such rules. Both jobs work on the "rules" text of each record by plain string
 * search, without a CSS parser. findMissingFonts only reads the records, while
 * removeFontFamilyDeclarations edits them in place and reports which ones changed.
 */
#include "fonts/missingfonts.h"

#include "fonts/fonttext.h"
#include "fonts/googlefontlinks.h"

#include <QSet>

namespace zunds {

// `property` must include its colon. In "font-family:Open Sans;color:red" the value runs from 12
// to the ";" at 21, giving "Open Sans"; with no ";" it runs to the end of the text.
QString classRuleValue(const QString &rules, const QString &property)
{
    const qsizetype at = rules.indexOf(property);
    if (at < 0)
        return QString();
    const qsizetype from = at + property.size();
    const qsizetype end = rules.indexOf(QLatin1Char(';'), from);
    QString value = rules.mid(from, end < 0 ? -1 : end - from);
    value.remove(QLatin1Char('"'));
    value.remove(QLatin1Char('\\'));
    return value;
}

QStringList findMissingFonts(const MissingFontScanInput &input)
{
    const QStringList installedList = cleanGoogleFontNameArray(input.installedFontsText).split(kInstalledFontsSeparator);
    const QSet<QString> installed(installedList.begin(), installedList.end());
    QSet<QString> localNames;
    for (const QString &name : input.localFamilyNames)
        localNames.insert(name.toLower());
    const QSet<QString> hosted(input.hostedFontNames.begin(), input.hostedFontNames.end());
    const QString familyProperty = QStringLiteral("font-family:");
    const QString weightProperty = QStringLiteral("font-weight:");

    QStringList missing;
    QSet<QString> seen;
    for (const QVariant &record : input.classRecords) {
        const QString rules = record.toMap().value(QStringLiteral("rules")).toString();
        if (!rules.contains(familyProperty))
            continue;
        QString family = classRuleValue(rules, familyProperty);
        family.remove(QStringLiteral("!important"));
        QString plusFamily = family;
        plusFamily.replace(QLatin1Char(' '), QLatin1Char('+'));
        const QString weight = classRuleValue(rules, weightProperty);
        // "Open Sans" with weight 700 gives "Open+Sans" and "Open+Sans:700"; either one in the
        // installed list is enough. Local names are compared in lower case, hosted names exactly
        // as written.
        const QString key = weight.isEmpty() ? plusFamily : plusFamily + QLatin1Char(':') + weight;
        const QString lower = family.toLower();
        const bool available = installed.contains(plusFamily) || installed.contains(key) ||
                               localNames.contains(lower) || lower == QLatin1String("helvetica") ||
                               hosted.contains(family);
        // Keyed by family alone, so a font missing in several weights is listed once, at its first
        // use.
        if (!available && !seen.contains(family)) {
            seen.insert(family);
            missing << family;
        }
    }
    return missing;
}

QList<int> removeFontFamilyDeclarations(QVariantList &records, const QString &family)
{
    QList<int> changed;
    // Every string contains the empty string, so an empty family would otherwise match every
    // font-family declaration.
    if (family.isEmpty())
        return changed;
    for (int i = 0; i < records.size(); ++i) {
        QVariantMap record = records.at(i).toMap();
        const QString rules = record.value(QStringLiteral("rules")).toString();
        if (!rules.contains(family))
            continue;
        for (const QString &declaration : rules.split(QLatin1Char(';'))) {
            if (declaration.contains(family) && declaration.contains(QStringLiteral("font-family:"))) {
                // A last declaration may have no ";" after it; it goes all the same.
                const QString removal = rules.contains(declaration + QLatin1Char(';'))
                                            ? declaration + QLatin1Char(';')
                                            : declaration;
                // Cutting from the original text leaves the other declarations untouched:
                // "font-family:Lato;color:red" becomes "color:red". The map is a copy and has to
                // be put back into the list.
                record.insert(QStringLiteral("rules"), QString(rules).remove(removal));
                records[i] = record;
                changed << i;
                // Stopping at the first match puts each index into `changed` at most once, in
                // ascending order.
                break;
            }
        }
    }
    return changed;
}

} // namespace zunds
