/*
 * Checks how a user's data is carried over from an earlier version's support folder and
 * preferences into the current ones. The fixture builds a bundle, a current folder and an old
 * version in that order, and runMigration() runs the whole migration with hooks that only record
 * their calls, waiting for its finished signal. Checksums of whole folder trees, taken before and
 * after, show what changed and that the old folder did not. Two tests go a layer lower: one calls
 * the plan, stage and commit steps of the folder merge itself, the other the rules for
 * preferences.
 */
#include "app/delegate/archivedlists.h"
#include "app/delegate/supportfolder.h"
#include "app/support/migrationprefs.h"
#include "app/support/migrationrecords.h"
#include "app/support/previousversion.h"
#include "app/support/previousversionmigration.h"
#include "app/support/supportmerge.h"
#include "model/archive/keyedarchive.h"
#include "platform/preferences.h"
#include "support/testenvironment.h"
#include "support/testfiles.h"
#include "support/uitesthelpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>

namespace zunds {
namespace {

using test::writeFile;

// Lets the fixtures be written as Qt literals and still reach the disk as keyed archives.
QByteArray archiveOf(const QVariant &value)
{
    return archive::encodeKeyedArchive(archive::Value::fromVariant(value));
}

// Every entry below a folder (links too, not followed) with a checksum of
// its content or its link target.
QMap<QString, QByteArray> checksums(const QString &root)
{
    QMap<QString, QByteArray> sums;
    // Hidden is needed to see names with a leading dot, such as staging folders, and System to see
    // broken links. Without FollowSymlinks the iterator does not enter a linked folder.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray sum = "dir";
        // Links come first because isFile() looks through a link to its target; a link to a file
        // would otherwise be recorded as if it were a copy of that file.
        if (info.isSymLink())
            sum = "link:" + info.symLinkTarget().toUtf8();
        else if (info.isFile())
            sum = QCryptographicHash::hash(test::readTestFile(path), QCryptographicHash::Sha256).toHex();
        // Relative keys let a test name an entry as "themes/dark.zundstheme", whatever the root
        // is.
        sums.insert(QDir(root).relativeFilePath(path), sum);
    }
    return sums;
}

// Walks only the entries of before, so new files are not reported. A removed entry does count as
// changed: value() gives an empty array for a missing key, and checksums() records no empty sum.
QStringList changedFiles(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key()) != it.value())
            changed << it.key();
    }
    return changed;
}

class MigrationTest : public ::testing::Test
{
protected:
    // The order matters: the bundle comes first because the core sections are copied from it, and
    // the user's edit then overwrites one of those copies.
    void SetUp() override
    {
        // What the program ships: the core sections' data and the font list.
        writeFile(bundle("fonts.dat"), archiveOf(QVariantList{"Roboto", "Lato"}));
        writeFile(bundle("zunds/hero/data.znd"), archiveOf(QVariantMap{{"name", "Hero"}, {"library", QVariantList{}}}));
        writeFile(bundle("zunds/solo/data.znd"), archiveOf(QVariantMap{{"name", "Solo"}, {"library", QVariantList{}}}));
        writeFile(bundle("zunds/edited/data.znd"), archiveOf(QVariantMap{{"name", "Edited"}}));
        writeFile(bundle("icons/icon-library.dat"),
                  archiveOf(QVariantList{QVariantMap{{"icon-name", "core.svg"}, {"core-icon", true}, {"id", "c1"}}}));
        writeFile(bundle("icons/icon-sets.dat"),
                  archiveOf(QVariantList{QVariantMap{{"id", "s0"}, {"name", "Core"}, {"core-set", true}}}));

        // The program's own code sets up the folder, so the migration meets the lists a start-up
        // installs and has to tell them from files the user changed.
        SupportFolder folder(current(), bundle(""), prefs);
        folder.createAppsRequiredDirectories();
        // Start-up's core-section copy of this bundle.
        for (const char *name : {"hero", "solo", "edited"})
            writeFile(current(QStringLiteral("core-zunds/%1/data.znd").arg(name)),
                      test::readTestFile(bundle(QStringLiteral("zunds/%1/data.znd").arg(name))));
        // The user's own work in the current version.
        writeFile(current("core-zunds/edited/data.znd"), archiveOf(QVariantMap{{"name", "Edited by me"}}));
        // Each of these four paths also exists in the old folder with other content, to show that
        // the current file wins.
        writeFile(current("zunds/mine/data.znd"), "my new section");
        writeFile(current("fonts/Brand.woff2"), "my current font");
        writeFile(current("data/localfonts.dat"), "my local fonts");
        writeFile(current("templates/shared/data.zundpt"), "current template");

        makeOldVersion();
        // An older one still: only the newest earlier version is migrated.
        writeFile(env.root() + "/Zunds 5/fonts/Five.woff2", "five");
    }

