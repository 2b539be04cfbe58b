// The catalogue, the rule list operations with their pairs, the builder's
// undo, row layout and drops, and what the settings views store.
#include "interactions/builder/interactionbuilder.h"
#include "interactions/builder/rulesettings.h"
#include "interactions/interactioncatalogue.h"
#include "interactions/rulelist.h"
#include "support/qtprinters.h"

#include <QMimeData>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Draws 10, 11, 12, ... so tests know the ids.
IDSource countingIDs(int start = 10)
{
    auto next = std::make_shared<int>(start);
    return [next] { return (*next)++; };
}

RuleList listOf(std::initializer_list<const char *> types, const IDSource &ids)
{
    RuleList rules;
    for (const char *type : types) {
        const RuleListEdit edit =
            insertRule(rules, int(rules.size()) - 1, ruleTemplateRecord(ruleTemplateIndex(QString::fromLatin1(type))), ids);
        rules = edit.rules;
    }
    return rules;
}

QStringList shape(const RuleList &rules)
{
    QStringList out;
    for (const RulePtr &rule : rules)
        out << ruleType(rule) + QLatin1Char(':') + ruleID(rule);
    return out;
}

} // namespace

TEST(RuleCatalogue, TemplatesNamesAndSearch)
{
    ASSERT_EQ(ruleCatalogue().size(), 41);
    EXPECT_EQ(ruleCatalogue().at(33).code, QStringLiteral("setWebsiteCookie(\"%1$@\",\"%2$@\""));
    EXPECT_EQ(ruleGroups().size(), 13);
    const struct
    {
        const char *name, *function;
    } names[] = {{"my first effect", "zunds_myFirstEffect"}, {"HTML Menu", "zunds_htmlMenu"},
                 {"  hello   world!!  ", "zunds_helloWorld"}, {"!!!", "zunds_"}, {"New Interaction", "zunds_newInteraction"}};
    for (const auto &n : names)
        EXPECT_EQ(getInteractionName(QString::fromUtf8(n.name)), QString::fromLatin1(n.function)) << n.name;
    QStringList found;
    for (int i : searchRuleTemplates(QStringLiteral("interaction")))
        found << ruleCatalogue().at(i).name;
    EXPECT_EQ(found, (QStringList{QStringLiteral("Call Custom Interaction"), QStringLiteral("Pause Interaction"),
                                  QStringLiteral("Stop Interaction")}));
    EXPECT_TRUE(searchRuleTemplates(QStringLiteral("zzz")).isEmpty());
    EXPECT_TRUE(isInteractionID(QStringLiteral("zunds-interaction-id-9999")));
    EXPECT_FALSE(isInteractionID(QStringLiteral("zunds-interaction-id-1');alert(1);//")));
    // Ids are drawn again until free.
    const QSet<QString> taken{QStringLiteral("10"), QStringLiteral("11")};
    EXPECT_EQ(drawRuleID(taken, countingIDs(10)), QStringLiteral("12"));
}

