// The keyed archives the build makes for the resource folder (font list, core
// icon library and icon sets), read back with the readers start-up uses.
#include "app/delegate/archivedlists.h"
#include "platform/soundplayer.h"
#include "platform/supportpaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace zunds {
namespace {

// Reads the archive once and uses the list twice: to check its order and contents, and as the
// reference the font update must reproduce.
TEST(ShippedData, FontListIsSortedUniqueAndHoldsTheNewFonts)
{
    const auto list = readArchivedArray(resourceRootPath() + QStringLiteral("/fonts.dat"));
    ASSERT_TRUE(list.has_value()) << "fonts.dat missing or unreadable in " << qPrintable(resourceRootPath());
    ASSERT_FALSE(list->isEmpty());
    QStringList fonts;
    for (const QVariant &v : *list) {
        // Checked before toString(), which would turn a number into text without complaint and
        // hide a wrongly typed entry.
        ASSERT_EQ(v.typeId(), QMetaType::QString);
        fonts << v.toString();
    }
    // Strictly below zero rules out duplicates as well as wrong order: "Lato" followed by "lato"
    // compares as 0 and fails.
    for (int i = 1; i < fonts.size(); ++i)
        EXPECT_LT(fonts[i - 1].compare(fonts[i], Qt::CaseInsensitive), 0) << qPrintable(fonts[i]);
    // A fresh support folder gets this list as it is.
    for (const QString &font : newGoogleFonts())
        EXPECT_TRUE(fonts.contains(font)) << qPrintable(font);

    // The start-up font update reads and rewrites the shipped form unchanged.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("fonts.dat"));
    ASSERT_TRUE(QFile::copy(resourceRootPath() + QStringLiteral("/fonts.dat"), copy));
    // Works on the copy, so the resource folder stays as built. Since list is known to hold a
    // value, the comparison below also fails when the rewritten copy can't be read.
    EXPECT_TRUE(addMissingGoogleFonts(copy));
    EXPECT_EQ(readArchivedArray(copy), list);
}

// Every sound the program names is built as a WAV file the player can read.
TEST(ShippedData, EverySoundTheProgramNamesIsAWavFile)
{
    for (const QString &name : programSoundNames()) {
        QFile file(resourceRootPath() + QStringLiteral("/sounds/") + name + QStringLiteral(".wav"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        // A WAV file begins with "RIFF", four bytes of size and then "WAVE", hence the look at
        // bytes 8 to 11. A file shorter than that fails too.
        const QByteArray head = file.read(12);
        EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") << qPrintable(name);
        EXPECT_GT(file.size(), 1000) << qPrintable(name);
    }
}

TEST(ShippedData, IconLibraryListsEveryCoreIconFile)
{
    const QString icons = resourceRootPath() + QStringLiteral("/icons");
    const auto library = readArchivedArray(icons + QStringLiteral("/icon-library.dat"));
    ASSERT_TRUE(library.has_value());
    const QStringList files =
        QDir(icons + QStringLiteral("/icon-library-core")).entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());

    // ids finds repeats while the loop runs; named gathers the file names for the comparison after
    // it.
    QSet<QString> ids, named;
    for (const QVariant &v : *library) {
        const QVariantMap icon = v.toMap();
        const QString id = icon.value(QStringLiteral("id")).toString();
        EXPECT_FALSE(id.isEmpty());
        EXPECT_FALSE(ids.contains(id)) << "duplicate id " << qPrintable(id);
        ids << id;
        // toBool() also converts numbers and strings, so the stored type is checked apart from the
        // value. A missing key fails here.
        EXPECT_EQ(icon.value(QStringLiteral("core-icon")).typeId(), QMetaType::Bool);
        EXPECT_TRUE(icon.value(QStringLiteral("core-icon")).toBool()) << qPrintable(id);
        EXPECT_FALSE(icon.value(QStringLiteral("multi-color")).toBool()) << qPrintable(id);
        named << icon.value(QStringLiteral("icon-name")).toString();
    }
    // Fails both ways: for a file without an entry and for an entry without a file.
    EXPECT_EQ(named, QSet<QString>(files.begin(), files.end()));
}

TEST(ShippedData, IconSetsAreCoreSetsWithoutTheAllEntry)
{
    const auto sets = readArchivedArray(resourceRootPath() + QStringLiteral("/icons/icon-sets.dat"));
    ASSERT_TRUE(sets.has_value());
    ASSERT_FALSE(sets->isEmpty());
    for (const QVariant &v : *sets) {
        const QVariantMap set = v.toMap();
        EXPECT_FALSE(set.value(QStringLiteral("name")).toString().isEmpty());
        EXPECT_NE(set.value(QStringLiteral("id")).toString(), QStringLiteral("icon-set-all"));
        // A missing id reads as an empty string, which would pass the comparison above.
        EXPECT_FALSE(set.value(QStringLiteral("id")).toString().isEmpty());
        EXPECT_TRUE(set.value(QStringLiteral("core-set")).toBool());
    }
}

} // namespace
} // namespace zunds