    // Builds the folder and the preferences of version 6, with entries that should be added,
    // merged, kept out or left behind.
    void makeOldVersion()
    {
        const QString o = old("");
        writeFile(old("data/fonts.dat"), archiveOf(QVariantList{"Old Font"}));
        writeFile(old("data/custom-classes.dat"), archiveOf(QVariantList{QVariantMap{{"name", "old-class"}}}));
        writeFile(old("data/localfonts.dat"), "old local fonts");
        writeFile(old("data/other.dat"), "not migrated");
        writeFile(old("zunds/banner/data.znd"), "old section");
        writeFile(old("zunds/banner/assets/img.png"), QByteArray(3000, 'p'));
        writeFile(old("zunds/mine/data.znd"), "old section of the same name");
        writeFile(old("fesks/slider/index.html"), "<div></div>");
        writeFile(old("fesks/installedFesks.plist"), "old index");
        writeFile(old("templates/shared/data.zundpt"), "old template");
        writeFile(old("templates/landing/data.zundpt"), "landing");
        writeFile(old("fonts/Brand.woff2"), "old font");
        writeFile(old("fonts/Extra.woff2"), "extra font");
        writeFile(old("site-templates/shop.zex/template.zund"), "shop");
        writeFile(old("themes/dark.zundstheme"), "theme");
        writeFile(old("icon-library/mine.svg"), "<svg/>");
        // u1 has its file in icon-library and should come along, u2 has none and should be
        // dropped, and c1 is a core icon the current version ships itself.
        writeFile(old("data/icon-library.dat"),
                  archiveOf(QVariantList{QVariantMap{{"icon-name", "mine.svg"}, {"core-icon", false}, {"id", "u1"}},
                                         QVariantMap{{"icon-name", "nofile.svg"}, {"core-icon", false}, {"id", "u2"}},
                                         QVariantMap{{"icon-name", "core.svg"}, {"core-icon", true}, {"id", "c1"}}}));
        writeFile(old("data/icon-sets.dat"),
                  archiveOf(QVariantList{QVariantMap{{"id", "s1"}, {"name", "Mine"}, {"core-set", false}},
                                         QVariantMap{{"id", "s0"}, {"name", "Core"}, {"core-set", true}}}));
        // Of these three items only the first points at something that exists: fesks/slider was
        // written above, fesks/gone was not, and the last path is empty. One item should be left,
        // pointing into the current folder.
        writeFile(old("pacs/bundle.data"),
                  archiveOf(QVariantMap{{"name", "Bundle"},
                                        {"items", QVariantList{QVariantMap{{"path", o + "/fesks/slider"}, {"type", "fesk"}},
                                                               QVariantMap{{"path", o + "/fesks/gone"}, {"type", "fesk"}},
                                                               QVariantMap{{"path", ""}, {"type", "fesk"}}}}}));
        // Three cases for the library list: hero has two names and should carry over, solo has
        // only one and should not, and edited has two, but its current file was changed by the
        // user.
        writeFile(old("core-zunds/hero/data.znd"), archiveOf(QVariantMap{{"library", QVariantList{"Mine", "Work"}}}));
        writeFile(old("core-zunds/solo/data.znd"), archiveOf(QVariantMap{{"library", QVariantList{"Mine"}}}));
        writeFile(old("core-zunds/edited/data.znd"), archiveOf(QVariantMap{{"library", QVariantList{"A", "B"}}}));
        // One link leads to a file outside the folder, the other to a folder inside it. Following
        // the second would bring the templates over once more as zunds/loop.
        QFile::link("/etc/hostname", old("fonts/link.woff2"));
        QFile::link(old("templates"), old("zunds/loop"));

        // Two values need more than copying: appCodeEditor names the old version itself, and
        // windowDimming is a number stored as text.
        Preferences oldPrefs(previousVersionPreferencesFile("6"));
        oldPrefs.setBool("useMCPServer", true);
        oldPrefs.setText("appCodeEditor", "com.pelmora.Zunds6");
        oldPrefs.setText("windowDimming", "2");
        oldPrefs.setArray("zundLibraries", {"Mine", "Work"});
        oldPrefs.setArray("zundBarFavourites", {o + "/zunds/banner"});
        oldPrefs.setArray("installedProducts", {QVariantMap{{"id", "p"}, {"path", o + "/fesks/slider"}}});
        oldPrefs.setNumber("maxBackups", 9);
        // The object ends with this function, so the migration can reach the values only through
        // the file.
        oldPrefs.sync();
    }

