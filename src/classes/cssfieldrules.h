#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

// The rules of the class editor's value fields, without widgets: the CSS unit
// field (number in the text, unit in a menu) and the class rule field (the
// same with arrow-key stepping, links and quick styles).

// --- CSS unit field ---

// Units as the owner gives them ("px % em pt"), split at single spaces.
QStringList unitFieldUnits(const QString &units);
// The units longest first: suffix matching walks this order (rem before em,
// ms before s).
QStringList unitFieldSortedUnits(const QStringList &units);
// What the field shows for a full value: the text without its unit and the
// unit to choose (nothing: the menu keeps its choice). An empty value chooses
// the first unit; "no_value" shows as empty text.
struct UnitFieldDisplay
{
    QString text;
    std::optional<QString> unit;
};
UnitFieldDisplay unitFieldDisplay(const QString &value, const QStringList &units);
// Typed text with a trailing unit of the list cut off once ("12px" -> "12").
QString unitFieldSwallowTypedUnit(const QString &text, const QStringList &units);
// The CSS value of a field: text followed by the unit when both are set.
QString unitFieldValue(const QString &text, const QString &unit);

// --- class rule field ---

struct ClassRuleFieldConfig
{
    QString ruleData;   // the CSS property
    QString units;      // comma separated, menu order
    bool hideUnitDropdown = false;
    bool supportsEmptyUnit = false;
    bool protectValue = false;
    bool wrapValueInBrackets = false;
    bool autoClassField = false;
    bool linked = false;
};

// The mark of a value without a unit in the unit menu.
QString noUnitMark();

struct ClassRuleFieldDisplay
{
    QString text;
    QString unit;       // "" with no unit menu
    bool labelActive = false;
};
ClassRuleFieldDisplay classRuleFieldDisplay(const QString &value, const ClassRuleFieldConfig &config);

// What one change of the field reports.
struct ClassRuleFieldReport
{
    QString fieldText;  // what the field shows afterwards (emptied "aut", "auto")
    QString property;   // the linked shorthand while linked
    QString value, unit;
};
ClassRuleFieldReport classRuleFieldReport(const QString &text, const QString &menuUnit,
                                          const ClassRuleFieldConfig &config);
// The unit written after a stepped number.
QString classRuleFieldUnitValue(const QString &text, const QString &menuUnit, const ClassRuleFieldConfig &config);
// The text after an arrow key (+1/-1, +10/-10 with Shift); nothing when the
// text is not a number.
std::optional<QString> classRuleFieldStep(const QString &text, const QString &menuUnit, int step,
                                          const ClassRuleFieldConfig &config);
// The shorthand a linked field reports ("margin-top" -> "margin").
QString linkedShorthand(const QString &ruleData);

} // namespace zunds
