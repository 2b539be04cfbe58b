// Exchange files and pasted records: what comes in is checked whole, and a
// record that carries script of its own, an unknown condition, a bad id,
// deep nesting or wrong kinds is refused with a message and changes nothing.
#include "interactions/interactioncatalogue.h"
#include "interactions/interactiondocument.h"
#include "interactions/interactionexchange.h"
#include "interactions/interactionrecords.h"
#include "model/archive/keyedarchive.h"
#include "model/project/projectstate.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Starts from the new-interaction template and replaces its rules array with a single alert rule
// whose rule-id is 7, so whatever rules the template brings do not matter. The tests treat the
// result as a record the import accepts, then change one thing in it to get a record that must be
// refused.
archive::Value exchangeRecord(const QString &id, const QString &name)
{
    archive::Value record = newInteractionTemplate();
    record.insert(QStringLiteral("name"), archive::Value::string(name));
    record.insert(QStringLiteral("interaction-id"), archive::Value::string(id));
    archive::Value rules = archive::Value::array();
    archive::Value alert = ruleTemplateRecord(ruleTemplateIndex(QStringLiteral("alert")));
    alert.insert(QStringLiteral("rule-id"), archive::Value::string(QStringLiteral("7")));
    rules.append(alert);
    record.insert(QStringLiteral("rules"), rules);
    return record;
}

// Works on copies: the rules are taken out of the record, one rule is changed, and then both the
// rule and the whole array have to be written back, or the record keeps its old rules. The rule
// index must exist, since at() throws when it is out of range.
archive::Value withRuleValue(archive::Value record, const QString &key, const archive::Value &value, int rule = 0)
{
    std::vector<archive::Value> rules = record.value(QStringLiteral("rules")).items();
    archive::Value r = rules.at(size_t(rule));
    r.insert(key, value);
    rules[size_t(rule)] = r;
    record.insert(QStringLiteral("rules"), archive::Value::array(std::move(rules)));
    return record;
}

// The host callbacks capture this and hand out a pointer to state, so a copied fixture would still
// write into the one it was copied from. Each test makes its own in place.
struct ExchangeFixture
{
    ProjectState state;
    QStringList alerts;
    bool builderShown = false;
    int unsaved = 0;
    // The lambda is called on the spot to build the host. This member stays last because members
    // are built in order and destroyed in reverse: state, alerts and the counters then exist for
    // as long as the document can call back.
    InteractionDocument document{[this] {
        InteractionDocument::Host host;
        host.activeProjectID = [] { return QStringLiteral("abcdefgh"); };
        // Just one project is open here. Any other id gets a null state, and the round-trip test
        // expects an empty list for such an id.
        host.projectState = [this](const QString &id) { return id == QLatin1String("abcdefgh") ? &state : nullptr; };
        host.setProjectStateUnsaved = [this] { ++unsaved; };
        host.errorAlert = [this](const QString &m) { alerts << m; };
        host.showBuilder = [this] { builderShown = true; };
        return host;
    }()};

    // The array starts empty, so its size later counts just what an import or a paste added.
    ExchangeFixture() { state.customInteractionArray = archive::Value::array(); }
};

} // namespace

