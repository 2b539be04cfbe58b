#include "app/delegate/firstlaunchdefaults.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

namespace zunds {
namespace {

class DefaultsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    Preferences prefs{dir.path() + "/prefs.conf"};
};

TEST_F(DefaultsTest, TableHoldsSeventyNineDistinctKeys)
{
    const auto &table = firstLaunchDefaults();
    ASSERT_EQ(table.size(), 79);
    QSet<QString> keys;
    for (const DefaultEntry &e : table)
        keys.insert(e.key);
    EXPECT_EQ(keys.size(), 79);
    EXPECT_EQ(table.first().key, "AppWorkMode");
    EXPECT_EQ(table.last().key, "dismissedPushNotifications");
}

TEST_F(DefaultsTest, FirstLaunchWritesEveryKeyWithItsKind)
{
    prefs.setText("AppThemeStyle", "Dark"); // overwritten on a first launch
    writeFirstLaunchDefaults(prefs);
    for (const DefaultEntry &e : firstLaunchDefaults()) {
        SCOPED_TRACE(e.key.toStdString());
        ASSERT_TRUE(prefs.contains(e.key));
        EXPECT_EQ(prefs.kind(e.key), e.kind);
    }
    const struct
    {
        const char *key;
        QVariant value;
    } samples[] = {
        {"AppThemeStyle", QString("matchOS")},
        {"previewPortNumber", QString("8080")},
        {"useMCPServer", true},
        {"MCPBridgeServerPort", qlonglong(40055)},
        {"zundBarRowCount", qlonglong(0)},
        {"feskBarRowCount", qlonglong(3)},
        {"zundLibraries", QVariantList()},
        {"colorManagerRightSidebar", false},
        {"appCodeEditor", QString("com.pelmora.zunds")},
        {"backupVaultPath", QString("default")},
        {"compressMaxImgSize", qlonglong(1500)},
        {"startCloseQuitApp", qlonglong(1)},
    };
    for (const auto &s : samples)
        EXPECT_EQ(prefs.value(s.key), s.value) << s.key;
}

TEST_F(DefaultsTest, LaterStartFillsOnlyMissingKeysWithTheirGroups)
{
    writeFirstLaunchDefaults(prefs);
    // The user changed things since the first start.
    prefs.remove("enableAutoBackups");
    prefs.setNumber("maxBackups", 5);
    prefs.setNumber("timeBetweenBackups", 99);
    prefs.remove("mainAppRightSidebar");
    prefs.remove("colorManagerLeftSidebar");
    prefs.setBool("colorManagerRightSidebar", true);
    prefs.setBool("fontManagerLeftSidebar", false);
    prefs.setText("AppThemeStyle", "Dark");
    prefs.remove("AppWorkMode");
    prefs.remove("codeLinkHide");
    prefs.remove("previewPortNumber");
    prefs.setText("codeTextSize", "18");

    const QStringList written = writeLaterStartDefaults(prefs);

    const struct
    {
        const char *key;
        QVariant expected; // invalid: stays missing
    } cases[] = {
        {"enableAutoBackups", QString("1")},
        {"maxBackups", qlonglong(10)}, // reset with its group
        {"timeBetweenBackups", qlonglong(30)},
        {"mainAppRightSidebar", QVariant()}, // its group's first key was present
        {"colorManagerLeftSidebar", true},
        {"colorManagerRightSidebar", false}, // reset with its group
        {"fontManagerLeftSidebar", true},    // written at every start
        {"AppThemeStyle", QString("Dark")},  // never written again
        {"AppWorkMode", QVariant()},
        {"codeLinkHide", QVariant()},
        {"previewPortNumber", QString("8080")},
        {"codeTextSize", QString("18")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        if (c.expected.isValid())
            EXPECT_EQ(prefs.value(c.key), c.expected);
        else
            EXPECT_FALSE(prefs.contains(c.key));
    }
    EXPECT_EQ(written, (QStringList{"previewPortNumber", "enableAutoBackups", "maxBackups",
                                    "timeBetweenBackups", "backupVaultPath", "colorManagerLeftSidebar",
                                    "colorManagerRightSidebar", "fontManagerLeftSidebar"}));
}

TEST_F(DefaultsTest, LaterStartOnEmptyPreferencesSkipsTheNoKeys)
{
    writeLaterStartDefaults(prefs);
    int present = 0;
    for (const DefaultEntry &e : firstLaunchDefaults()) {
        SCOPED_TRACE(e.key.toStdString());
        EXPECT_EQ(prefs.contains(e.key), e.later != LaterStart::No);
        present += prefs.contains(e.key);
    }
    EXPECT_EQ(present, 79 - 21); // keys 1-3, 5 and the panel keys 10-26 stay missing
}

} // namespace
} // namespace zunds
