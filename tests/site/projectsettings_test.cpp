// The project's output, the settings a page may set, notes, the framework
// upgrade and the overview, each on plain project containers.
#include "site/settings/frameworkmigration.h"
#include "site/settings/pagesettingsmessage.h"
#include "site/settings/projectnotes.h"
#include "site/settings/projectoutput.h"
#include "site/settings/projectoverview.h"

#include "model/archive/keyedarchive.h"
#include "model/project/projectstate.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Runs the settings functions on plain ProjectState objects, with no window behind them. A
// function that acts on a project gets a host struct of lambdas: one hands out the local state,
// the others log their call in a QStringList, so a test can compare the fields left behind and the
// order of the side effects. State and log are captured by reference and must outlive the call.
// Functions that only compute take their input directly, and where order is not under test their
// results are sorted or put in a hash first.
QStringList outputValues(const QList<QPair<QString, QString>> &items)
{
    QStringList values;
    for (const auto &item : items)
        values << item.first;
    return values;
}

} // namespace

TEST(ProjectOutput, OffersEveryOutputAndKeepsOneTheTableLacks)
{
    EXPECT_EQ(outputValues(projectOutputMenuItems("static", false)),
              (QStringList{"static", "wordpress", "october", "cushy", "surreal"}));
    // The flag puts dulm between october and cushy, not at the end. Whole lists are compared, so a
    // change of order fails here too.
    EXPECT_EQ(outputValues(projectOutputMenuItems("static", true)),
              (QStringList{"static", "wordpress", "october", "dulm", "cushy", "surreal"}));
    // A project that uses Dulm keeps it offered without the add-on.
    EXPECT_TRUE(outputValues(projectOutputMenuItems("dulm", false)).contains("dulm"));
    // An output no table row knows is listed as itself, last.
    const auto odd = projectOutputMenuItems("jekyll", false);
    EXPECT_EQ(odd.last(), qMakePair(QStringLiteral("jekyll"), QStringLiteral("jekyll")));
    // The pair's first part is the value a project stores, the second the label shown. With static
    // at 0 and wordpress at 1, index 2 is october.
    EXPECT_EQ(projectOutputMenuItems("static", false).at(2).second, "October CMS");
}

TEST(ProjectOutput, EachValueIsStoredAndTheWindowFollows)
{
    // Each pass builds its own state, log and host, so no value starts from the one before it.
    for (const QString &value : {"static", "wordpress", "october", "cushy", "surreal", "dulm"}) {
        ProjectState state;
        state.wpCustomPostDataArray = archive::Value::array({archive::Value::string("kept")});
        QStringList calls;
        ProjectOutputHost host;
        host.state = [&] { return &state; };
        host.setProjectStateUnsaved = [&] { calls << "unsaved"; };
        host.toggleWordpressPageOptions = [&] { calls << "pages"; };
        host.outputChanged = [&] { calls << "window"; };
        // Answering false plays a user who declines. The title goes into the log, which shows that
        // dulm is the one value here that asks.
        host.question = [&](const QString &, const QString &title, const QString &, const QString &) {
            calls << "ask " + title;
            return false;
        };
        const ProjectOutputResult result = applyProjectOutput(host, value);
        EXPECT_EQ(state.projectCMS, value);
        // A new state already counts as static, so picking static reports no change. The three
        // calls below are expected for it all the same.
        EXPECT_EQ(result.changed, value != QLatin1String("static")) << value.toStdString();
        // The question comes last: by then the output is stored and the project marked unsaved, so
        // declining does not take back the choice of dulm.
        QStringList expected{"pages", "window", "unsaved"};
        if (value == QLatin1String("dulm"))
            expected << "ask Dulm CMS";
        EXPECT_EQ(calls, expected) << value.toStdString();
        // Declining keeps the suffix; the WordPress records survive any change.
        EXPECT_FALSE(result.dulmSettings);
        EXPECT_EQ(state.wpCustomPostDataArray.items().size(), 1u);
    }
}

TEST(ProjectOutput, DulmAcceptedMakesPagesPHPWithCleanURLs)
{
    ProjectState state;
    QStringList calls;
    ProjectOutputHost host;
    host.state = [&] { return &state; };
    // The page, window and unsaved hooks are left unset here, so applyProjectOutput has to cope
    // with a host that lacks them.
    host.question = [](const QString &, const QString &, const QString &, const QString &) { return true; };
    host.updateValueForAllPages = [&](const QString &f, const QString &v) { calls << f + "=" + v; };
    host.updateExportSetting = [&](const QString &k, const QVariant &v) { calls << k + "=" + v.toString(); };
    EXPECT_TRUE(applyProjectOutput(host, "dulm").dulmSettings);
    EXPECT_EQ(state.defaultPageExt, "php");
    EXPECT_EQ(calls, (QStringList{"pageSuffix=php", "cleanURL=true"}));
}

