// The one owner of fonts.dat and localfonts.dat.
#include "fonts/fontstore.h"
#include "model/archive/keyedarchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Checks FontStore on real files in a temporary folder: what it reads from missing or damaged
// files, how several stores share one folder, and how local font records and their folders are
// added and removed. The store's own path methods tell writeBytes where to put damaged or sample
// files. Tests read a list back after a change, because the file and not the object is what
// counts.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders first, so a test can name a file in a folder that does not exist
    // yet, such as keep/me.txt.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // In a helper, a failed ASSERT leaves only the helper. The test is marked as failed but
    // carries on after the call.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(FontStore, MissingEmptyOrDamagedFilesReadAsEmptyLists)
{
    QTemporaryDir dir;
    FontStore store(dir.path());
    // Nothing has been written yet, so these two reads cover the missing files; the writes below
    // cover a file of wrong bytes and one of no bytes.
    EXPECT_TRUE(store.readInstalledGoogleFonts().isEmpty());
    EXPECT_TRUE(store.readLocalFonts().isEmpty());
    writeBytes(store.fontsFile(), "not an archive");
    writeBytes(store.localFontsFile(), QByteArray());
    EXPECT_TRUE(store.readInstalledGoogleFonts().isEmpty());
    EXPECT_TRUE(store.readLocalFonts().isEmpty());
    // A list of something other than strings is not a font list.
    writeBytes(store.fontsFile(), archive::encodeKeyedArchive(archive::Value::fromVariant(
                                      QVariantList{QVariantMap{{"a", "b"}}})));
    EXPECT_TRUE(store.readInstalledGoogleFonts().isEmpty());
}

TEST(FontStore, EveryChangeStartsFromTheFileSoNoWriterDropsAnother)
{
    QTemporaryDir dir;
    // Two stores on one folder stand for two parts of the program that are open together. A list
    // remembered by either would go stale as soon as the other writes.
    FontStore managerCopy(dir.path());
    FontStore missingCopy(dir.path());
    ASSERT_TRUE(managerCopy.writeInstalledGoogleFonts({"roboto", "Lato"}));
    EXPECT_EQ(managerCopy.readInstalledGoogleFontsText(), "Lato/,/roboto");

    // Returns only what was really added: Lato is already in the file, written through the other
    // store, so just Inter:700 comes back.
    EXPECT_EQ(missingCopy.addInstalledGoogleFonts({"Inter:700", "Lato"}), QStringList({"Inter:700"}));
    EXPECT_EQ(managerCopy.addInstalledGoogleFonts({"Poppins"}), QStringList({"Poppins"}));
    // Both additions and the first list are there, sorted without regard to case, which is why
    // roboto comes last.
    EXPECT_EQ(missingCopy.readInstalledGoogleFonts(), QStringList({"Inter:700", "Lato", "Poppins", "roboto"}));

    // The document's install appends even a present entry, as templates rely on.
    ASSERT_TRUE(managerCopy.appendInstalledGoogleFont("Lato"));
    EXPECT_EQ(managerCopy.readInstalledGoogleFonts().count("Lato"), 2);
    // Removal takes out every copy of a name, so both Lato entries go at once.
    ASSERT_TRUE(managerCopy.removeInstalledGoogleFonts({"Lato", "Inter:700"}));
    EXPECT_EQ(managerCopy.readInstalledGoogleFonts(), QStringList({"Poppins", "roboto"}));

    ASSERT_TRUE(managerCopy.writeInstalledGoogleFonts({"Playfair Display:800"}));
    EXPECT_TRUE(managerCopy.normalizeInstalledGoogleFonts());
    EXPECT_EQ(managerCopy.readInstalledGoogleFonts(), QStringList({"Playfair+Display:800"}));
    // The return value says whether anything had to be rewritten. The first call turned the blank
    // into "+", which leaves nothing for the second.
    EXPECT_FALSE(managerCopy.normalizeInstalledGoogleFonts());
}

TEST(FontStore, LocalFontsKeepOneRecordPerFamilyAndRemovalStaysInsideFonts)
{
    QTemporaryDir dir;
    FontStore store(dir.path());
    const QVariantMap b{{"familyName", "b-Font"}, {"name", "B"}, {"fileArray", QStringList{"b.ttf"}}};
    const QVariantMap a{{"familyName", "A-Font"}, {"name", "A"}, {"fileArray", QStringList{"a.ttf"}}};
    ASSERT_TRUE(store.addLocalFont(b));
    ASSERT_TRUE(store.addLocalFont(a));
    // The same family a second time is refused, and the count below stays at two.
    EXPECT_FALSE(store.addLocalFont(a));
    const auto records = store.readLocalFonts();
    ASSERT_EQ(records.size(), 2);
    // b-Font was added first, so finding A-Font here shows that the records come back sorted.
    EXPECT_EQ(records[0].value("familyName").toString(), "A-Font");
    EXPECT_EQ(records[0].value("fileArray").toStringList(), QStringList({"a.ttf"}));

    QDir().mkpath(store.localFontsFolder() + "A-Font");
    writeBytes(store.localFontsFolder() + "A-Font/a.ttf", "x");
    // A neighbour of fonts/ that a hostile name would point at.
    writeBytes(dir.filePath("keep/me.txt"), "x");
    // Joined to the fonts folder, this name would lead to the neighbour folder keep. The call
    // still returns true, but the file there has to survive.
    ASSERT_TRUE(store.removeLocalFont("../keep"));
    EXPECT_TRUE(QFile::exists(dir.filePath("keep/me.txt")));
    // For a family that is on record, both the record and its folder of files go.
    ASSERT_TRUE(store.removeLocalFont("A-Font"));
    EXPECT_FALSE(QFile::exists(store.localFontsFolder() + "A-Font"));
    EXPECT_EQ(store.readLocalFonts().size(), 1);
}