TEST(RuleListOperations, PairsThroughRemoveDuplicateAndWrap)
{
    const IDSource ids = countingIDs();
    RuleList rules = listOf({"alert", "if", "log"}, ids);
    // A condition comes with its End If; they share one id.
    EXPECT_EQ(shape(rules), (QStringList{QStringLiteral("alert:10"), QStringLiteral("if:11"), QStringLiteral("endif:11"),
                                         QStringLiteral("log:12")}));
    // Removing the condition takes its End If; the rules between stay.
    RuleList wrapped = wrapInIfStatement(rules, {0, 3}, ids).rules;
    EXPECT_EQ(shape(wrapped).join(' '), QStringLiteral("if:13 alert:10 if:11 endif:11 log:12 endif:13"));
    EXPECT_EQ(shape(removeRules(wrapped, {0}).rules).join(' '), QStringLiteral("alert:10 if:11 endif:11 log:12"));
    // Selecting both ends removes exactly those two.
    EXPECT_EQ(shape(removeRules(wrapped, {2, 3}).rules).join(' '), QStringLiteral("if:13 alert:10 log:12 endif:13"));
    // An End If without its condition stays.
    RuleList orphan = wrapped;
    orphan.removeAt(0);
    EXPECT_EQ(removeRules(orphan, {4}).rules.size(), orphan.size());
    // Duplicating a condition alone opens a new empty block right below it;
    // an End If alone gives a fresh If Statement with its End If.
    EXPECT_EQ(shape(duplicateRules(rules, {1}, ids).rules).join(' '),
              QStringLiteral("alert:10 if:11 if:14 endif:14 endif:11 log:12"));
    EXPECT_EQ(shape(duplicateRules(rules, {2}, ids).rules).join(' '),
              QStringLiteral("alert:10 if:11 endif:11 if:15 endif:15 log:12"));
    // A whole block copies with one new id for both ends.
    EXPECT_EQ(shape(duplicateRules(rules, {1, 2}, ids).rules).join(' '),
              QStringLiteral("alert:10 if:11 endif:11 if:16 endif:16 log:12"));
    // An End If whose condition is not selected gets a condition of its own.
    EXPECT_EQ(shape(duplicateRules(rules, {2, 3}, ids).rules).join(' '),
              QStringLiteral("alert:10 if:11 endif:11 log:12 if:17 endif:17 log:18"));
    EXPECT_EQ(withPartners(rules, {0, 1}), (QList<int>{0, 1, 2}));
}

TEST(RuleListOperations, DropsLayoutAndConditionResets)
{
    const IDSource ids = countingIDs();
    RuleList rules = listOf({"if", "reload", "log"}, ids); // if endif reload log
    rules = insertRule(rules, 0, ruleTemplateRecord(ruleTemplateIndex(QStringLiteral("alert"))), ids).rules;
    // if alert endif reload log
    const struct
    {
        QList<int> dragged;
        int drop;
        bool allowed;
    } drops[] = {{{0}, 3, false}, {{0}, 2, true}, {{2}, 1, true}, {{2}, 0, false}, {{3, 4}, 4, false}, {{3, 4}, 0, true}};
    for (const auto &d : drops)
        EXPECT_EQ(ruleDropAllowed(rules, d.dragged, d.drop), d.allowed) << d.drop;
    // Rules moved up keep their order and are selected.
    const RuleListEdit moved = moveRules(rules, {3, 4}, 0);
    EXPECT_EQ(shape(moved.rules).join(' '), QStringLiteral("reload:11 log:12 if:10 alert:13 endif:10"));
    EXPECT_EQ(moved.selection, (QList<int>{0, 1}));

    // Indentation per level, End If lined up with its condition, warnings
    // behind a reload at the same or a deeper level.
    const QList<RuleRowLayout> layout = ruleRowLayouts(rules);
    const int indents[] = {0, 40, 0, 0, 0};
    const bool warnings[] = {false, false, false, false, true};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(layout.at(i).indent, indents[i]) << i;
        EXPECT_EQ(layout.at(i).warning, warnings[i]) << i;
    }
    // A new-tab navigation warns nothing; without a new tab it does.
    RuleList nav = listOf({"page", "log"}, ids);
    EXPECT_FALSE(ruleRowLayouts(nav).at(1).warning);
    nav.first()->insert(QStringLiteral("new-tab"), archive::Value::integer(0));
    EXPECT_TRUE(ruleRowLayouts(nav).at(1).warning);

    const struct
    {
        const char *subject, *variable, *option;
    } resets[] = {{"month", "january", "is"}, {"scrollY", "", "greater"}, {"cookie", "", "exists"},
                  {"timerange", "09:00,17:00", "is"}, {"url", "", "is"}};
    for (const auto &r : resets) {
        const ConditionReset reset = conditionReset(QString::fromLatin1(r.subject));
        EXPECT_EQ(reset.variable, QString::fromLatin1(r.variable)) << r.subject;
        EXPECT_EQ(reset.option, QString::fromLatin1(r.option)) << r.subject;
    }
    EXPECT_EQ(conditionRow(QStringLiteral("scrollY"), QString()).comparisonItems, (QList<int>{6, 7}));
    EXPECT_EQ(ruleMenuIndex(ruleMenu(QStringLiteral("weekday")), QStringLiteral("friday"), true), 4);
}

