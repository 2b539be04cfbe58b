// The class manager's rules and actions over a store in memory: search
// order, adding with the blank question, deleting (locked spared, the
// container asked twice), versions, locks, batched usage counts, the marker
// text and order mode's moves with undo.
#include "fakeclasshost.h"
#include "support/qtprinters.h"

#include "classes/classmanager.h"
#include "classes/classmanagerrules.h"
#include "model/text/jsliteral.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace zunds {
namespace {

using test::FakeClassHost;

// Answers each question in turn from a script (true when exhausted).
class AnsweringHost : public FakeClassHost
{
public:
    // Replies are taken from the front, one for each question, so their order must match the order
    // in which the code asks.
    QList<bool> answers;
    QStringList titles;
    bool callBackAlert(const QString &message, const QString &title, const QString &first,
                       const QString &second) override
    {
        // The titles are kept so a test can tell which question was asked and how many there were,
        // including when one should not have been asked.
        titles << title;
        FakeClassHost::callBackAlert(message, title, first, second);
        // The empty case is checked first because takeFirst must not be called on an empty list.
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};

// Keeps the records of one breakpoint in their stored order, which is also how the rows of order
// mode are numbered.
ClassRecordList bp(const ClassRecordList &all, const QString &breakpoint)
{
    ClassRecordList out;
    for (const ClassRecord &r : all)
        if (r.breakpoint == breakpoint)
            out << r;
    return out;
}

QStringList recordNames(const ClassRecordList &records)
{
    QStringList out;
    for (const ClassRecord &r : records)
        out << r.name;
    return out;
}

TEST(ClassManagerRules, SearchOrderMovesAnExactMatchFirst)
{
    // Matches keep this order, apart from an exact one that moves to the front. An empty search
    // returns the whole list, not an empty one.
    const QStringList all = {"my-card", "card-title", "card", "other"};
    struct Case
    {
        QString text;
        QStringList expected;
    } cases[] = {
        {"CARD", {"my-card", "card-title", "card"}}, // case ignored; no exact match (case counts)
        {"card", {"card", "my-card", "card-title"}},
        {"", all},
        {"title", {"card-title"}},
        {"zzz", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(searchClassNames(all, c.text), c.expected) << c.text.toStdString();
}

TEST(ClassManagerRules, UsageScriptCountsEverySelectorAsAValue)
{
    // The pseudo-element is cut off because querySelectorAll matches elements and never finds
    // anything for "::before", so the count would be 0.
    EXPECT_EQ(classUsageSelector("card::before"), ".card");
    EXPECT_EQ(classUsageSelector("btn:after"), ".btn");
    EXPECT_EQ(classUsageSelector("h1"), "h1");
    // The second name has a quote and a bracket that would end a string in the script. It must
    // come through as plain data within the JSON text.
    const QString script = classUsageScript({"one", "x'); alert(1); ('"});
    EXPECT_TRUE(script.contains("querySelectorAll(list[i])"));
    // querySelectorAll throws on a selector it can't parse. Catching that inside the script keeps
    // one odd name from losing the counts of all the others.
    EXPECT_TRUE(script.contains("try{"));
    EXPECT_TRUE(script.endsWith("(JSON.parse(" + jsLiteral(R"([".one",".x'); alert(1); ('"])") + "));"))
        << "the selectors are one value of the script: " << script.toStdString();
    // The answer must be a list with one number for each selector asked about. Too few entries, or
    // something other than a list, gives an empty result, since the counts could not be matched to
    // rows.
    EXPECT_EQ(parseClassUsage(QVariantList{2, 0, -1}, 3), (QList<int>{2, 0, -1}));
    EXPECT_TRUE(parseClassUsage(QVariantList{2}, 3).isEmpty());
    EXPECT_TRUE(parseClassUsage(QVariant("7"), 1).isEmpty());
}

TEST(ClassManagerRules, MarkerText)
{
    const QStringList rows = {"r0", "r1", "r2", "r3", "r4", "r5"};
    // The order is not that of the rows: the two ends of the selection, 0 and 5, come first and
    // row 2 between them follows.
    EXPECT_EQ(classMarkerText(rows, {0, 2, 5}), ".r0, .r5, .r2");
    // The same row given twice is named once.
    EXPECT_EQ(classMarkerText(rows, {3, 3}), ".r3");
    EXPECT_EQ(classMarkerText(rows, {}), "");
}

TEST(ClassManagerRules, NewNameCheckTestsTheCleanedName)
{
    const QStringList project = {"hero", "col"};
    struct Case
    {
        QString typed, cleaned, warning;
        // The checks run on the cleaned name: "2col" loses its digit and then clashes with "col",
        // while "2box" becomes the free name "box". An empty name and a lone dot can't be added
        // either, but give no warning, as there is no name to complain about yet.
        bool canAdd;
    } cases[] = {
        {"Hero", "hero", "A class with this name already exists!", false},
        {"active-page", "active-page", "This class name can't be used.", false},
        {".page", "page", "This class name can't be used.", false},
        {"Page", "page", "This class name can't be used.", false}, // the cleaned name is what gets added
        {".", ".", "", false},
        {"", "", "", false},
        {"2col", "col", "A class with this name already exists!", false},
        {"2box", "box", "", true},
    };
    for (const Case &c : cases) {
        const NewClassNameCheck check = checkNewClassName(c.typed, project);
        EXPECT_EQ(check.cleaned, c.cleaned) << c.typed.toStdString();
        EXPECT_EQ(check.warning, c.warning) << c.typed.toStdString();
        EXPECT_EQ(check.canAdd, c.canAdd) << c.typed.toStdString();
    }
}

TEST(ClassManagerRules, OrderMovesRecordsOfOneBreakpoint)
{
    const ClassRecordList start = {{".a", "", "1"}, {".p", "", "2"}, {".b", "", "1"}, {".q", "", "2"},
                                   {".c", "", "1"}, {".r", "", "2"}};
    // Third record of breakpoint 2 above the first.
    ClassRecordList all = start;
    // The arguments are the breakpoint, the row to move and the row to drop it above, counted
    // within that breakpoint. Row 2 of breakpoint 2 is ".r", at index 5 of the full list.
    auto move = moveClassRecord(all, 2, 2, 0);
    ASSERT_TRUE(move);
    EXPECT_EQ(recordNames(bp(all, "2")), (QStringList{".r", ".p", ".q"}));
    EXPECT_EQ(recordNames(bp(all, "1")), (QStringList{".a", ".b", ".c"}));
    // The result holds indexes into the full list and not row numbers, so swapping the two in
    // QList::move puts the record back, the other breakpoints included.
    all.move(move->to, move->from);
    EXPECT_EQ(all, start) << "the move's indexes undo it";
    // First below the third: right after the record that was third.
    all = start;
    // A drop position is a gap between rows, so three rows have positions 0 to 3 and 3 means after
    // the last one.
    ASSERT_TRUE(moveClassRecord(all, 1, 0, 3));
    EXPECT_EQ(recordNames(bp(all, "1")), (QStringList{".b", ".c", ".a"}));
    // Nothing to move, or out of range.
    all = start;
    // Dropping row 0 at gap 1 leaves it where it is, so this counts as no move. Row 5 and gap 9 do
    // not exist, and the list must stay as it was in each case.
    EXPECT_FALSE(moveClassRecord(all, 1, 0, 1));
    EXPECT_FALSE(moveClassRecord(all, 1, 5, 0));
    EXPECT_FALSE(moveClassRecord(all, 1, 0, 9));
    EXPECT_EQ(all, start);
}

class ClassManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two breakpoints list their classes in a different order, so a test can see that
        // moving rows in one does not follow or disturb the other.
        store.generateClassDataArray(
            {QStringLiteral(".card{color:red;}.card:hover{color:blue;}.container{max-width:1140px;}.my-card{}"
                            ".locked{}"),
             QStringLiteral("@media (max-width: 991px){.card{margin:0;}.my-card{x:y;}.container{a:b;}}"), {}, {}});
        store.setLocked("locked", true);
        // Loading and locking may already have run scripts on the host; clearing them leaves just
        // those a test causes.
        host.scripts.clear();
    }
    ClassManager &manager()
    {
        if (!m_manager) {
            ClassManager::Services services;
            services.errorAlert = [this](const QString &m) { errors << m; };
            services.notice = [this](const QString &m, const QString &title, const QString &button) {
                notices << QStringList{m, title, button};
            };
            services.playSound = [this](const QString &s) { sounds << s; };
            // The answer callback is stored instead of being called, so a test decides when the
            // page replies and can let an old reply arrive after a newer question.
            services.evaluate = [this](const QString &script, std::function<void(const QVariant &)> answer) {
                evaluated << script;
                pending << std::move(answer);
            };
            m_manager = std::make_unique<ClassManager>(store, services);
        }
        return *m_manager;
    }

    // The order of these members matters. The store is built from the host, and the manager comes
    // last so that it is destroyed first, while the store and the lists its callbacks write to
    // still exist.
    AnsweringHost host;
    ClassStore store{host};
    QStringList errors, sounds, evaluated;
    QList<QStringList> notices;
    QList<std::function<void(const QVariant &)>> pending;
    std::unique_ptr<ClassManager> m_manager;
};

TEST_F(ClassManagerTest, AddAsksAboutBlanksAndRefusesDuplicates)
{
    ClassManager &m = manager();
    // Answering yes turns the blank into a hyphen and gives "my-box". Answering no, further down,
    // adds the name with its blank, so neither answer cancels.
    host.answers = {true};
    EXPECT_TRUE(m.addCustomClass("my box"));
    EXPECT_TRUE(store.classNames().contains("my-box"));
    EXPECT_EQ(host.titles.last(), "Warning");
    host.answers = {false};
    EXPECT_TRUE(m.addCustomClass("big box"));
    EXPECT_TRUE(store.classNames().contains("big box"));
    EXPECT_EQ(m.rows().last(), "big box");

    const ClassRecordList before = host.records;
    EXPECT_FALSE(m.addCustomClass("card"));
    // A name that is taken leads to a notice with one button and not to a question, and nothing is
    // added to the records.
    EXPECT_EQ(notices, (QList<QStringList>{
                           {"A class with this name is already being used in this project.", "Zunds", "Continue"}}));
    EXPECT_EQ(host.records, before);

    // A subclass entry gets its description and no blank question.
    const int asked = int(host.titles.size());
    // The pending subclass supplies the description of the next class added. Its blank belongs to
    // the selector, so replacing it would break the name, and no question may appear.
    m.setPendingSubclass("Carousel Indicators");
    EXPECT_TRUE(m.addCustomClass("carousel-indicators [data-bs-target]"));
    EXPECT_EQ(host.titles.size(), asked);
    EXPECT_EQ(m.descriptionOf("carousel-indicators [data-bs-target]"), "Carousel Indicators");
    EXPECT_EQ(m.descriptionOf("card"), "No Description");
}

TEST_F(ClassManagerTest, DeleteSparesLockedAndAsksTwiceForContainer)
{
    ClassManager &m = manager();
    // Rows are looked up by name, since their numbers shift as classes are removed.
    const int container = int(m.rows().indexOf("container"));
    host.answers = {false};
    EXPECT_EQ(m.removeRows({container}), 0);
    EXPECT_EQ(host.titles, QStringList{"Zunds"}) << "no second question after a cancel";
    // Yes to the general question and no to the extra one for "container" must still leave the
    // class in place. Both have to be answered with yes.
    host.answers = {true, false};
    EXPECT_EQ(m.removeRows({container}), 0);
    EXPECT_EQ(host.titles.last(), "Important Class Warning");
    host.answers = {true, true};
    EXPECT_EQ(m.removeRows({container}), 1);
    EXPECT_FALSE(store.classNames().contains("container"));

    EXPECT_EQ(m.removeRows({int(m.rows().indexOf("locked"))}), 0);
    EXPECT_EQ(errors, QStringList{"This class is locked and can't be deleted."});

    // Several rows: the locked one stays, without a message.
    host.answers = {true};
    // Three rows are left by now: "card", "my-card" and "locked". Choosing all of them removes
    // two, and the error count of 1 comes from the single delete above.
    QList<int> all;
    for (int i = 0; i < m.rows().size(); ++i)
        all << i;
    EXPECT_EQ(m.removeRows(all), 2);
    EXPECT_EQ(store.classNames(), QStringList{"locked"});
    EXPECT_EQ(m.rows(), QStringList{"locked"});
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(host.rulesOf(".card:hover"), "<none>") << "states go with their class";
}

TEST_F(ClassManagerTest, VersionsLockAndDescription)
{
    ClassManager &m = manager();
    EXPECT_TRUE(m.createDarkThemeVersion("card"));
    EXPECT_EQ(host.rulesOf(".dark-theme .card"), "");
    EXPECT_EQ(host.rulesOf(".dark-theme .card", "2"), "") << "every breakpoint of the class gets its record";
    EXPECT_FALSE(m.createDarkThemeVersion("card"));
    // Written straight to the host, past the store, so the list of class names has to be refreshed
    // before the manager can know the class.
    host.records << ClassRecord{".dark-theme-card", "", "1"};
    store.refreshClassNameArray();
    EXPECT_FALSE(m.createDarkThemeVersion("dark-theme-card"));
    // One error is for the version that exists already and one for a class that is itself a dark
    // theme version.
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(m.createPseudoVersion("card", "before"));
    // The pseudo part is given as a bare "before" and is joined to the name with two colons.
    EXPECT_EQ(host.rulesOf(".card::before"), "");
    EXPECT_FALSE(m.createPseudoVersion("card", "before"));

    const int marks = host.unsavedMarks;
    m.toggleLock("card");
    EXPECT_TRUE(m.isLocked("card"));
    m.toggleLock("card");
    EXPECT_FALSE(m.isLocked("card"));
    EXPECT_EQ(sounds, QStringList{"Frog"}) << "only locking plays";
    // Locking and unlocking each change the project, so both must mark it as unsaved. More marks
    // than that are accepted.
    EXPECT_GE(host.unsavedMarks, marks + 2);

    m.setDescription("card", "Cards on the home page");
    EXPECT_EQ(m.descriptionOf("card"), "Cards on the home page");
    // The manager takes the bare name and the store is asked with the dot; both must lead to the
    // same entry.
    EXPECT_EQ(store.descriptionOf(".card"), "Cards on the home page");
}

TEST_F(ClassManagerTest, UsageIsOneBatchedQueryAndStaleAnswersAreDropped)
{
    ClassManager &m = manager();
    m.refreshTable();
    ASSERT_EQ(evaluated.size(), 1) << "one evaluation for every row";
    // Held back on purpose, so that it can answer after the search has already changed the rows.
    const auto first = pending.takeLast();
    m.setSearchText("card");
    ASSERT_EQ(pending.size(), 1);
    // The four numbers belong to the unfiltered rows. Taking them over would show 9 for "card",
    // which the current query has not counted yet.
    first(QVariantList{9, 9, 9, 9}); // answers the earlier list: dropped
    EXPECT_EQ(m.usageText("card"), "");
    // The numbers are matched to the rows by position: "card" is first as the exact match and gets
    // 3, and "my-card" gets 1.
    pending.takeLast()(QVariantList{3, 1});
    EXPECT_EQ(m.rows(), (QStringList{"card", "my-card"}));
    EXPECT_EQ(m.usage("card"), 3);
    EXPECT_EQ(m.usageText("my-card"), "1");
    // A failed answer keeps the counts.
    m.calculateAllClassUsage();
    // An invalid QVariant stands for a script that gave no result. The counts shown before are
    // better than none, so they stay.
    pending.takeLast()(QVariant());
    EXPECT_EQ(m.usage("card"), 3);

    // Find only for a class with a counted use; the target is a value.
    host.scripts.clear();
    EXPECT_TRUE(m.findClass("card"));
    EXPECT_EQ(host.scripts, QStringList{"classToTarget = \".card\";"});
    // "locked" was not among the rows of the last answered query, so it has no counted use, and no
    // search is started on the page.
    EXPECT_FALSE(m.findClass("locked"));
    m.findClosed();
    EXPECT_TRUE(host.scripts.last().startsWith("$('.zundsapp-temp-show-hidden-element')"));
}

TEST_F(ClassManagerTest, OrderModeMovesPublishesAndUndoes)
{
    ClassManager &m = manager();
    m.setOrderMode(true);
    // The breakpoint sets which rows are listed and moved. At 2 they follow the tablet text, not
    // the order of breakpoint 1.
    m.setOrderBreakpoint(2);
    EXPECT_EQ(m.orderRows(), (QStringList{".card", ".my-card", ".container"}));
    const ClassRecordList before = host.records;
    host.valueCalls.clear();
    ASSERT_TRUE(m.moveOrderRow(2, 0));
    EXPECT_EQ(m.orderRows(), (QStringList{".container", ".card", ".my-card"}));
    // A move is written to the page at once, because the order of the rules decides which one wins
    // when two are equally specific.
    EXPECT_EQ(host.zone("#custom-classes-tablet"),
              "@media (max-width: 991px){.container{a:b;}.card{margin:0;}.my-card{x:y;}}");
    EXPECT_EQ(recordNames(bp(host.records, "1")), recordNames(bp(before, "1")));
    m.undoStack().undo();
    // The full list is compared, so undoing must put the record back at its old index among the
    // records of the other breakpoints as well.
    EXPECT_EQ(host.records, before);
    EXPECT_EQ(host.zone("#custom-classes-tablet"),
              "@media (max-width: 991px){.card{margin:0;}.my-card{x:y;}.container{a:b;}}");
    m.undoStack().redo();
    EXPECT_EQ(m.orderRows().first(), ".container");
    // Dropping a row on its own place is no move and adds no step to the history, so undo never
    // appears to do nothing.
    EXPECT_FALSE(m.moveOrderRow(1, 1));
    EXPECT_EQ(m.undoStack().count(), 1);
    m.setOrderBreakpoint(1);
    EXPECT_EQ(m.undoStack().count(), 0) << "another breakpoint starts a new history";
    // The states of a class are rows of their own.
    EXPECT_EQ(m.orderRows(), (QStringList{".card", ".card:hover", ".container", ".my-card", ".locked"}));
    // Each pass drops row 0 below the second row, which swaps the first two. Every one of the 25
    // is therefore a real move, and the history keeps the latest 20 of them.
    for (int i = 0; i < 25; ++i)
        m.moveOrderRow(0, 2);
    EXPECT_EQ(m.undoStack().count(), 20);
}

} // namespace
} // namespace zunds