    // With an empty argument the helpers differ: bundle("") and current() end in a slash, old("")
    // does not. Paths built on old("") therefore add their own, as in o + "/fesks/slider".
    QString bundle(const QString &rel) const { return env.root() + "/bundle/" + rel; }
    QString current(const QString &rel = {}) const { return env.supportFolder() + "/" + rel; }
    QString old(const QString &rel) const { return env.root() + "/Zunds 6" + (rel.isEmpty() ? "" : "/" + rel); }

    // Returns the success flag that finished carries and puts its text into message. After 20
    // seconds without the signal it returns false and leaves message as it was. The hooks add to
    // steps in the order they are called, so the list shows both which ran and when.
    bool runMigration(QString *message, QStringList *steps)
    {
        PreviousVersionMigration migration(current(), bundle(""), prefs);
        migration.hooks.installCoreCustomFesks = [steps] { *steps << "fesks"; };
        migration.hooks.installMissingGoogleFonts = [steps] { *steps << "google"; };
        migration.hooks.setUpCustomClassLibraryArray = [steps] { *steps << "classes"; };
        migration.hooks.setUpIconLibrary = [steps] { *steps << "icons"; };
        // The length becomes part of the name, so "libraries2" in the expected steps means that a
        // list of two arrived, as many as the old preferences hold.
        migration.hooks.setZundLibraryList = [steps](const QVariantList &list) { *steps << "libraries" + QString::number(list.size()); };
        // Both spies are connected before start(), so no early signal can be missed.
        QSignalSpy finished(&migration, &PreviousVersionMigration::finished);
        QSignalSpy progress(&migration, &PreviousVersionMigration::progress);
        migration.start();
        EXPECT_TRUE(finished.isEmpty()); // never finished from within start()
        test::waitUntil([&finished] { return !finished.isEmpty(); }, 20000);
        progressReports = int(progress.size());
        if (finished.isEmpty())
            return false;
        *message = finished.at(0).at(1).toString();
        return finished.at(0).at(0).toBool();
    }

    // Declared before prefs, so it is set up before the preferences are constructed and torn down
    // after they are gone.
    test::TestEnvironment env;
    Preferences prefs;
    int progressReports = 0;
};

