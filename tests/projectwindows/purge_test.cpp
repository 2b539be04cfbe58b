// The Purge commands: their questions, what they send to the canvas and the
// unsaved state they leave.
#include "app/tabs/purge.h"
#include "model/project/projectstate.h"
#include "model/swatchobject.h"

#include <QJSEngine>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Runs ProjectPurge against a Host whose callbacks record what they are given instead of acting on
// a real canvas or dialog. A test sets the fixture's flags and queued answers, calls purge(), then
// reads the recorded questions, scripts, deleted classes and events. The project state is handed
// over by pointer, so a purge changes the fixture's own swatch list and the test can inspect it
// afterwards. The flags have to be set before purge() is called, while answers are read only when
// a question is asked.
swatchObjectPtr swatch(const QString &id, const QString &hex, const QString &rgba)
{
    swatchObjectPtr s = swatchObject::create();
    s->setSwatchID(id);
    s->setHexValue(hex);
    s->setRgbaValue(rgba);
    return s;
}

// The host callbacks capture this fixture, so a ProjectPurge built from them must not outlive it.
// changesSaved starts true and turns false when the purge reports unsaved changes.
struct PurgeFixture : ::testing::Test
{
    struct Asked
    {
        QString title, message, first, second;
    };
    ProjectState state;
    bool changesSaved = true;
    QStringList scripts, deletedClasses, events;
    QList<Asked> asked;
    QList<bool> answers; // consumed in order; default: decline
    bool classSystem = false, assetManager = false;

    // The optional callbacks are installed only when their flag is set. Left empty, they make that
    // kind of purge unavailable, which the last test relies on.
    ProjectPurge purge()
    {
        ProjectPurge::Host host;
        host.callBackAlert = [this](const QString &message, const QString &title, const QString &first,
                                    const QString &second) {
            // The callback receives the message before the title, while Asked stores the title
            // first; the order is swapped here on purpose so that the expected tables read
            // naturally.
            asked.append({title, message, first, second});
            // takeFirst needs a non-empty list, so running out of answers counts as declining.
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        host.executeJS = [this](const QString &script) { scripts << script; };
        host.activeProjectState = [this] { return &state; };
        host.setProjectStateUnsaved = [this] { changesSaved = false; };
        host.globalSwatchesPurged = [this] { events << QStringLiteral("swatches purged"); };
        if (classSystem) {
            host.classNamesArray = [] { return QStringList{QStringLiteral("one"), QStringLiteral("two")}; };
            host.bulkDeleteClass = [this](const QString &name) { deletedClasses << name; };
            host.refreshUIAfterBulkClassEdit = [this] { events << QStringLiteral("classes refreshed"); };
        }
        if (assetManager) {
            // The asset manager puts its own question, so this records an event rather than an
            // entry in asked. Returning false plays a user who declines.
            host.removeAllProjectAssets = [this] {
                events << QStringLiteral("assets asked");
                return false;
            };
        }
        return ProjectPurge(host);
    }

    void SetUp() override
    {
        // One swatch for each case: the white one with ID -1 that survives a purge, an ordinary
        // one, and one whose ID holds quotes and a call that could break a carelessly built
        // script.
        state.swatchThumb = {
            swatch(QStringLiteral("-1"), QStringLiteral("#FFFFFF"), QStringLiteral("rgba(255,255,255,1.0)")),
            swatch(QStringLiteral("12"), QStringLiteral("#FF0000"), QStringLiteral("rgba(255,0,0,1)")),
            swatch(QStringLiteral("7'); alert(1); ('"), QStringLiteral("#00FF00"),
                   QStringLiteral("rgba(0,255,0,0.5)"))};
    }
};

} // namespace

TEST_F(PurgeFixture, EachQuestionUsesItsOwnTitleMessageAndButtons)
{
    classSystem = true;
    ProjectPurge p = purge();
    EXPECT_FALSE(p.removeAllCustomClasses());
    EXPECT_FALSE(p.removeAllGlobalSwatches());
    EXPECT_FALSE(p.removeAllBackgroundImages());
    ASSERT_EQ(asked.size(), 3);
    const Asked expected[] = {
        {"Purge Custom Classes",
         "Are you sure you would like to remove all custom classes from this project? This cannot be undone.",
         "Yes, remove all custom classes", "Cancel"},
        {"Purge Global Swatches",
         "Are you sure you would like to remove all Global Swatches from this project? This cannot be "
         "undone.",
         "Yes, remove all Global Swatches", "Cancel"},
        {"Purge Zund Background Images",
         "Are you sure you would like to remove all Zund background images from this project? This cannot be "
         "undone.",
         "Yes, remove all project assets", "Cancel"},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(asked[i].title, expected[i].title);
        EXPECT_EQ(asked[i].message, expected[i].message);
        EXPECT_EQ(asked[i].first, expected[i].first);
        EXPECT_EQ(asked[i].second, expected[i].second);
    }
}

