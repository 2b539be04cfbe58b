/*
 * Drives ProjectCloseChain against a fake window and checks the exact order of what it does when
 * tabs, windows or the whole program are closed. FakeWindow hands the chain a Host of callbacks
 * that change simple lists and write to one log, while prompts and saves are answered from
 * scripted queues. Two tables of scenarios run through parameterised tests, one for tabs alone and
 * one with projects in windows of their own, and single tests cover quitting without tabs and a
 * cancelled quit. Since the callbacks answer at once, a chain has run to its end or its stop when
 * the call that started it returns.
 */
#include "app/tabs/closechain.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// A window with tabs and scripted answers: the prompt answers and the save
// results are taken in order.
struct FakeWindow
{
    // Order matters: closing all tabs is expected to go through this list from the front.
    QStringList tabs;
    QStringList windows; // projects in windows of their own
    QString selected;
    QMap<QString, bool> saved;
    QList<SaveChoice> answers;
    QList<SaveOutcome> saveResults;
    QStringList log;

    ProjectCloseChain::Host host()
    {
        // The callbacks hold a pointer to this FakeWindow, so it must outlive the chain and stay
        // where it is; the tests declare it before the chain for that reason.
        ProjectCloseChain::Host h;
        h.tabIDs = [this] { return tabs; };
        h.selectedTabID = [this] { return selected; };
        // A project missing from the map counts as saved, so a scenario names just its unsaved
        // ones.
        h.changesSaved = [this](const QString &id) { return saved.value(id, true); };
        h.selectTab = [this](const QString &id) {
            selected = id;
            log << "select " + id;
        };
        h.promptSaveBeforeClose = [this](const QString &id) {
            log << "prompt " + id;
            // A prompt the scenario did not plan for is cancelled, which stops the chain and shows
            // up as a log that differs.
            return answers.isEmpty() ? SaveChoice::Cancel : answers.takeFirst();
        };
        h.saveProject = [this](const QString &id, std::function<void(SaveOutcome)> done) {
            log << "save " + id;
            // Without a scripted result a save succeeds, so only the scenarios about a cancelled
            // panel or a failure need to list one.
            const SaveOutcome outcome = saveResults.isEmpty() ? SaveOutcome::Saved : saveResults.takeFirst();
            if (outcome == SaveOutcome::Saved)
                saved[id] = true;
            // Runs before saveProject returns, so the saved mark has to be set first for anything
            // that asks changesSaved from inside this call.
            done(outcome);
        };
        h.removeTab = [this](const QString &id) {
            // The id must belong to an open tab, as removeAt needs a valid index.
            const int i = tabs.indexOf(id);
            tabs.removeAt(i);
            // The next tab moves into the closed one's place, or the new last tab is taken:
            // closing C at index 2 of A, B, C gives min(2, 1) = 1, which is B. This change is not
            // logged, so the quit scenarios show "prompt C" without "select C" once A and B are
            // gone.
            if (selected == id)
                selected = tabs.isEmpty() ? QString() : tabs.at(std::min<int>(i, tabs.size() - 1));
            log << "close " + id;
        };
        h.projectWindowIDs = [this] { return windows; };
        h.selectProjectWindow = [this](const QString &id) { log << "raise " + id; };
        h.closeProjectWindow = [this](const QString &id) {
            windows.removeAll(id);
            log << "close window " + id;
        };
        h.closeWindow = [this] { log << "window closed"; };
        h.terminate = [this] { log << "terminate"; };
        h.relaunch = [this] { log << "relaunch"; };
        return h;
    }
};

enum class Action
{
    CloseTabB,
    CloseWindow,
    Quit,
    QuitWithRelaunch,
    CloseOthersKeepA,
};

