#include "app/delegate/shippedsets.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zunds {
namespace {

using test::writeFile;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ShippedSets, VersionComparisonsAndActions)
{
    const struct
    {
        double stored, shipped;
        bool exists, force;
        SetAction expected;
    } cases[] = {
        {0.0, 3.4, false, false, SetAction::Install},
        {3.4, 3.4, false, false, SetAction::Install}, // folder gone: put it back
        {0.0, 3.4, true, false, SetAction::Replace},
        {3.3, 3.4, true, false, SetAction::Replace},
        {3.4, 3.4, true, false, SetAction::None},
        {double(3.4f), 3.4, true, false, SetAction::None}, // kept as a float
        {3.399, 3.4, true, false, SetAction::None},        // both cut to two decimals
        {3.394, 3.4, true, false, SetAction::Replace},
        {3.5, 3.4, true, false, SetAction::None},            // never downgrade
        {double(2.2f), 2.2, true, true, SetAction::Replace}, // icon folder with one entry
        {double(1.0f), 1.0, true, false, SetAction::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " vs " << c.shipped);
        EXPECT_EQ(shippedSetAction(c.stored, c.shipped, c.exists, c.force), c.expected);
    }
    EXPECT_FLOAT_EQ(twoDecimalVersion(3.4f), 3.4f);
    EXPECT_EQ(coreSectionSet().version, 3.4);
    EXPECT_EQ(coreThemeSet().version, 1.1);
    EXPECT_EQ(iconSetSet().version, 2.2);
}

TEST(ShippedSets, InstallSwapsInTheNewSetAndStoresTheVersionLast)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/prefs.conf");
    const QString source = dir.path() + "/bundle/zunds";
    const QString target = dir.path() + "/support/core-zunds";
    writeFile(source + "/hero/data.znd", "new");
    writeFile(target + "/old/data.znd", "old");

    ASSERT_TRUE(installShippedFolder(source, target, prefs, "appCoreZundsVersion", 3.4));
    EXPECT_EQ(readFile(target + "/hero/data.znd"), "new");
    EXPECT_FALSE(QFile::exists(target + "/old/data.znd"));
    EXPECT_EQ(prefs.doubleValue("appCoreZundsVersion"), 3.4);
    EXPECT_EQ(QDir(dir.path() + "/support").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"core-zunds"}); // no staging folder left behind
}

TEST(ShippedSets, FailedInstallKeepsTheOldSetAndStoresNothing)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/prefs.conf");
    const QString target = dir.path() + "/support/themes-core";
    writeFile(target + "/classic/theme.json", "old");
    QString error;
    EXPECT_FALSE(installShippedFolder(dir.path() + "/bundle/missing", target, prefs, "appCoreThemeVersion",
                                      1.0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(target + "/classic/theme.json"), "old");
    EXPECT_FALSE(prefs.contains("appCoreThemeVersion"));
}

TEST(ShippedSets, CoreEntriesReplaceByIdOrAppend)
{
    QVariantList library{QVariantMap{{"id", "a"}, {"icon-name", "user-a"}},
                         QVariantMap{{"id", "b"}, {"icon-name", "user-b"}}};
    const QVariantList shipped{QVariantMap{{"id", "b"}, {"icon-name", "core-b"}, {"core-icon", true}},
                               QVariantMap{{"id", "c"}, {"icon-name", "core-c"}, {"core-icon", true}},
                               QVariantMap{{"id", "a"}, {"icon-name", "not-core"}, {"core-icon", false}}};
    EXPECT_EQ(mergeCoreEntries(library, shipped, "core-icon"), 1);
    ASSERT_EQ(library.size(), 3);
    EXPECT_EQ(library[0].toMap().value("icon-name"), "user-a");
    EXPECT_EQ(library[1].toMap().value("icon-name"), "core-b");
    EXPECT_EQ(library[2].toMap().value("id"), "c");
}

} // namespace
} // namespace zunds