TEST_F(PurgeFixture, PurgeAllDeclinedEverywhereChangesNothingAndStaysSaved)
{
    classSystem = assetManager = true;
    // Both copies are taken before the purge, because it works directly on state through the
    // pointer from the host.
    const ProjectState before = state;
    const QList<swatchObjectPtr> swatches = state.swatchThumb;
    const ProjectPurge::PurgeAllResult result = purge().purgeAll();

    EXPECT_FALSE(result.projectAssets || result.backgroundImages || result.globalSwatches ||
                 result.customClasses);
    // Assets first (the asset manager asks on its own), then the three questions here, in order.
    ASSERT_EQ(events.value(0), QStringLiteral("assets asked"));
    // Three rather than four, since the asset question does not go through callBackAlert.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].title, QStringLiteral("Purge Zund Background Images"));
    EXPECT_EQ(asked[1].title, QStringLiteral("Purge Global Swatches"));
    EXPECT_EQ(asked[2].title, QStringLiteral("Purge Custom Classes"));
    EXPECT_TRUE(scripts.isEmpty());
    EXPECT_TRUE(deletedClasses.isEmpty());
    // Comparing the whole list also shows that neither a swatch purge nor a class refresh was
    // announced.
    EXPECT_EQ(events, QStringList{QStringLiteral("assets asked")});
    EXPECT_TRUE(changesSaved);
    EXPECT_EQ(state.swatchThumb, swatches);
    EXPECT_TRUE(sameProjectContainers(before, state));
}

TEST_F(PurgeFixture, ConfirmedSwatchPurgeDeletesEveryButTheWhiteSwatchAsScriptLiterals)
{
    answers = {true};
    ASSERT_TRUE(purge().removeAllGlobalSwatches());
    // Three swatches less the white one leave two scripts, in list order: ID 12 first, then the
    // one with quotes in its ID.
    ASSERT_EQ(scripts.size(), 2);
    EXPECT_EQ(scripts[0], QStringLiteral("DAS(\"12\",\"#FF0000\",\"rgba(255,0,0,1)\");"));

    // A hostile identifier stays one argument: the script only ever calls DAS.
    QJSEngine engine;
    // alert is defined as well, so a call that escaped from the argument would show up in calls
    // instead of ending the script with an error.
    engine.evaluate(QStringLiteral("var calls = []; function DAS(a,b,c){ calls.push([a,b,c]); }"
                                   "function alert(){ calls.push('alert'); }"));
    engine.evaluate(scripts[1]);
    // Comparing the JSON text checks the number of calls, their order and each argument in one
    // step.
    EXPECT_EQ(engine.evaluate(QStringLiteral("JSON.stringify(calls)")).toString(),
              QStringLiteral("[[\"7'); alert(1); ('\",\"#00FF00\",\"rgba(0,255,0,0.5)\"]]"));

    // The list is back to the single white swatch; the colour tools were told.
    ASSERT_EQ(state.swatchThumb.size(), 1);
    EXPECT_EQ(state.swatchThumb[0]->swatchID(), QStringLiteral("-1"));
    EXPECT_EQ(state.swatchThumb[0]->hexValue(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(events, QStringList{QStringLiteral("swatches purged")});
    EXPECT_FALSE(changesSaved);
}

TEST_F(PurgeFixture, ConfirmedBackgroundAndClassPurgesActAndMarkUnsaved)
{
    classSystem = true;
    answers = {true};
    ASSERT_TRUE(purge().removeAllBackgroundImages());
    EXPECT_EQ(scripts, QStringList{QStringLiteral("removeAllZundBackgroundImages();")});
    EXPECT_FALSE(changesSaved);

    // The background purge has already cleared this flag; without setting it again the check after
    // the class purge would pass whatever that purge did.
    changesSaved = true;
    // The first answer was consumed by the background question, so the class question needs its
    // own.
    answers = {true};
    ASSERT_TRUE(purge().removeAllCustomClasses());
    // Last first, then one refresh.
    EXPECT_EQ(deletedClasses, (QStringList{QStringLiteral("two"), QStringLiteral("one")}));
    EXPECT_EQ(events, QStringList{QStringLiteral("classes refreshed")});
    EXPECT_FALSE(changesSaved);
}

TEST_F(PurgeFixture, KindsWithoutTheirOwnerAreUnavailableAndNeverAsk)
{
    ProjectPurge p = purge();
    EXPECT_FALSE(p.canRemoveAllCustomClasses());
    EXPECT_FALSE(p.canRemoveAllProjectAssets());
    // More confirmations than questions: if an unavailable kind did ask, it would be told yes and
    // the count of two below would fail.
    answers = {true, true, true, true};
    const ProjectPurge::PurgeAllResult result = p.purgeAll();
    EXPECT_FALSE(result.projectAssets);
    EXPECT_FALSE(result.customClasses);
    EXPECT_TRUE(result.backgroundImages);
    EXPECT_TRUE(result.globalSwatches);
    ASSERT_EQ(asked.size(), 2);

    // No open project: nothing is offered or asked.
    ProjectPurge::Host none;
    // This host has a question callback but no project. It would agree to anything, so the false
    // results and the unchanged count show that no question was reached.
    none.callBackAlert = [this](const QString &, const QString &, const QString &, const QString &) {
        asked.append(Asked{});
        return true;
    };
    ProjectPurge empty(none);
    EXPECT_FALSE(empty.hasActiveProject());
    EXPECT_FALSE(empty.removeAllGlobalSwatches());
    EXPECT_FALSE(empty.removeAllBackgroundImages());
    EXPECT_EQ(asked.size(), 2);
}
