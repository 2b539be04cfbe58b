// Importing folders of web-font files as local web fonts (names through fontconfig).
#include "fontfilefixtures.h"

#include "fonts/fontstore.h"
#include "fonts/localfontimport.h"
#include "fonts/localfontnames.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

// Checks importing a folder of font files into a FontStore, with temporary folders for both the
// source and the store. The fixtures copy or convert a real font under a chosen file name, so the
// names expected afterwards, DejaVuSans and DejaVu Sans, can only come from inside the file.
// importLocalFontFolder reports in its result what was added, what was already installed, or that
// there was no candidate, and the tests compare this with the files on disk.
TEST(LocalFontImport, NamesComeFromTheFontFileWoff2Included)
{
    QTemporaryDir dir;
    ASSERT_TRUE(copyTestFont(dir.path(), "Sample.ttf"));
    ASSERT_TRUE(makeWoff2(dir.path(), "Sample"));
    for (const char *file : {"Sample.ttf", "Sample.woff2"}) {
        const auto names = readLocalFontNames(dir.filePath(file));
        ASSERT_TRUE(names.has_value()) << file;
        EXPECT_EQ(names->postScriptName, "DejaVuSans");
        EXPECT_EQ(names->fullName, "DejaVu Sans");
    }
    // Unreadable content and a path that does not exist both give an empty optional, so the result
    // alone does not tell them apart.
    ASSERT_TRUE(writeFile(dir.filePath("broken.ttf"), "not a font"));
    EXPECT_FALSE(readLocalFontNames(dir.filePath("broken.ttf")).has_value());
    EXPECT_FALSE(readLocalFontNames(dir.filePath("absent.ttf")).has_value());
}

TEST(LocalFontImport, OneFamilyClaimsItsFilesInTypeOrder)
{
    QTemporaryDir support, source;
    FontStore store(support.path());
    ASSERT_TRUE(copyTestFont(source.path(), "Sample.ttf"));
    ASSERT_TRUE(makeWoff2(source.path(), "Sample"));
    ASSERT_TRUE(writeFile(source.filePath("Sample.eot"), "eot"));
    // A file of another type may lie in the folder; it must not show up in fileArray below.
    ASSERT_TRUE(writeFile(source.filePath("notes.txt"), "x"));

    const LocalFontImport result = importLocalFontFolder(source.path(), store, true);
    ASSERT_EQ(result.added.size(), 1);
    const QVariantMap record = result.added.first();
    EXPECT_EQ(record.value("familyName").toString(), "DejaVuSans");
    EXPECT_EQ(record.value("name").toString(), "DejaVu Sans");
    // The order goes by file type, not by creation: the files were made as ttf, woff2, eot and are
    // listed as woff2, eot, ttf.
    EXPECT_EQ(record.value("fileArray").toStringList(), QStringList({"Sample.woff2", "Sample.eot", "Sample.ttf"}));
    for (const char *file : {"Sample.woff2", "Sample.eot", "Sample.ttf"})
        EXPECT_TRUE(QFile::exists(store.localFontsFolder() + "DejaVuSans/" + file)) << file;
    EXPECT_EQ(store.readLocalFonts().size(), 1);

    // The same family again is refused by name, and nothing changes.
    const LocalFontImport again = importLocalFontFolder(source.path(), store, true);
    EXPECT_TRUE(again.added.isEmpty());
    EXPECT_EQ(again.alreadyInstalled, QStringList({"DejaVuSans"}));
}

TEST(LocalFontImport, FoldersWithoutNamedFontsOrTooDeepAreNotImported)
{
    QTemporaryDir support, onlyOld, nested;
    FontStore store(support.path());
    ASSERT_TRUE(writeFile(onlyOld.filePath("F.eot"), "eot"));
    ASSERT_TRUE(writeFile(onlyOld.filePath("F.svg"), "<svg/>"));
    EXPECT_TRUE(importLocalFontFolder(onlyOld.path(), store, true).noCandidate);

    // Two levels below the chosen folder is too deep to be found. The second import succeeds only
    // because a font now also lies one level down, in "a".
    ASSERT_TRUE(copyTestFont(nested.filePath("a/b"), "Deep.ttf"));
    EXPECT_TRUE(importLocalFontFolder(nested.path(), store, true).noCandidate);
    ASSERT_TRUE(copyTestFont(nested.filePath("a"), "One,Level{Down}.ttf"));
    const LocalFontImport result = importLocalFontFolder(nested.path(), store, true);
    ASSERT_EQ(result.added.size(), 1);
    // The comma and the braces are dropped from the stored file name, and Deep.ttf stays out even
    // though its neighbour is imported.
    EXPECT_EQ(result.added.first().value("fileArray").toStringList(), QStringList({"OneLevelDown.ttf"}));
    EXPECT_TRUE(QFile::exists(store.localFontsFolder() + "DejaVuSans/OneLevelDown.ttf"));
}

TEST(LocalFontImport, AFontNamedLikeAPathStaysInsideTheFontsFolder)
{
    QTemporaryDir support, source;
    FontStore store(support.path());
    QFile font(debianTestFont());
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    QByteArray bytes = font.readAll();
    // The PostScript name in both name records becomes "../evilxyz".
    auto utf16be = [](const char *text) {
        QByteArray out;
        // Puts a zero byte before each character, so "D" becomes 00 44. This is UTF-16BE for ASCII
        // text only.
        for (const char *p = text; *p; ++p)
            out.append('\0').append(*p);
        return out;
    };
    // Both names are ten characters long, so the lengths and offsets inside the font file stay
    // valid after the replacement.
    bytes.replace("DejaVuSans", "../evilxyz");
    bytes.replace(utf16be("DejaVuSans"), utf16be("../evilxyz"));
    ASSERT_TRUE(writeFile(source.filePath("Evil.ttf"), bytes));
    const LocalFontImport result = importLocalFontFolder(source.path(), store, true);
    // An import that adds nothing also passes; the rule is that whatever is added lies under the
    // fonts folder.
    for (const QVariantMap &record : result.added) {
        const QString family = record.value("familyName").toString();
        EXPECT_FALSE(family.contains('/'));
        EXPECT_TRUE(QFileInfo(store.localFontsFolder() + family).canonicalFilePath().startsWith(
            QFileInfo(store.localFontsFolder()).canonicalFilePath()));
    }
    EXPECT_FALSE(QFileInfo::exists(support.filePath("evilxyz")));
    EXPECT_FALSE(QFileInfo::exists(support.filePath("data/evilxyz")));
}