// The builder's model over a list in memory: renames rewrite calls,
// undo brings back the rules removed with their settings, 50 steps at most.
TEST(InteractionBuilderModel, RenameUndoAndPaste)
{
    archive::Value list = archive::Value::array();
    int unsaved = 0;
    QStringList alerts;
    InteractionBuilderModel::Host host;
    host.interactions = [&list] { return list; };
    host.setInteractions = [&](const archive::Value &v) {
        list = v;
        ++unsaved;
    };
    host.errorAlert = [&alerts](const QString &m) { alerts << m; };
    host.ids = countingIDs();
    InteractionBuilderModel model(host);
    EXPECT_EQ(model.addNewInteraction(-1), 0);
    EXPECT_EQ(model.addNewInteraction(0), 1);
    EXPECT_EQ(model.rename(1, QStringLiteral("Other")), InteractionBuilderModel::RenameResult::Renamed);
    ASSERT_TRUE(model.openInteraction(0));
    model.addRule(ruleTemplateIndex(QStringLiteral("custom-interaction")), {});
    model.setRuleChoice(ruleID(model.rules().first()), QStringLiteral("value"), QStringLiteral("Other"), false);
    model.addRule(ruleTemplateIndex(QStringLiteral("alert")), {0});
    model.setRuleText(ruleID(model.rules().at(1)), QStringLiteral("value"), QStringLiteral("line\nbreak"));
    EXPECT_EQ(recordText(*model.rules().at(1), QStringLiteral("value")), QStringLiteral("linebreak"));
    model.closeEditor();
    // A name another interaction has is refused, with the message.
    EXPECT_EQ(model.rename(0, QStringLiteral("Other")), InteractionBuilderModel::RenameResult::Taken);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("A Custom Interaction already exists with this name.")});
    EXPECT_EQ(model.rename(1, QString()), InteractionBuilderModel::RenameResult::Empty);
    EXPECT_EQ(model.rename(1, QStringLiteral("Renamed")), InteractionBuilderModel::RenameResult::Renamed);
    EXPECT_EQ(recordText(model.interactionAt(0).value(QStringLiteral("rules")).at(0), QStringLiteral("value")),
              QStringLiteral("Renamed"));

    ASSERT_TRUE(model.openInteraction(0));
    const RulePtr alert = model.rules().at(1);
    model.removeRules({1});
    EXPECT_EQ(model.rules().size(), 1);
    model.undoStack().undo();
    ASSERT_EQ(model.rules().size(), 2);
    EXPECT_EQ(model.rules().at(1), alert);
    EXPECT_EQ(recordText(*model.rules().at(1), QStringLiteral("value")), QStringLiteral("linebreak"));
    for (int i = 0; i < 60; ++i)
        model.addRule(ruleTemplateIndex(QStringLiteral("log")), {});
    EXPECT_EQ(model.undoStack().count(), 50);
    model.closeEditor();
    EXPECT_EQ(model.undoStack().count(), 0);

    // Copy and paste: the copied interaction and the one it calls, new ids.
    QMimeData mime;
    ASSERT_TRUE(model.copyInteraction(0, mime));
    EXPECT_EQ(model.pasteInteractions(mime, 1, nullptr), 3);
    EXPECT_EQ(model.count(), 4);
    EXPECT_EQ(model.nameAt(2), QStringLiteral("New Interaction"));
    EXPECT_EQ(model.nameAt(3), QStringLiteral("Renamed"));
    EXPECT_EQ(interactionIDs(list).size(), 4);
    // Duplicating gives "<name> Copy" right below, whose rules keep their ids.
    EXPECT_EQ(model.duplicateInteraction(0), 1);
    EXPECT_EQ(model.nameAt(1), QStringLiteral("New Interaction Copy"));
    EXPECT_GT(unsaved, 5);
}
