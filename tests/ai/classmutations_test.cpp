// Classes added and changed through the bridge: each element and update is
// judged by itself, with the failure texts the client relies on.
#include "ai/bridge/classmutations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Text that does not parse gives an empty object, so a typo in a request shows up as a failure
// about missing data.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// "bad" is refused, "crash" cannot be checked, "none" keeps nothing.
std::optional<CSSValidation> fakeValidator(const QString &text)
{
    // The three outcomes lead to three failure texts: no verdict to "CSS validation failed.", an
    // invalid one to "Invalid CSS for state.", and a valid one with empty CSS to "CSS contained no
    // supported rules."
    if (text.contains(QLatin1String("crash")))
        return std::nullopt;
    CSSValidation verdict;
    verdict.valid = !text.contains(QLatin1String("bad"));
    verdict.css = text.contains(QLatin1String("none")) ? QString() : text.trimmed();
    return verdict;
}

// A project with two classes and three records, each a selector, its CSS and a breakpoint id.
// `lists` points at this object's own `records`, and the lookup captures `this`, so a Project must
// stay where it was made and outlive its lookup.
struct Project
{
    ClassRecordList records;
    BridgeClassLists lists;
    Project()
    {
        records = {{".btn", "color:red;", "1"}, {".btn:hover", "color:blue;", "1"}, {".card", "margin:0;", "2"}};
        lists.records = &records;
        // Names carry no dot and stand for the whole class: the two .btn records share one entry.
        lists.names = {"btn", "card"};
    }
    BridgeClassListsLookup lookup()
    {
        // A request that names no project reaches these lists as well as one for "P1"; another id
        // gives null, which stands for an unknown project.
        return [this](const QString &id) { return id.isEmpty() || id == "P1" ? &lists : nullptr; };
    }
};

// Keeps the order of the failures, so the comparisons below check which element failed when, not
// just the set of texts.
QStringList messages(const QJsonObject &reply)
{
    QStringList out;
    for (const QJsonValue &f : reply.value("failed").toArray())
        out << f.toObject().value("message").toString();
    return out;
}

} // namespace

TEST(BridgeClassMutations, AddJudgesEachClassByItself)
{
    Project p;
    // One request mixes good and bad elements so that a failure can be seen not to stop those
    // after it. "twin" comes three times: the first has bad CSS and does not claim the name, the
    // second succeeds, and the third is refused because the second now holds it.
    const BridgeClassMutation r = addClassesFromBridge(json(R"({"classes":[
        {"name":"hero","states":{"normal":"padding:1rem;","hover":"   "},"description":" Big top "},
        {"name":".btn","states":{"normal":"color:green;"}},
        {"name":"twin","states":{"normal":"bad:1;"}},
        {"name":"twin","states":{"normal":"a:1;","hover":"b:2;","focus":"c:3;"},"breakpoint":"MD"},
        {"name":"twin","states":{"normal":"a:1;"}},
        {"name":"tiny","states":{"normal":"a:1;"},"breakpoint":"xs"},
        {"name":".","states":{"normal":"a:1;"}},
        {"name":"x{}y","states":{"normal":"a:1;"}},
        {"name":"evil","states":{"hover{}body":"a:1;","normal":"crash","focus":"none"}},
        {"name":"  ","states":{"normal":"a:1;"}},
        {"name":5},
        {"name":"d","description":3,"states":{"normal":"a:1;"}},
        {"name":"e","states":{}},
        "text"
    ]})"), p.lookup(), fakeValidator);
    EXPECT_TRUE(r.changed);
    // Success means that something was added; completeSuccess also needs an empty list of
    // failures.
    EXPECT_TRUE(r.reply.value("success").toBool());
    EXPECT_FALSE(r.reply.value("completeSuccess").toBool());
    // Counts state rules, not classes: one for hero, three for twin and one for tiny.
    EXPECT_EQ(r.reply.value("addedCount").toInt(), 5);
    // One element can fail more than once. "evil" gives a text for each of its three states and
    // then a fourth, because no rule was left to add.
    EXPECT_EQ(messages(r.reply),
              (QStringList{"This class name is already used. Use the updateClass tool.", "Invalid CSS for state.",
                           "No valid class rules were provided.",
                           "This class name is already used. Use the updateClass tool.",
                           "The class name is invalid.", "The class name is invalid.",
                           // a request's states are taken in name order
                           "CSS contained no supported rules.", "Invalid CSS for state.", "CSS validation failed.",
                           "No valid class rules were provided.", "A class name is required.",
                           "The class name must be a string.", "The optional class description must be a string.",
                           "At least one class state is required.", "Class data must be an object."}));
    // A class enters the names once, whatever its number of states, and only if at least one rule
    // was kept. Its records go behind the three seeded ones, in the states' name order: focus,
    // hover, normal.
    EXPECT_EQ(p.lists.names, (QStringList{"btn", "card", "hero", "twin", "tiny"}));
    // The empty hover state was skipped; MD (not md) is desktop; xs is 4.
    EXPECT_EQ(p.records.mid(3), (ClassRecordList{{".hero", "padding:1rem;", "1"},
                                                {".twin:focus", "c:3;", "1"},
                                                {".twin:hover", "b:2;", "1"},
                                                {".twin", "a:1;", "1"},
                                                {".tiny", "a:1;", "4"}}));
    // The description is trimmed and stored under the selector with its dot, unlike the names.
    EXPECT_EQ(p.lists.descriptions, (QList<ClassDescription>{{".hero", "Big top"}}));

    const QJsonObject lone = addClassesFromBridge(json(R"({"classes":[{"name":"z","states":{"normal":"a:1;"}}]})"),
                                                  p.lookup(), fakeValidator).reply;
    EXPECT_TRUE(lone.value("completeSuccess").toBool());
    for (const char *request : {R"({"classes":[]})", R"({"classes":"x"})"})
        EXPECT_EQ(messages(addClassesFromBridge(json(request), p.lookup(), fakeValidator).reply),
                  QStringList{"At least one class is required."});
    // The class here has no states, yet only the project failure is reported: an unknown project
    // ends the request before its classes are judged.
    EXPECT_EQ(messages(addClassesFromBridge(json(R"({"projectID":"NOPE","classes":[{"name":"q"}]})"), p.lookup(),
                                            fakeValidator).reply),
              QStringList{"Could not find project with provided projectID."});
}