TEST(InteractionExchange, FileRoundTripAndSameIDSkipped)
{
    QTemporaryDir dir;
    ExchangeFixture f;
    const QString path = dir.filePath(QStringLiteral("a.zundsinteraction"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(interactionFileData(exchangeRecord(QStringLiteral("zunds-interaction-id-12"), QStringLiteral("Intro"))));
    // Closing flushes the buffered bytes. Without it the document could read a file that is still
    // empty or cut short.
    file.close();
    ASSERT_TRUE(f.document.addInteractionToProjectFromFile(path));
    EXPECT_TRUE(f.builderShown);
    ASSERT_EQ(f.state.customInteractionArray.size(), 1);
    EXPECT_EQ(recordText(f.state.customInteractionArray.at(0), QStringLiteral("interaction-id")),
              QStringLiteral("zunds-interaction-id-12"));
    // The same file again adds nothing: the project has its id.
    ASSERT_TRUE(f.document.addInteractionToProjectFromFile(path));
    // A duplicate is not a failure: the second call returns true as well, the size stays at 1 and
    // no alert is shown.
    EXPECT_EQ(f.state.customInteractionArray.size(), 1);
    EXPECT_TRUE(f.alerts.isEmpty());
    EXPECT_EQ(f.document.getProjectCustomInteractions(QStringLiteral("abcdefgh")).size(), 1);
    EXPECT_TRUE(f.document.getProjectCustomInteractions(QStringLiteral("zzzzzzzz")).isEmpty());
}

TEST(InteractionExchange, HostileFilesAreRefusedWithAMessage)
{
    const archive::Value good = exchangeRecord(QStringLiteral("zunds-interaction-id-3"), QStringLiteral("Good"));
    archive::Value deep = archive::Value::dictionary();
    // Each pass wraps the last dictionary in a new one, so 40 passes leave 41 dictionaries inside
    // each other, the innermost empty. The rule, its array and the record add further levels
    // around them.
    for (int i = 0; i < 40; ++i) {
        archive::Value outer = archive::Value::dictionary();
        outer.insert(QStringLiteral("d"), deep);
        deep = outer;
    }
    archive::Value condition = exchangeRecord(QStringLiteral("zunds-interaction-id-4"), QStringLiteral("C"));
    archive::Value ifRule = ruleTemplateRecord(ruleTemplateIndex(QStringLiteral("if")));
    ifRule.insert(QStringLiteral("rule-id"), archive::Value::string(QStringLiteral("9")));
    // The rule's kind stays a known one. Its value names the subject to test, and this text is no
    // known subject.
    ifRule.insert(QStringLiteral("value"), archive::Value::string(QStringLiteral("alert(1)")));
    condition.insert(QStringLiteral("rules"), archive::Value::array({ifRule}));
    archive::Value badID = good;
    // Put between quotes in a script, this id would end the string and start a call of its own.
    // That is why the form of an id is checked and not just its presence.
    badID.insert(QStringLiteral("interaction-id"), archive::Value::string(QStringLiteral("x');alert(1);//")));
    const struct
    {
        const char *what;
        QByteArray bytes;
    } files[] = {
        {"own code", archive::encodeKeyedArchive(withRuleValue(good, QStringLiteral("code"),
                                                                archive::Value::string(QStringLiteral("fetch('//x')"))))},
        {"unknown subject", archive::encodeKeyedArchive(condition)},
        {"bad id", archive::encodeKeyedArchive(badID)},
        {"deep nesting", archive::encodeKeyedArchive(withRuleValue(good, QStringLiteral("value"), deep))},
        {"wrong kind", archive::encodeKeyedArchive(withRuleValue(good, QStringLiteral("value"), archive::Value::array()))},
        {"not an archive", QByteArray("bplist00 junk")},
    };
    // Every row gets a new folder and fixture, so the counts of records, alerts and unsaved marks
    // below belong to that row alone.
    for (const auto &row : files) {
        QTemporaryDir dir;
        ExchangeFixture f;
        const QString path = dir.filePath(QStringLiteral("x.zundsinteraction"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.bytes);
        file.close();
        EXPECT_FALSE(f.document.addInteractionToProjectFromFile(path)) << row.what;
        EXPECT_EQ(f.state.customInteractionArray.size(), 0) << row.what;
        // This one is an ASSERT because the next line calls first(), which needs a list that is
        // not empty.
        ASSERT_EQ(f.alerts.size(), 1) << row.what;
        EXPECT_FALSE(f.alerts.first().isEmpty()) << row.what;
        // A refused file must not mark the project as changed.
        EXPECT_EQ(f.unsaved, 0) << row.what;
    }
}

TEST(InteractionExchange, PasteboardPayloadAndPastedRecords)
{
    archive::Value list = archive::Value::array();
    list.append(exchangeRecord(QStringLiteral("zunds-interaction-id-1"), QStringLiteral("Self")));
    // An interaction that calls itself is copied once.
    list = archive::Value::array({withRuleValue(list.at(0), QStringLiteral("type"),
                                                archive::Value::string(QStringLiteral("custom-interaction")))});
    // Calls go by name, so with the type set above and the record's own name as value, the rule
    // now calls the record it sits in.
    list = archive::Value::array({withRuleValue(list.at(0), QStringLiteral("value"), archive::Value::string(QStringLiteral("Self")))});
    // Following the calls from record 0 leads back to record 0. The size of 1 shows that the walk
    // ends and does not list a record twice.
    EXPECT_EQ(interactionsToCopy(list, 0).size(), 1);
    const QByteArray payload = interactionPasteboardData(QStringLiteral("abcdefgh"), interactionsToCopy(list, 0));
    QStringList refused;
    const auto records = readInteractionPasteboardData(payload, &refused);
    // The optional is dereferenced on the next line, so the test has to stop here if the payload
    // was refused.
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1);
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_FALSE(readInteractionPasteboardData(QByteArray("not a plist"), &refused));
    // A payload larger than an exchange file may be is not read at all.
    const QByteArray huge = interactionPasteboardData(
        QStringLiteral("abcdefgh"), {exchangeRecord(QStringLiteral("zunds-interaction-id-2"), QString(5 * 1024 * 1024, QLatin1Char('n')))});
    // The name alone has 5242880 characters against a limit of 4194304 bytes. This check keeps the
    // refusal below from passing on a payload that turned out small.
    ASSERT_GT(huge.size(), 4 * 1024 * 1024);
    EXPECT_FALSE(readInteractionPasteboardData(huge, &refused));

    // A paste from another project adds what the project lacks, checked.
    ExchangeFixture f;
    archive::Value hostile = exchangeRecord(QStringLiteral("zunds-interaction-id-5"), QStringLiteral("H"));
    hostile = withRuleValue(hostile, QStringLiteral("code"), archive::Value::string(QStringLiteral("fetch('//x')")));
    QStringList problems;
    // The result counts the records added, not those offered: two go in, the one with its own code
    // is refused with one message, and the other is still added.
    EXPECT_EQ(f.document.insertPastedCustomInteractions(
                  {exchangeRecord(QStringLiteral("zunds-interaction-id-2"), QStringLiteral("A")), hostile}, &problems),
              1);
    EXPECT_EQ(problems.size(), 1);
    EXPECT_EQ(interactionIDFromDragText(interactionDragText(QStringLiteral("zunds-interaction-id-2"))),
              QStringLiteral("zunds-interaction-id-2"));
    // The text has the right tag and attribute but an id of the wrong form, so the reader gives
    // back an empty string and not a part of the id.
    EXPECT_TRUE(interactionIDFromDragText(QStringLiteral(
                    "<zundsapp-custom-interaction zunds-interaction-id=\"1');x\"></zundsapp-custom-interaction>"))
                    .isEmpty());
}