// Runs one full migration over the fixture, then checks area by area: the files left alone, the
// files added, the rewritten records and the preferences.
TEST_F(MigrationTest, OldEntriesAreAddedAndNothingCurrentOrOldIsLost)
{
    // "Zunds 5" lies beside it, so this also shows that the newer of the two is picked.
    ASSERT_EQ(findPreviousVersion(current())->folderName, "Zunds 6");
    const auto oldBefore = checksums(old(""));
    const auto currentBefore = checksums(current());

    QString message;
    QStringList steps;
    ASSERT_TRUE(runMigration(&message, &steps)) << message.toStdString();
    // The whole list is compared, so a step out of order, missing or run twice fails.
    EXPECT_EQ(steps, (QStringList{"google", "classes", "icons", "libraries2", "fesks"}));
    EXPECT_GT(progressReports, 0);

    // Names, contents and link targets all count here, so even an added or removed entry in the
    // old folder would show.
    EXPECT_EQ(checksums(old("")), oldBefore);
    // Only files start-up installed and nobody changed were replaced; the
    // icon lists grew; one shipped section got its libraries.
    QStringList changed = changedFiles(currentBefore, checksums(current()));
    changed.sort();
    // The sections solo and edited must be missing from this list, and so must the four files the
    // user made. Added files can't appear in it and are checked one by one below.
    EXPECT_EQ(changed, (QStringList{"core-zunds/hero/data.znd", "data/custom-classes.dat", "data/fonts.dat",
                                    "data/icon-library.dat", "data/icon-sets.dat", "fesks/installedFesks.plist"}));
    EXPECT_EQ(test::readTestFile(current("data/localfonts.dat")), "my local fonts");
    EXPECT_EQ(test::readTestFile(current("zunds/mine/data.znd")), "my new section");
    EXPECT_EQ(test::readTestFile(current("fonts/Brand.woff2")), "my current font");
    EXPECT_EQ(test::readTestFile(current("templates/shared/data.zundpt")), "current template");

    // Added: what the current folder did not have.
    EXPECT_EQ(test::readTestFile(current("zunds/banner/assets/img.png")), QByteArray(3000, 'p'));
    EXPECT_EQ(test::readTestFile(current("fonts/Extra.woff2")), "extra font");
    EXPECT_EQ(test::readTestFile(current("templates/landing/data.zundpt")), "landing");
    EXPECT_EQ(test::readTestFile(current("site-templates/shop.zex/template.zund")), "shop");
    EXPECT_EQ(test::readTestFile(current("themes/dark.zundstheme")), "theme");
    EXPECT_EQ(test::readTestFile(current("fesks/installedFesks.plist")), "old index");
    // The list was replaced, not merged: Roboto and Lato from the bundle are gone. The hook for
    // Google fonts only records its call here, so nothing puts them back.
    EXPECT_EQ(readArchivedArray(current("data/fonts.dat")), QVariantList{"Old Font"});
    EXPECT_FALSE(QFileInfo::exists(current("data/other.dat")));
    EXPECT_FALSE(QFileInfo::exists(current("fonts/Five.woff2")));
    // Links are neither followed nor copied; nothing of the staging is left.
    EXPECT_FALSE(QFileInfo(current("fonts/link.woff2")).exists() || QFileInfo(current("fonts/link.woff2")).isSymLink());
    // isSymLink() is also true for a link whose target is gone, where exists() would say false and
    // hide a copied link.
    EXPECT_FALSE(QFileInfo(current("zunds/loop")).isSymLink());
    // The staging name starts with a dot, so without QDir::Hidden this list would be empty
    // whatever lay there.
    EXPECT_TRUE(QDir(current()).entryList({".zunds-migration-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());

    // The package record points into the current folder, at what exists.
    QFile pac(current("pacs/bundle.data"));
    ASSERT_TRUE(pac.open(QIODevice::ReadOnly));
    QString error;
    // Allows the three kinds of value the fixture's record is made of.
    archive::ClassPolicy policy;
    policy.dictionaries = policy.arrays = policy.strings = true;
    const auto record = archive::decodeKeyedArchive(pac.readAll(), policy, &error);
    ASSERT_TRUE(record) << error.toStdString();
    const QVariantList items = record->toVariant().toMap().value("items").toList();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).toMap().value("path").toString(), current("fesks/slider"));
    EXPECT_EQ(record->toVariant().toMap().value("name").toString(), "Bundle");

    // Icons whose files came along, and the user's sets.
    QStringList iconNames;
    // value_or() returns the list itself, which lives as long as the loop. An unreadable file
    // gives an empty list and then fails the check for mine.svg.
    for (const QVariant &icon : readArchivedArray(current("data/icon-library.dat")).value_or(QVariantList()))
        iconNames << icon.toMap().value("icon-name").toString();
    EXPECT_TRUE(iconNames.contains("mine.svg"));
    EXPECT_FALSE(iconNames.contains("nofile.svg"));
    EXPECT_EQ(iconNames.count("core.svg"), 1); // the shipped one, not the old copy
    const QVariantList sets = readArchivedArray(current("data/icon-sets.dat")).value_or(QVariantList());
    ASSERT_FALSE(sets.isEmpty());
    // The user's set comes after the shipped ones. constLast() needs a list with entries, hence
    // the assertion before it.
    EXPECT_EQ(sets.constLast().toMap().value("id").toString(), "s1");

    // Core sections: two libraries carry over; one library or an edited file do not.
    EXPECT_EQ(readCustomZundData(current("core-zunds/hero/data.znd"))->value("library").toList(),
              (QVariantList{"Mine", "Work"}));
    // The old file had no name, so finding it here shows that only the library was merged in and
    // the current file was not replaced.
    EXPECT_EQ(readCustomZundData(current("core-zunds/hero/data.znd"))->value("name").toString(), "Hero");
    EXPECT_TRUE(readCustomZundData(current("core-zunds/solo/data.znd"))->value("library").toList().isEmpty());

    // Preferences.
    EXPECT_TRUE(prefs.boolValue("useMCPServer"));
    EXPECT_FALSE(prefs.stringValue("appCodeEditor").contains("Zunds6"));
    // The old value was the text "2". Checking the kind shows that it was stored anew as a number,
    // whatever integerValue() may accept.
    EXPECT_EQ(prefs.kind("windowDimming"), PrefKind::Number);
    EXPECT_EQ(prefs.integerValue("windowDimming"), 2);
    EXPECT_EQ(prefs.integerValue("maxBackups"), 9);
    // Favourites keep the old path and gain the matching current one after it. In
    // installedProducts, checked next, the path is replaced instead.
    EXPECT_EQ(prefs.arrayValue("zundBarFavourites"),
              (QVariantList{old("zunds/banner"), current("zunds/banner")}));
    EXPECT_EQ(prefs.arrayValue("installedProducts").at(0).toMap().value("path").toString(), current("fesks/slider"));
    // The old preferences have no such key, and its absence must not turn into an empty list.
    EXPECT_FALSE(prefs.contains("feskBarFavourites"));
    // The old preferences are only read.
    EXPECT_EQ(Preferences(previousVersionPreferencesFile("6")).stringValue("appCodeEditor"), "com.pelmora.Zunds6");
}

TEST_F(MigrationTest, WithoutAnEarlierVersionOnlyTheCoreComponentsAreInstalled)
{
    // Both folders have to go: with only "Zunds 6" removed, "Zunds 5" would be the newest earlier
    // version.
    QDir(old("")).removeRecursively();
    QDir(env.root() + "/Zunds 5").removeRecursively();
    const auto before = checksums(current());
    QString message;
    QStringList steps;
    ASSERT_TRUE(runMigration(&message, &steps));
    // Having nothing to migrate counts as success, and the core components are still installed.
    // The hook only records its call, so the folder must stay as it was.
    EXPECT_EQ(steps, QStringList{"fesks"});
    EXPECT_EQ(checksums(current()), before);
}

// Calls the merge steps one at a time, so that the disk can change between them.
TEST_F(MigrationTest, ACopyFailingMidwayLeavesTheCurrentFolderAsItWas)
{
    const auto before = checksums(current());
    // The plan is made while all the old files are there, so it still lists the theme that is
    // removed next.
    const MergePlan plan = planSupportMerge(old(""), current(), previousVersionMergeItems(bundle("")));
    ASSERT_GE(plan.additions.size(), 4);
    // The old folder changes under the copy: one of its files goes away.
    ASSERT_TRUE(QFile::remove(old("themes/dark.zundstheme")));
    QString error;
    // Failure is a null result with a text in error. The staging has to clean up after itself as
    // well, since the checksums below include hidden entries.
    EXPECT_EQ(stageSupportMerge(plan, {}, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(checksums(current()), before);

    // Everything copied, then something appears at a place the plan meant to
    // fill: what this run put in place is taken out again, the newcomer stays.
    writeFile(old("themes/dark.zundstheme"), "theme");
    auto staged = stageSupportMerge(plan, {}, &error);
    ASSERT_NE(staged, nullptr) << error.toStdString();
    writeFile(current("themes/dark.zundstheme"), "made meanwhile");
    QStringList added, replaced;
    // One taken place fails the whole commit. The empty list confirms that no addition is reported
    // as kept.
    EXPECT_FALSE(commitStagedMerge(*staged, &added, &replaced, &error));
    EXPECT_TRUE(added.isEmpty());
    // Released before the folder is read again, because staged files still lying there would count
    // as a difference.
    staged.reset();
    auto after = checksums(current());
    // take() also removes the newcomer from the map, so the rest can be compared with before in
    // one go.
    EXPECT_EQ(after.take("themes/dark.zundstheme"),
              QCryptographicHash::hash("made meanwhile", QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(after, before);
}

TEST_F(MigrationTest, PreferencesFollowTheirRules)
{
    QTemporaryDir dir;
    // This local hides the fixture's old() helper for the rest of the test.
    Preferences old(dir.filePath("old.conf"));
    Preferences now(dir.filePath("now.conf"));
    // This value must give way: feskBarFavourites takes over the old list, while zundBarFavourites
    // below keeps the old paths and adds to them.
    now.setArray("feskBarFavourites", {"x"});
    old.setText("appCodeEditor", "com.microsoft.VSCode");
    old.setArray("feskBarFavourites", {"a", "b"});
    old.setArray("zundBarFavourites", {"/h/Zunds 6/zunds/a", "/elsewhere/b"});
    const PreferenceMigration result = migratePreferences(old, now, "Zunds 6", "Zunds 7");
    // The old preferences hold no zundLibraries here, so there was nothing to copy.
    EXPECT_FALSE(result.zundLibrariesCopied);
    EXPECT_EQ(now.stringValue("appCodeEditor"), "com.microsoft.VSCode");
    EXPECT_EQ(now.arrayValue("feskBarFavourites"), (QVariantList{"a", "b"}));
    // The old list is followed by the same list with the folder name swapped, so "/h/Zunds
    // 6/zunds/a" gains "/h/Zunds 7/zunds/a". A path without that name comes out unchanged and
    // stands there twice.
    EXPECT_EQ(now.arrayValue("zundBarFavourites"),
              (QVariantList{"/h/Zunds 6/zunds/a", "/elsewhere/b", "/h/Zunds 7/zunds/a", "/elsewhere/b"}));
    EXPECT_FALSE(now.contains("useMCPServer")); // nothing stored for keys the old version lacks
}

} // namespace
} // namespace zunds
