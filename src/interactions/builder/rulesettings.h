#pragma once

#include "interactions/rulelist.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zunds {

// The rule settings views of the builder as data: which view a rule kind
// shows, its controls and the key each edits, the option menus and the
// values they store, and the row layout (indentation and warnings).

struct RuleControl
{
    enum class Kind
    {
        Text,
        Dropdown,
        Check,
    };
    Kind kind = Kind::Text;
    QString outlet;      // "urlField", "pageDropdown", ...
    QString key;         // the rule key it edits
    QString menu;        // a drop-down's menu ("page", "download", ...)
    QString label;       // the label shown before it
    QString placeholder; // a text field's placeholder
};

struct RuleSettingsView
{
    QString name; // "pageSettingsView", ...
    QStringList kinds;
    QList<RuleControl> controls;
};

// The 36 views; the condition view's controls are laid out by conditionRow().
const QList<RuleSettingsView> &ruleSettingsViews();
// The view a kind shows; null for kinds that show only their name.
const RuleSettingsView *ruleSettingsView(const QString &type);

struct RuleMenuItem
{
    QString title; // a translation key, or a name shown as it is
    QString value;
    bool translate = true;
    bool operator==(const RuleMenuItem &) const = default;
};
// The fixed menus: "ifTarget", "comparison", "playerAction",
// "carouselAction", "copySource", "weekday", "month", "os", "timezone".
const QList<RuleMenuItem> &ruleMenu(const QString &name);

// The menus made from the project.
struct RuleMenuSource
{
    QVariantList pages;        // {pageId, name}
    QStringList assetPaths;    // the project's asset paths
    QStringList interactions;  // the interaction names
    std::function<QString(const QString &)> realPath; // a working copy's real path
};
// Pages sorted by name (case-insensitive, locale-aware) -> their ids.
QList<RuleMenuItem> pageMenu(const RuleMenuSource &source);
// "No Download", then the project's .pdf and .zip files.
QList<RuleMenuItem> downloadMenu(const RuleMenuSource &source);
// "Sample.mp3", then the project's .mp3 and .wav files.
QList<RuleMenuItem> soundMenu(const RuleMenuSource &source);
// "No Interaction", then every interaction's name.
QList<RuleMenuItem> interactionMenu(const RuleMenuSource &source);
// The item a stored value selects: by value; for the weekday, month,
// operating-system and time-zone lists also by the name with each word
// capitalised; -1 when none has it.
int ruleMenuIndex(const QList<RuleMenuItem> &items, const QString &value, bool byName = false);

// What a condition row shows for its subject.
struct ConditionRow
{
    bool comparisonShown = true;
    QList<int> comparisonItems; // positions of the comparison menu offered
    QString variableControl;    // "ifVariableField", "dayDropdown", "monthDropdown", "osDropdown",
                                // "timezoneDropdown" or "" for none
    QString variableKey = QStringLiteral("variable");
    bool timeRange = false;     // the start and end pickers and their labels
    QString placeholder;        // for ifVariableField; "" leaves it as it is
};
ConditionRow conditionRow(const QString &subject, const QString &option);
// What changing a condition's subject resets `variable` and `option` to.
struct ConditionReset
{
    QString variable, option;
};
ConditionReset conditionReset(const QString &subject);

// Indentation and the redirect warning of every row, in one pass.
struct RuleRowLayout
{
    int indent = 0;
    bool warning = false;
};
QList<RuleRowLayout> ruleRowLayouts(const RuleList &rules);
inline constexpr char kRuleRedirectWarning[] =
    "This rule may not work as it's behind a rule that will cause the browser to reload or redirect";

// Whether rules dragged from `dragged` rows may drop before `dropRow`: a
// single condition never below its End If, an End If never above its
// condition; several rows never onto one of themselves.
bool ruleDropAllowed(const RuleList &rules, const QList<int> &dragged, int dropRow);
// The rows a drop leaves the moved rules in, and the list after it.
RuleListEdit moveRules(const RuleList &rules, const QList<int> &dragged, int dropRow);

// The number a list row shows: the rules that are not End If.
int visibleRuleCount(const archive::Value &interaction);

} // namespace zunds
