#include "app/document/bridgehost.h"
#include "app/tabs/projecttabs.h"
#include "support/recordingscriptview.h"
#include "support/testenvironment.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Tabs whose canvases record the scripts sent to them, seen by the bridge.
struct BridgeHostFixture : ::testing::Test
{
    TestEnvironment env;
    ProjectTabs tabs{env.supportFolder()};
    std::vector<std::unique_ptr<RecordingScriptView>> views;
    DocumentBridgeHost bridge{tabs, {}};

    BridgeHostFixture()
    {
        ProjectTabs::Host host;
        host.createNewWebViewCanvas = [this]() -> ScriptView * {
            views.push_back(std::make_unique<RecordingScriptView>());
            return views.back().get();
        };
        tabs.setHost(host);
        views.push_back(std::make_unique<RecordingScriptView>());
        tabs.setInitialCanvas(views.back().get());
    }
};

TEST_F(BridgeHostFixture, ReportsAndUpdatesActiveAndCachedProjects)
{
    EXPECT_FALSE(bridge.projectWindowOpen());

    const QString a = tabs.createNewZundsProject();
    tabs.live().session.projectName = QStringLiteral("Alpha.zund");
    tabs.live().session.saveLocation = QStringLiteral("/p/Alpha.zund");
    tabs.live().state.pageData = {pageObj::create()};
    const QString b = tabs.createNewZundsProject();

    const QJsonArray open = bridge.getOpenProjectInfo();
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0].toObject().value("projectID").toString(), b);
    EXPECT_EQ(open[0].toObject().value("name").toString(), QStringLiteral("Unsaved Project"));
    EXPECT_EQ(open[1].toObject().value("path").toString(), QStringLiteral("/p/Alpha.zund"));
    EXPECT_EQ(bridge.pageIDsOfProject(a), QStringList{QStringLiteral("1")});
    EXPECT_FALSE(bridge.getProjectInfo(QStringLiteral("NOPE0000")).has_value());

    // A cached project is written through its snapshot and shows it when restored.
    const QStringList applied = bridge.updateProjectSettingsForID(
        a, {{QStringLiteral("siteName"), QJsonValue(QStringLiteral("Harbour"))},
            {QStringLiteral("projHomePageID"), QJsonValue(QStringLiteral("1"))},
            {QStringLiteral("globalSocialCardTitle"), QJsonValue(QStringLiteral("Card"))}});
    EXPECT_EQ(applied, (QStringList{"siteName", "projHomePageID", "globalSocialCardTitle"}));
    EXPECT_EQ(tabs.live().state.siteName, QString()); // the active project B is untouched
    EXPECT_FALSE(tabs.changesSaved(a));
    const auto info = bridge.getProjectInfo(a);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->value("siteName").toString(), QStringLiteral("Harbour"));

    bridge.selectProjectWithID(a);
    EXPECT_EQ(bridge.activeOpenProjectID(), a);
    EXPECT_EQ(tabs.live().state.siteName, QStringLiteral("Harbour"));
    EXPECT_EQ(tabs.live().state.homePageID, QStringLiteral("1"));
    EXPECT_TRUE(bridge.updateProjectSettingsForID(QStringLiteral("NOPE0000"), {}).isEmpty());
}

// A theme key whose value is no text applies nothing, yet the active
// project's theme is applied again and a cached project is marked changed.
TEST_F(BridgeHostFixture, AThemeKeyThatAppliesNothingIsStillFollowedUp)
{
    const QString cached = tabs.createNewZundsProject();
    const QString active = tabs.createNewZundsProject();
    QStringList themed, refreshed;
    bridge.hooks().projectThemeChanged = [&](const QString &id) { themed << id; };
    bridge.hooks().projectSettingsApplied = [&](const QString &id) { refreshed << id; };
    tabs.cache().applyToProject(cached, [](ProjectState &, SessionContainers &session) { session.changesSaved = true; });
    ASSERT_TRUE(tabs.changesSaved(cached));
    const BridgeSettingValues number{{QStringLiteral("projectThemeID"), QJsonValue(7)}};
    EXPECT_TRUE(bridge.updateProjectSettingsForID(active, number).isEmpty());
    EXPECT_EQ(themed, QStringList{active});
    EXPECT_EQ(refreshed, QStringList{active});
    EXPECT_TRUE(bridge.updateProjectSettingsForID(cached, number).isEmpty());
    EXPECT_FALSE(tabs.changesSaved(cached));
    EXPECT_EQ(themed, QStringList{active});
    // Other keys that apply nothing are not followed up.
    EXPECT_TRUE(bridge.updateProjectSettingsForID(active, {{QStringLiteral("siteName"), QJsonValue(3)}}).isEmpty());
    EXPECT_EQ(refreshed, QStringList{active});
}

archive::Value assetList(int count)
{
    archive::Value list = archive::Value::array();
    for (int i = 0; i < count; ++i) {
        archive::Value asset = archive::Value::dictionary();
        asset.insert(QStringLiteral("name"), archive::Value::string(QStringLiteral("a%1.png").arg(i)));
        list.append(asset);
    }
    return list;
}

// A project moved into a window of its own has no tab, yet stays open: the
// bridge lists it and answers for it while another project is active.
TEST_F(BridgeHostFixture, ProjectsInTheirOwnWindowStayListedAndAssetsCountOnce)
{

    const QString a = tabs.createNewZundsProject();
    tabs.live().session.projectName = QStringLiteral("Alpha.zund");
    // Two assets, one of them embedded (its data kept in the embedded list).
    tabs.live().state.projectAssetArray = assetList(2);
    tabs.live().state.projectEmbeddedAssetArray = assetList(1);
    const QString b = tabs.createNewZundsProject();
    ASSERT_TRUE(tabs.moveProjectIntoWindow(a));
    tabs.makeMainWindowProjectActive(); // a click on the document window: its tab's project
    ASSERT_EQ(bridge.activeOpenProjectID(), b);
    ASSERT_EQ(tabs.tabBar().indexOfTabID(a), TabBarModel::NotFound);

    QStringList listed;
    for (const QJsonValue &entry : bridge.getOpenProjectInfo())
        listed << entry.toObject().value("projectID").toString();
    EXPECT_EQ(listed, (QStringList{b, a}));
    const auto info = bridge.getProjectInfo(a);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->value("name").toString(), QStringLiteral("Alpha.zund"));
    EXPECT_EQ(info->value("assets").toInt(), 2);
}

} // namespace
