#pragma once

#include "model/archive/archivevalue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zunds {

// The rule catalogue: the 41 templates every new rule is copied from, in
// the order the add-rule menu lists them within each group, the End If
// template, the new-interaction template, and the thirteen add-rule groups.

// One key a template carries beyond type, name, icon, menu, code and value.
struct RuleTemplateKey
{
    QString key;
    enum class Kind
    {
        Text,
        Boolean,
    } kind = Kind::Text;
    QString text; // the default of a text key
    bool flag = false; // the default of a boolean key
};

struct RuleTemplate
{
    QString type, name, menu, icon, value, code;
    QList<RuleTemplateKey> more;
};

// The 41 templates in catalogue order.
const QList<RuleTemplate> &ruleCatalogue();
// The index of the first template of `type` (for `player`, the one whose
// `player-type` matches); -1 for a type no template has.
int ruleTemplateIndex(const QString &type, const QString &playerType = QString());
// A template as a rule record without `rule-id` (keys in template order).
archive::Value ruleTemplateRecord(int index);
// The End If record for a condition's `rule-id`.
archive::Value endIfRecord(const QString &ruleID);
// A new interaction record: "New Interaction", exported, no rules (no id yet).
archive::Value newInteractionTemplate();

// The kinds stored projects may hold that no template makes.
bool isLocalStorageKind(const QString &type);
// Every rule kind a record may hold: the catalogue's, `endif` and the three
// local-storage kinds.
bool isKnownRuleKind(const QString &type);
// The script template the catalogue gives a kind: what a rule's `code` must
// hold, whatever a file or another project says. Empty for an unknown kind.
QString catalogueCode(const QString &type, const QString &playerType = QString());

// The add-rule groups, in menu order.
struct RuleGroup
{
    QString menu;      // the templates' `menu` value
    QString menuTitle; // the group menu's title
    QString title;     // the group item's title (not localised)
    QString symbol;    // the group item's symbol
};
const QList<RuleGroup> &ruleGroups();

// The catalogue indexes of the templates whose name, in lower case, holds
// `search` in lower case, group by group in menu order; every template for
// an empty search.
QList<int> searchRuleTemplates(const QString &search, const std::function<QString(const QString &)> &translate = {});

} // namespace zunds