TEST(PageProjectSettings, KeepsOnlyTheBridgeKeysWithTextValues)
{
    QStringList refused;
    // Two kinds of refusal are mixed in: siteTags holds a number and analyticsTrackingCode an
    // object, while defaultExportPath and projectCMS hold text and are refused for their key
    // alone.
    const BridgeSettingValues values = projectSettingsFromPage(
        R"({"siteName":"Shop","projectCMS":"wordpress","defaultExportPath":"/etc","projectThemeID":"ocean",)"
        R"("siteTags":7,"htaccessCode":"RewriteEngine On","analyticsTrackingCode":{"a":1}})",
        &refused);
    QStringList kept;
    for (const auto &[key, value] : values) {
        kept << key;
        EXPECT_TRUE(value.isString());
    }
    // Both lists are sorted so that the checks do not depend on the order in which keys are
    // visited.
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"htaccessCode", "projectThemeID", "siteName"}));
    refused.sort();
    EXPECT_EQ(refused, (QStringList{"analyticsTrackingCode", "defaultExportPath", "projectCMS", "siteTags"}));
    // An array and malformed text both give an empty result, not an error. The list of refused
    // keys is optional.
    EXPECT_TRUE(projectSettingsFromPage("[1,2]").isEmpty());
    EXPECT_TRUE(projectSettingsFromPage("not json").isEmpty());
}

TEST(ProjectNotes, ReadsTheNewerTextAndAnEditWritesBoth)
{
    ProjectState state;
    state.noteData = "old";
    EXPECT_EQ(projectNoteText(state), "old");
    // From here both fields hold text and differ, which shows that the newer one wins while
    // noteData still says "old".
    state.noteDataNew = archive::makeAttributedString("new\nlines");
    EXPECT_EQ(projectNoteText(state), "new\nlines");
    setProjectNoteText(state, "edited ✓");
    EXPECT_EQ(state.noteData, "edited ✓");
    EXPECT_EQ(archive::attributedStringText(state.noteDataNew), "edited ✓");
}

TEST(FrameworkMigration, AsksOnceAndOnlyUpgrades)
{
    ProjectState state;
    state.frameworkVersion = "bootstrap4";
    QStringList calls;
    // The question lambda reads this by reference, so setting it to true later changes the reply
    // of the same host.
    bool answer = false;
    FrameworkMigrationHost host;
    host.state = [&] { return &state; };
    host.question = [&](const QString &message, const QString &title, const QString &, const QString &) {
        // The first 52 characters identify the message, so the rest of its wording can change
        // without failing the test.
        calls << title + ": " + message.left(52);
        return answer;
    };
    host.executeJS = [&](const QString &script) { calls << script; };
    host.setProjectStateUnsaved = [&] { calls << "unsaved"; };
    host.reloadFeskBars = [&] { calls << "bars"; };
    EXPECT_EQ(migrateProjectFramework(host, "bootstrap4"), FrameworkMigration::NothingToDo);
    EXPECT_EQ(migrateProjectFramework(host, "bootstrap5"), FrameworkMigration::Declined);
    EXPECT_EQ(state.frameworkVersion, "bootstrap4");
    answer = true;
    EXPECT_EQ(migrateProjectFramework(host, "bootstrap5"), FrameworkMigration::Migrated);
    EXPECT_EQ(state.frameworkVersion, "bootstrap5");
    // Skipping one entry drops the question of the declined run. Had the call with the same
    // version asked too, an extra question would show up here.
    EXPECT_EQ(calls.mid(1), (QStringList{"Migrate: You are about to upgrade the framework of this proje",
                                         "migrateProjectBS5(\"bootstrap5\");", "unsaved", "bars"}));
    // A downgrade is no migration.
    EXPECT_EQ(migrateProjectFramework(host, "bootstrap4"), FrameworkMigration::NothingToDo);
}

TEST(ProjectOverview, CountsNamesTheThemeAndSumsSessions)
{
    ProjectState state;
    state.projectCMS = "october";
    state.projectThemeID = "gone";
    // f1 is listed twice on purpose: the overview must give two components, in order of first use.
    state.usedCustomFeskIDs = archive::Value::array({archive::Value::string("f1"), archive::Value::string("f2"),
                                                     archive::Value::string("f1")});
    const auto session = [](const char *length) {
        return archive::Value::dictionary({{"date", archive::Value::string("2024-05-01")},
                                           {"start", archive::Value::string("10:00:00")},
                                           {"end", archive::Value::string("11:00:00")},
                                           {"length", archive::Value::string(length)}});
    };
    // 3600 + 1500.5 is 5100.5 seconds, or 85 full minutes, shown as 1h:25m. The start and end
    // times would give two hours, so the sum must come from length.
    state.projectProgressData = archive::Value::array({session("3600"), session("1500.5")});
    OverviewLookups lookups;
    lookups.themeName = [](const QString &) { return QString(); };
    lookups.installedComponents = {QVariantMap{{"feskID", "f1"}, {"title", "Slider"}}};
    // f2 is not among the installed components, so its title can come only from this lookup and it
    // counts as not installed.
    lookups.reportedName = [](const QString &id) { return id == "f2" ? QStringLiteral("Map") : QString(); };
    const ProjectOverview o = projectOverview(state, lookups);
    QHash<QString, QString> facts;
    for (const auto &[label, value] : o.facts)
        facts.insert(label, value);
    EXPECT_EQ(facts.value("Output"), "October CMS");
    EXPECT_EQ(facts.value("Theme"), "gone (not installed)");
    EXPECT_EQ(facts.value("Editing Time"), "1h:25m");
    ASSERT_EQ(o.components.size(), 2);
    EXPECT_TRUE(o.components.at(0).installed);
    EXPECT_EQ(o.components.at(0).title, "Slider");
    EXPECT_FALSE(o.components.at(1).installed);
    EXPECT_EQ(o.components.at(1).title, "Map");
    EXPECT_EQ(o.sessions.size(), 2);
}