TEST(BridgeClassMutations, UpdateSetsRemovesAndReportsEachUpdate)
{
    Project p;
    // The first five updates of .btn succeed and the nine after them fail, each for its own
    // reason. State and breakpoint are matched without regard to case, and the state is trimmed
    // too, so " HOVER " and "LG" work. An unknown breakpoint such as "xl" is refused here, while
    // adding a class with "MD" falls back to "1".
    const BridgeClassMutation r = updateClassesFromBridge(json(R"({"projectID":"P1","classes":[
        {"name":".btn","updates":[
            {"type":"Description","operation":{"value":" Buttons "}},
            {"type":"property","operation":{"state":" HOVER ","property":"color","value":"","breakpoint":"lg"}},
            {"type":"property","operation":{"state":"normal","property":"color","value":"green","breakpoint":"LG"}},
            {"type":"property","operation":{"state":"focus","property":"outline","value":"","breakpoint":"md"}},
            {"type":"property","operation":{"state":"focus","property":"outline","value":"1px solid","breakpoint":"sm"}},
            {"type":"property","operation":{"state":"before","property":"color","value":"red","breakpoint":"lg"}},
            {"type":"property","operation":{"state":"normal","property":"color","value":"red","breakpoint":"xl"}},
            {"type":"property","operation":{"state":"normal","property":"","value":"red","breakpoint":"lg"}},
            {"type":"property","operation":{"state":"normal","property":"color","value":"bad","breakpoint":"lg"}},
            {"type":"property","operation":{"state":"normal","property":"color","value":7,"breakpoint":"lg"}},
            {"type":"description","operation":{"value":"  "}},
            {"type":"move","operation":{}},
            {"type":"property"},
            3
        ]},
        {"name":"ghost","updates":[{"type":"description","operation":{"value":"x"}}]},
        {"name":"card","updates":[]}
    ]})"), p.lookup(), fakeValidator);
    EXPECT_TRUE(r.changed);
    // Listed once despite several updates; ghost and card had no successful update and are absent.
    EXPECT_EQ(r.touchedSelectors, QStringList{".btn"});
    // Includes the update that changed nothing, the removal of an outline that .btn:focus never
    // had.
    EXPECT_EQ(r.reply.value("updatedCount").toInt(), 5);
    const QJsonArray updated = r.reply.value("updated").toArray();
    // Positions match the request because its first five updates succeeded. At 1 the hover rule
    // lost its only property, so its record went away; at 3 there was nothing to remove.
    EXPECT_TRUE(updated.at(1).toObject().value("removedStateRecord").toBool());
    EXPECT_TRUE(updated.at(3).toObject().value("unchanged").toBool());
    EXPECT_EQ(messages(r.reply),
              (QStringList{"Unsupported class state.", "Breakpoint must be lg, md, sm or xs.",
                           "A valid CSS property is required.", "The updated CSS is invalid.",
                           "Invalid property update data.", "No description value provided.", "Invalid update type.",
                           "Each update requires a type and operation object.", "Each update must be an object.",
                           "Could not find class to update in project.", "At least one update is required."}));
    // .btn is rewritten in its place, .btn:hover is gone and the new focus rule is appended with
    // "3" for sm. The later "bad" colour was refused, so green stays.
    EXPECT_EQ(p.records, (ClassRecordList{{".btn", "color:green;", "1"},
                                          {".card", "margin:0;", "2"},
                                          {".btn:focus", "outline:1px solid;", "3"}}));
    EXPECT_EQ(p.lists.descriptions, (QList<ClassDescription>{{".btn", "Buttons"}}));

    // A projectID that is no string ends the request, so the empty class object adds no failure of
    // its own.
    EXPECT_EQ(messages(updateClassesFromBridge(json(R"({"projectID":4,"classes":[{}]})"), p.lookup(), fakeValidator)
                           .reply),
              QStringList{"Invalid projectID."});
    // Nothing but "unchanged": a success that changes nothing.
    const BridgeClassMutation same = updateClassesFromBridge(
        json(R"({"classes":[{"name":"card","updates":[{"type":"property","operation":
             {"state":"hover","property":"color","value":"","breakpoint":"lg"}}]}]})"),
        p.lookup(), fakeValidator);
    // .card has no hover record, so clearing a property there leaves the records alone and still
    // counts as done.
    EXPECT_TRUE(same.reply.value("success").toBool());
    EXPECT_FALSE(same.changed);
}
