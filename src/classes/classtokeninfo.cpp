/*
 * Turns a class's rules, stored by state, into the rows, texts and size of an info panel.
 * classInfoContent walks the states in the order of classInfoStates, passes each declaration
 * through classInfoRuleRow and tracks the longest text; classInfoPanelSize then works from that
 * result alone. classRuleParts and classUsageCountScript stand apart from this path: one splits a
 * declaration for styling, the other builds a script to run on the page.
 */
#include "classes/classtokeninfo.h"

#include "classes/classcsstext.h"
#include "classes/classmanagerrules.h"
#include "classes/classnames.h"
#include "model/fieldvalues.h"
#include "model/text/jsliteral.h"

#include <algorithm>
#include <cmath>

namespace zunds {

// These strings are also the lookup keys into the info map, so respelling one drops that state's
// rules from the panel.
const QStringList &classInfoStates()
{
    static const QStringList states = {QStringLiteral("normal"),        QStringLiteral(":hover"),
                                       QStringLiteral(":active"),       QStringLiteral(":focus"),
                                       QStringLiteral(":visited"),      QStringLiteral(":checked"),
                                       QStringLiteral(":disabled"),     QStringLiteral("::placeholder"),
                                       QStringLiteral(":focus-within"), QStringLiteral(":focus-visible")};
    return states;
}

ClassInfoRow classInfoRuleRow(const QString &declaration, const QList<swatchObjectPtr> &swatches)
{
    ClassInfoRow row;
    QString text = declaration;
    row.important = text.contains(QLatin1String("!important"));
    text.replace(QLatin1String("!important"), QLatin1String(" !important"));
    if (text.contains(QLatin1String("var(--"))) {
        text = replaceAllColourVariablesInString(text, swatches);
    } else if (text.contains(QLatin1String("background-image:"))) {
        const QString value = getClassRuleValue(text);
        QString path = value;
        // A value of url("img/pic.png") loses its wrapper here and its folders on the next line,
        // leaving pic.png.
        path.remove(QLatin1String("url(\"")).remove(QLatin1String("\")"));
        const QString file = path.section(QLatin1Char('/'), -1);
        if (!value.isEmpty())
            text.replace(value, file);
    }
    text.remove(QLatin1String("zundsapp-"));
    row.value = text;
    return row;
}

ClassInfoContent classInfoContent(const QVariantMap &info, const QList<swatchObjectPtr> &swatches)
{
    ClassInfoContent content;
    content.name = info.value(QStringLiteral("name")).toString();
    content.longest = content.name;
    for (const QString &state : classInfoStates()) {
        // A state absent from the map reads as "none" and is skipped like one stored with that
        // word.
        const QString rules = info.value(state, QStringLiteral("none")).toString();
        if (rules == QLatin1String("none"))
            continue;
        if (state != QLatin1String("normal"))
            content.rows.append({state, true, false});
        for (const QString &declaration : rules.split(QLatin1Char(';'))) {
            if (declaration.trimmed().isEmpty())
                continue;
            const ClassInfoRow row = classInfoRuleRow(declaration, swatches);
            content.rows.append(row);
            content.hasRuleRows = true;
            // Strictly longer, so on a tie the name stays the longest and classInfoPanelSize still
            // adds its extra width.
            if (row.value.size() > content.longest.size())
                content.longest = row.value;
        }
    }
    if (!content.hasRuleRows)
        content.noRulesText = info.value(QStringLiteral("hasRules")).toBool() ? QStringLiteral("No Rules on Breakpoint")
                                                                                : QStringLiteral("No Rules");
    return content;
}

QSize classInfoPanelSize(const ClassInfoContent &content)
{
    // A table with nothing to show is hidden, so its title rows do not count.
    const qsizetype rows = content.hasRuleRows ? content.rows.size() : 0;
    // One row gives 97 and is raised to 100; two rows give 135.
    const int height = rows == 0 ? 100 : std::max(100, int(38 * rows + 59));
    // A declaration of 30 characters gives 6.2 * 30 + 40 = 226; a name of that length gives 271.
    double width = 6.2 * double(content.longest.size()) + 40;
    if (content.longest == content.name)
        width += 45;
    width = std::clamp(width, 200.0, 500.0);
    return {int(std::lround(width)), height};
}

ClassRuleParts classRuleParts(const QString &declaration)
{
    QString text = declaration;
    // "color:red" becomes "color : red", which splits into "color ", ":" and " red". The added
    // spaces stay in the parts, so joining them gives the widened text.
    text.replace(QLatin1String(":"), QLatin1String(" : "));
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {text, {}, {}};
    return {text.left(colon), QStringLiteral(":"), text.mid(colon + 1)};
}

QString classUsageCountScript(const QString &className)
{
    const QString dotted = checkIfClassNeedsDot(className);
    // Both placeholders are filled by one arg call, so a percent sequence inside the class name is
    // not taken for a placeholder. An exception while the script runs is caught and gives null.
    return QStringLiteral("(function(){try{return (%2)(document.querySelectorAll('#doc-root ' + %1));}"
                          "catch(e){return null;}})()")
        .arg(jsLiteral(dotted), shownPageCountFunction());
}

} // namespace zunds
