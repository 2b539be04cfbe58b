#include "app/delegate/supportfolder.h"
#include "support/testfiles.h"

#include "app/delegate/archivedlists.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <plist/plist.h>

#include <cstdlib>

namespace zunds {
namespace {

using test::writeFile;

class SupportFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(bundle("zunds/hero/data.znd"), "section");
        writeFile(bundle("themes/classic/theme.json"), "{}");
        writeFile(bundle("icons/icon-library-core/star.svg"), "<svg/>");
        writeFile(bundle("icons/sets.txt"), "x");
        writeFile(bundle("styles/BS5/bootstrap.css"), "bs5");
        writeFile(bundle("styles/zunds-base.css"), "base");
        writeFile(bundle("code/js/zunds-editor.js"), "js");
    }
    QString bundle(const QString &rel) const { return dir.path() + "/bundle/" + rel; }
    QString support(const QString &rel = QString()) const { return dir.path() + "/home/data/Zunds 7/" + rel; }

    QTemporaryDir dir;
    Preferences prefs{dir.path() + "/prefs.conf"};
};

TEST_F(SupportFolderTest, FreshAccountGetsTheWholeTree)
{
    SupportFolder folder(support().chopped(1), dir.path() + "/bundle", prefs);
    folder.createAppsRequiredDirectories();

    for (const QString &sub : SupportFolder::requiredFolders() +
                                  QStringList{"zunds", "core-zunds/hero", "themes-core/classic",
                                              "icons/icon-library-core", "logs", "code/css", "code/js"})
        EXPECT_TRUE(QFileInfo(support(sub)).isDir()) << sub.toStdString();
    for (const char *file :
         {"data/custom-classes.dat", "data/localfonts.dat", "fesks/installedFesks.plist",
          "code/css/bootstrap.css", "code/css/zunds-base.css", "code/js/zunds-editor.js"})
        EXPECT_TRUE(QFileInfo(support(file)).isFile()) << file;
    // Shipped files that do not exist yet are simply not copied.
    EXPECT_FALSE(QFile::exists(support("code/css/bootstrap-4.css")));
    EXPECT_FALSE(QFile::exists(support("data/fonts.dat")));

    EXPECT_EQ(prefs.doubleValue("appCoreZundsVersion"), 3.4);
    EXPECT_EQ(prefs.doubleValue("appCoreThemeVersion"), 1.1);
    EXPECT_EQ(prefs.doubleValue("appIconSetVersion"), 2.2);
    for (const char *key : {"appCoreFeskSetVersion", "appCoreProFeskSetVersion",
                            "appCoreSiteTemplateSetVersion", "appIconVersion"})
        EXPECT_EQ(prefs.value(key), QVariant(qlonglong(0))) << key;
}

TEST_F(SupportFolderTest, LaterStartKeepsUserFilesAndRefreshesTheCodeFolder)
{
    SupportFolder folder(support().chopped(1), dir.path() + "/bundle", prefs);
    folder.createAppsRequiredDirectories();
    writeFile(support("data/localfonts.dat"), "user fonts");
    writeFile(support("code/css/stale.css"), "old");
    writeFile(support("core-zunds/mine/data.znd"), "kept while the version is current");
    prefs.setNumber("appCoreFeskSetVersion", 7);

    folder.createAppsRequiredDirectories();
    QFile fonts(support("data/localfonts.dat"));
    ASSERT_TRUE(fonts.open(QIODevice::ReadOnly));
    EXPECT_EQ(fonts.readAll(), "user fonts");
    EXPECT_FALSE(QFile::exists(support("code/css/stale.css")));
    EXPECT_TRUE(QFile::exists(support("code/css/zunds-base.css")));
    EXPECT_TRUE(QFile::exists(support("core-zunds/mine/data.znd")));
    EXPECT_EQ(prefs.integerValue("appCoreFeskSetVersion"), 7); // only reset when the folder is new

    // A newer shipped section set replaces the installed one.
    prefs.setReal("appCoreZundsVersion", 3.3);
    folder.createAppsRequiredDirectories();
    EXPECT_FALSE(QFile::exists(support("core-zunds/mine/data.znd")));
    EXPECT_EQ(prefs.doubleValue("appCoreZundsVersion"), 3.4);
}

TEST_F(SupportFolderTest, IconFolderWithOneEntryIsReinstalled)
{
    SupportFolder folder(support().chopped(1), dir.path() + "/bundle", prefs);
    folder.createAppsRequiredDirectories();
    QDir(support("icons/icon-library-core")).removeRecursively();
    ASSERT_EQ(QDir(support("icons")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    folder.createAppsRequiredDirectories();
    EXPECT_TRUE(QFile::exists(support("icons/icon-library-core/star.svg")));
}

TEST(SupportFolderArchive, EmptyClassLibraryIsAKeyedArchiveOfAnEmptyArray)
{
    const QByteArray bytes = SupportFolder::emptyArrayArchive();
    ASSERT_TRUE(bytes.startsWith("bplist00"));
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    ASSERT_NE(root, nullptr);
    char *archiver = nullptr;
    plist_get_string_val(plist_dict_get_item(root, "$archiver"), &archiver);
    EXPECT_STREQ(archiver, "NSKeyedArchiver");
    free(archiver);
    plist_free(root);

    QTemporaryDir dir;
    writeFile(dir.path() + "/classes.dat", bytes);
    const auto list = readArchivedArray(dir.path() + "/classes.dat");
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->isEmpty());
    EXPECT_FALSE(readArchivedArray(dir.path() + "/missing.dat").has_value());
}

} // namespace
} // namespace zunds
