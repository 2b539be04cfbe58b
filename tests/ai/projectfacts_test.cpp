/*
 * Checks how a project's facts become the bridge's info record, how incoming setting values become
 * a plan of writes, and which paths count as a runnable helper. Both project tests turn on names
 * that differ between the bridge and the stored settings, such as analyticsTrackingCode for
 * googleTrackingCode. The plan is only inspected here, not applied to a project.
 */
#include "ai/bridge/bridgehelpers.h"
#include "ai/bridge/projectfacts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

TEST(ProjectFacts, RecordHasEveryMemberAndNamesUnsavedProjects)
{
    BridgeProjectFacts facts;
    facts.path = QStringLiteral("/p/Site.zund");
    facts.projectID = QStringLiteral("AAAA0001");
    facts.activePageID = QStringLiteral("3");
    facts.settings.insert(QStringLiteral("siteName"), QStringLiteral("Shop"));
    facts.settings.insert(QStringLiteral("googleTrackingCode"), QStringLiteral("G-1"));
    facts.settings.insert(QStringLiteral("htaccessCode"), QStringLiteral("Deny from all"));
    facts.socialCardTitle = QStringLiteral("Card");
    facts.pages = 4;
    facts.assets = 2;
    facts.classes = 9;
    const QJsonObject record = projectInfoRecord(facts);
    // The size is fixed whether or not a fact was filled in, so a member added to the record has
    // to be counted here.
    EXPECT_EQ(record.size(), 29);
    EXPECT_EQ(record.value("name").toString(), QStringLiteral("Unsaved Project"));
    EXPECT_EQ(record.value("siteName").toString(), QStringLiteral("Shop"));
    EXPECT_EQ(record.value("analyticsTrackingCode").toString(), QStringLiteral("G-1"));
    EXPECT_EQ(record.value("globalSocialCardTitle").toString(), QStringLiteral("Card"));
    EXPECT_EQ(record.value("globalSocialCardDesc").toString(), QString());
    EXPECT_TRUE(record.value("siteTags").isString()); // missing values still form the record
    EXPECT_EQ(record.value("pages").toInt(), 4);
    EXPECT_EQ(record.value("classes").toInt(), 9);
    // It was put into the settings above, yet the record must not carry it out.
    EXPECT_FALSE(record.contains("htaccessCode"));
    EXPECT_EQ(openProjectEntry({}, {}, QStringLiteral("X"), false).value("name").toString(),
              QStringLiteral("Unsaved Project"));
}

TEST(ProjectFacts, UpdatePlanFollowsTheSettingsTable)
{
    EXPECT_EQ(bridgeProjectSettingsTable().size(), 22);
    const BridgeSettingValues values = {
        {QStringLiteral("siteName"), QStringLiteral("Shop")},
        {QStringLiteral("projectThemeID"), 7}, // not text: skipped, yet the theme follow-up still runs
        {QStringLiteral("unknown"), QStringLiteral("x")},
        {QStringLiteral("globalSocialCardDesc"), QStringLiteral("About")},
        {QStringLiteral("analyticsTrackingCode"), QStringLiteral("G-2")},
        {QStringLiteral("htaccessCode"), QStringLiteral("RewriteEngine On")},
    };
    const BridgeSettingsPlan active = planProjectSettingsUpdate(values);
    QStringList keys;
    for (const auto &write : active.writes)
        keys << write.target.key;
    // Six values give four writes: the number for projectThemeID and the unknown key drop out.
    EXPECT_EQ(keys,
              QStringList({"siteName", "globalSocialCardDesc", "analyticsTrackingCode", "htaccessCode"}));
    EXPECT_TRUE(active.themeTouched);
    EXPECT_FALSE(active.homePageTouched);
    // A social card text is not a setting of its own: the write names globalSocialCardData and the
    // entry socialCardDesc inside it.
    EXPECT_EQ(active.writes[1].target.setting, QStringLiteral("globalSocialCardData"));
    EXPECT_EQ(active.writes[1].target.socialCardEntry, QStringLiteral("socialCardDesc"));
    EXPECT_EQ(active.writes[2].target.setting, QStringLiteral("googleTrackingCode"));
    EXPECT_TRUE(active.writes[3].target.codeZone);
    EXPECT_FALSE(active.writes[0].target.codeZone);

    // A cached snapshot takes only the settings it carries.
    const BridgeSettingsPlan cached = planProjectSettingsUpdate(
        values, [](const QString &setting) { return setting == QStringLiteral("siteName"); });
    // The filter is asked by stored setting name and accepts siteName alone, so one of the four
    // writes is left. The theme flag below does not depend on it.
    ASSERT_EQ(cached.writes.size(), 1);
    EXPECT_EQ(cached.writes[0].text, QStringLiteral("Shop"));
    EXPECT_TRUE(cached.themeTouched);
}

TEST(BridgeHelpers, RunnableHelperFile)
{
    QTemporaryDir dir;
    const QString tool = dir.filePath(QStringLiteral("ZundsMCPServer"));
    QFile file(tool);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The file exists but was created without execute permission; adding it below is the only
    // change before the answer flips.
    EXPECT_FALSE(isRunnableHelperFile(tool));
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(isRunnableHelperFile(tool));
    // A folder usually has its execute bit set as well, so the permission alone cannot decide.
    EXPECT_FALSE(isRunnableHelperFile(dir.path()));
    EXPECT_FALSE(isRunnableHelperFile(QString()));
    EXPECT_FALSE(isRunnableHelperFile(dir.filePath(QStringLiteral("missing"))));
}
