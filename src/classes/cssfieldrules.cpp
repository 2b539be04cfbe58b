/*
 * Works out what a value-and-unit input shows and what it reports, as plain functions on strings.
 * The unitField functions match a value's ending against the list of units offered, while the
 * classRuleField functions follow a config and lean on shared value helpers. In both groups one
 * side splits a stored value for display and the other builds the value to store. The class rule
 * group also has a mark that stands for "no unit" in the menu and is cleared from the unit it
 * reports.
 */
#include "classes/cssfieldrules.h"

#include "model/fieldvalues.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zunds {

QStringList unitFieldUnits(const QString &units)
{
    // Splitting an empty string would give a list holding one empty unit, hence the separate case.
    return units.isEmpty() ? QStringList() : units.split(QLatin1Char(' '));
}

// Longest first, so "2rem" matches rem and not em, which would leave "2r". Units of equal length
// keep their given order.
QStringList unitFieldSortedUnits(const QStringList &units)
{
    QStringList sorted = units;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return sorted;
}

UnitFieldDisplay unitFieldDisplay(const QString &value, const QStringList &units)
{
    QString text = value;
    // A blank value takes the first unit: with px first, the text becomes "px" and splits into
    // empty text and unit px. no_value is cleared only afterwards, so it shows no unit.
    if (text.isEmpty() && !units.isEmpty())
        text = units.first();
    if (text == QLatin1String("no_value"))
        text.clear();
    UnitFieldDisplay out;
    for (const QString &unit : unitFieldSortedUnits(units)) {
        if (!unit.isEmpty() && text.endsWith(unit)) {
            out.unit = unit;
            text.chop(unit.size());
            break;
        }
    }
    out.text = text;
    return out;
}

QString unitFieldSwallowTypedUnit(const QString &text, const QStringList &units)
{
    for (const QString &unit : unitFieldSortedUnits(units))
        if (!unit.isEmpty() && text.endsWith(unit))
            return text.left(text.size() - unit.size());
    return text;
}

QString unitFieldValue(const QString &text, const QString &unit)
{
    // Blank text stays blank, so an empty field never yields a bare unit such as "px".
    return !text.isEmpty() && !unit.isEmpty() ? text + unit : text;
}

QString noUnitMark()
{
    return QStringLiteral("\u00d7");
}

ClassRuleFieldDisplay classRuleFieldDisplay(const QString &value, const ClassRuleFieldConfig &config)
{
    ClassRuleFieldDisplay out;
    if (!config.hideUnitDropdown) {
        out.unit = getClassMeasureValue(value);
        // The mark appears only where the config allows it and a non-empty value does not end in
        // the unit the helper returned.
        if (config.supportsEmptyUnit && !value.isEmpty() && !value.endsWith(out.unit))
            out.unit = noUnitMark();
    }
    out.labelActive = !value.isEmpty();
    out.text = config.wrapValueInBrackets || config.protectValue ? value : checkValueForMinus(value);
    return out;
}

QString linkedShorthand(const QString &ruleData)
{
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("margin-"), QStringLiteral("margin")},
        {QStringLiteral("padding-"), QStringLiteral("padding")},
        {QStringLiteral("-radius"), QStringLiteral("border-radius")},
        {QStringLiteral("-width"), QStringLiteral("border-width")}};
    // The first fragment found decides: border-top-left-radius gives border-radius. A name without
    // a match is returned unchanged.
    for (const auto &[fragment, shorthand] : table)
        if (ruleData.contains(fragment))
            return shorthand;
    return ruleData;
}

ClassRuleFieldReport classRuleFieldReport(const QString &text, const QString &menuUnit,
                                          const ClassRuleFieldConfig &config)
{
    ClassRuleFieldReport out;
    out.fieldText = text;
    out.property = config.linked ? linkedShorthand(config.ruleData) : config.ruleData;
    if (config.wrapValueInBrackets) {
        out.value = QLatin1Char('"') + text + QLatin1Char('"');
        return out;
    }
    // Deleting the last letter of "auto" leaves "aut", so the field is emptied in one go.
    if (text == QLatin1String("aut") && !config.protectValue)
        out.fieldText.clear();
    if (config.hideUnitDropdown) {
        out.value = text;
        return out;
    }
    out.unit = menuUnit;
    out.value = checkValueForDecimalPoint(out.fieldText, out.unit, true);
    // auto takes no unit, so the field shows the word and the unit is cleared.
    if (out.value == QLatin1String("auto")) {
        out.fieldText = out.value;
        out.unit.clear();
    }
    // Cleared only now, because the helper above is given the menu's unit as it stands, mark
    // included.
    if (out.unit == noUnitMark())
        out.unit.clear();
    return out;
}

QString classRuleFieldUnitValue(const QString &text, const QString &menuUnit, const ClassRuleFieldConfig &config)
{
    if (config.hideUnitDropdown || menuUnit == noUnitMark())
        return {};
    // The same check as in classRuleFieldReport, so both agree on when a value is auto.
    if (checkValueForDecimalPoint(text, menuUnit, true) == QLatin1String("auto"))
        return {};
    return menuUnit;
}

std::optional<QString> classRuleFieldStep(const QString &text, const QString &menuUnit, int step,
                                          const ClassRuleFieldConfig &config)
{
    bool ok = false;
    // The user's locale is tried first, then the C locale with its decimal point. Text that
    // neither can read gives no step.
    double number = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    // The fraction is cut toward zero before stepping: 1.9 stepped by 1 gives 2, and -1.5 stepped
    // by 1 gives 0.
    const qint64 stepped = static_cast<qint64>(std::trunc(number)) + step;
    return QString::number(stepped) + classRuleFieldUnitValue(text, menuUnit, config);
}

} // namespace zunds