// One row of the tab table: what is unsaved, the queued answers, and the state expected
// afterwards.
struct Scenario
{
    const char *name;
    Action action;
    QStringList unsaved;
    QList<SaveChoice> answers;
    QList<SaveOutcome> saveResults;
    QStringList expectedLog;
    QStringList remainingTabs;
    // Every row leaves this at false, so the quit flag must be down after a finished quit as well
    // as after a cancelled one.
    bool quitStillRequested = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Scenario; failures then print the name instead of raw bytes.
void PrintTo(const Scenario &s, std::ostream *os)
{
    *os << s.name;
}

class CloseChainScenarios : public ::testing::TestWithParam<Scenario>
{
};

TEST_P(CloseChainScenarios, FollowsTheAnswers)
{
    const Scenario &s = GetParam();
    FakeWindow w;
    w.tabs = {"A", "B", "C"};
    w.selected = "A";
    for (const QString &id : s.unsaved)
        w.saved[id] = false;
    w.answers = s.answers;
    w.saveResults = s.saveResults;
    ProjectCloseChain chain(w.host());

    switch (s.action) {
    case Action::CloseTabB:
        chain.requestCloseTab("B");
        break;
    case Action::CloseWindow:
        chain.closeMainWindow();
        break;
    case Action::QuitWithRelaunch:
        // Set before the quit begins, then the ordinary quit path runs; the row expects "relaunch"
        // in place of "terminate" at the end.
        chain.relaunchPending = true;
        [[fallthrough]];
    case Action::Quit:
        // The answer is false even when every project may close, because open tabs have to be
        // walked first; the quit then ends through the terminate or relaunch callback.
        EXPECT_FALSE(chain.applicationShouldTerminate(true));
        break;
    case Action::CloseOthersKeepA:
        chain.closeAllOtherTabs("A");
        break;
    }
    EXPECT_EQ(w.log, s.expectedLog) << w.log.join(" | ").toStdString();
    EXPECT_EQ(w.tabs, s.remainingTabs);
    EXPECT_EQ(chain.quitRequested, s.quitStillRequested);
    // The flag may not outlast the last tab, or it would still be up for tabs opened later.
    EXPECT_FALSE(chain.closeAllTabs && w.tabs.isEmpty());
    if (!w.tabs.isEmpty() && w.log.contains("window closed"))
        ADD_FAILURE() << "the window closed while tabs were open";
}

using SC = SaveChoice;
using SO = SaveOutcome;

// Values follow the field order of Scenario. In QuitWalksThroughBothUnsaved, A is already selected
// and takes Save, B is saved and closes unasked, C takes DontSave and closes without a save, and
// "terminate" ends the log. "select" appears only where the unsaved tab is not the current one, as
// with B while A is selected.
INSTANTIATE_TEST_SUITE_P(
    Chains, CloseChainScenarios,
    ::testing::Values(
        Scenario{"SavedTabClosesAtOnce", Action::CloseTabB, {}, {}, {}, {"close B"}, {"A", "C"}},
        Scenario{"UnsavedSave",
                 Action::CloseTabB,
                 {"B"},
                 {SC::Save},
                 {},
                 {"select B", "prompt B", "save B", "close B"},
                 {"A", "C"}},
        Scenario{"UnsavedDontSave",
                 Action::CloseTabB,
                 {"B"},
                 {SC::DontSave},
                 {},
                 {"select B", "prompt B", "close B"},
                 {"A", "C"}},
        Scenario{"UnsavedCancel",
                 Action::CloseTabB,
                 {"B"},
                 {SC::Cancel},
                 {},
                 {"select B", "prompt B"},
                 {"A", "B", "C"}},
        Scenario{"SavePanelCancelKeepsTab",
                 Action::CloseTabB,
                 {"B"},
                 {SC::Save},
                 {SO::PanelCancelled},
                 {"select B", "prompt B", "save B"},
                 {"A", "B", "C"}},
        Scenario{"FailedSaveKeepsTab",
                 Action::CloseTabB,
                 {"B"},
                 {SC::Save},
                 {SO::Failed},
                 {"select B", "prompt B", "save B"},
                 {"A", "B", "C"}},
        Scenario{"CloseWindowAllSaved",
                 Action::CloseWindow,
                 {},
                 {},
                 {},
                 {"close A", "close B", "close C", "window closed"},
                 {}},
        Scenario{"QuitWalksThroughBothUnsaved",
                 Action::Quit,
                 {"A", "C"},
                 {SC::Save, SC::DontSave},
                 {},
                 {"prompt A", "save A", "close A", "close B", "prompt C", "close C", "terminate"},
                 {}},
        Scenario{"QuitCancelledAtSecondPrompt",
                 Action::Quit,
                 {"A", "C"},
                 {SC::DontSave, SC::Cancel},
                 {},
                 {"prompt A", "close A", "close B", "prompt C"},
                 {"C"}},
        Scenario{"QuitCancelledBySavePanel",
                 Action::Quit,
                 {"B"},
                 {SC::Save},
                 {SO::PanelCancelled},
                 {"close A", "prompt B", "save B"},
                 {"B", "C"}},
        Scenario{"QuitWithRelaunchPending",
                 Action::QuitWithRelaunch,
                 {},
                 {},
                 {},
                 {"close A", "close B", "close C", "relaunch"},
                 {}},
        Scenario{"CloseOthersStopsAtPrompt",
                 Action::CloseOthersKeepA,
                 {"C"},
                 {SC::Cancel},
                 {},
                 {"close B", "select C", "prompt C"},
                 {"A", "C"}},
        Scenario{"CloseOthersKeepsOnlyA",
                 Action::CloseOthersKeepA,
                 {"C"},
                 {SC::DontSave},
                 {},
                 {"close B", "select C", "prompt C", "close C"},
                 {"A"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A window with one tab (A) and two projects in windows of their own (W, X):
// closing the window, quitting, or closing its last tab walks them all.
struct WindowScenario
{
    // There is no list of save results here, so each save in these rows succeeds.
    const char *name;
    Action action;
    QStringList unsaved;
    QList<SaveChoice> answers;
    QStringList expectedLog;
    QStringList remainingWindows;
};

void PrintTo(const WindowScenario &s, std::ostream *os)
{
    *os << s.name;
}

// A fixture of its own is needed because TestWithParam is tied to one parameter type.
class CloseChainWithProjectWindows : public ::testing::TestWithParam<WindowScenario>
{
};

TEST_P(CloseChainWithProjectWindows, AsksAboutEveryProject)
{
    const WindowScenario &s = GetParam();
    FakeWindow w;
    w.tabs = {"A"};
    // The rows expect W to be handled before X, and both after the tab.
    w.windows = {"W", "X"};
    w.selected = "A";
    for (const QString &id : s.unsaved)
        w.saved[id] = false;
    w.answers = s.answers;
    ProjectCloseChain chain(w.host());
    switch (s.action) {
    case Action::Quit:
        EXPECT_FALSE(chain.applicationShouldTerminate(true));
        break;
    case Action::CloseWindow:
        chain.closeMainWindow();
        break;
    // LastTabClosedTakesThemAlong passes CloseTabB and lands here, where the tab closed is A, the
    // only one there is.
    default:
        chain.requestCloseTab("A");
        break;
    }
    EXPECT_EQ(w.log, s.expectedLog) << w.log.join(" | ").toStdString();
    EXPECT_EQ(w.windows, s.remainingWindows);
    EXPECT_FALSE(chain.quitRequested);
}

// A project window is raised only when it has to be asked about. In QuitSave, A and W are saved
// and close silently, then X is raised, prompted, saved and closed before "terminate". Closing the
// window or its last tab runs the same walk but ends in "window closed", as no quit was requested.
INSTANTIATE_TEST_SUITE_P(
    Chains, CloseChainWithProjectWindows,
    ::testing::Values(
        WindowScenario{"QuitDontSave",
                       Action::Quit,
                       {"W"},
                       {SC::DontSave},
                       {"close A", "raise W", "prompt W", "close window W", "close window X", "terminate"},
                       {}},
        WindowScenario{"QuitSave",
                       Action::Quit,
                       {"X"},
                       {SC::Save},
                       {"close A", "close window W", "raise X", "prompt X", "save X", "close window X",
                        "terminate"},
                       {}},
        WindowScenario{"QuitCancelKeepsTheWindowsLeft",
                       Action::Quit,
                       {"W"},
                       {SC::Cancel},
                       {"close A", "raise W", "prompt W"},
                       {"W", "X"}},
        WindowScenario{"CloseWindowTakesThemAlong",
                       Action::CloseWindow,
                       {"A", "X"},
                       {SC::DontSave, SC::DontSave},
                       {"prompt A", "close A", "close window W", "raise X", "prompt X", "close window X",
                        "window closed"},
                       {}},
        WindowScenario{"LastTabClosedTakesThemAlong",
                       Action::CloseTabB,
                       {"W"},
                       {SC::DontSave},
                       {"close A", "raise W", "prompt W", "close window W", "close window X", "window closed"},
                       {}}),
    [](const auto &info) { return std::string(info.param.name); });

// An empty tab bar alone must not let the program end: the unsaved W still has to be asked about,
// and Cancel keeps it open.
TEST(CloseChain, QuitWaitsForProjectWindowsWithoutTabs)
{
    FakeWindow w;
    w.windows = {"W"};
    w.saved["W"] = false;
    w.answers = {SC::Cancel};
    ProjectCloseChain chain(w.host());
    EXPECT_FALSE(chain.applicationShouldTerminate(true));
    EXPECT_EQ(w.log, (QStringList{"raise W", "prompt W"}));
    EXPECT_EQ(w.windows, QStringList{"W"});
}

// With nothing to ask about, the chain answers true directly for either argument and leaves no
// quit request behind.
TEST(CloseChain, QuitWithoutProjectsEndsAtOnce)
{
    FakeWindow w;
    ProjectCloseChain chain(w.host());
    EXPECT_TRUE(chain.applicationShouldTerminate(false));
    EXPECT_TRUE(chain.applicationShouldTerminate(true)); // window open, no tabs
    EXPECT_FALSE(chain.quitRequested);
}

TEST(CloseChain, CancelledQuitLetsALaterCloseOnlyCloseTheWindow)
{
    FakeWindow w;
    w.tabs = {"A"};
    w.selected = "A";
    w.saved["A"] = false;
    // Cancel answers the quit, and DontSave is left for the later close of the same tab.
    w.answers = {SC::Cancel, SC::DontSave};
    ProjectCloseChain chain(w.host());
    chain.relaunchPending = true;
    EXPECT_FALSE(chain.applicationShouldTerminate(true));
    EXPECT_FALSE(chain.quitRequested);
    // Cancelling has to drop the pending relaunch along with the quit, or a later quit would
    // restart the program.
    EXPECT_FALSE(chain.relaunchPending);
    chain.requestCloseTab("A");
    // Closing the last tab ends with the window; a quit request left over from the cancelled
    // attempt would show up as "terminate" instead.
    EXPECT_EQ(w.log.last(), QStringLiteral("window closed"));
    EXPECT_FALSE(w.log.contains("terminate"));
}

} // namespace
