// Section packages: packing a folder, and unpacking outside packages that
// try to write outside their folder, hold links, too much or the wrong files.
#include "sectiontestsupport.h"

#include "canvas/notificationbus.h"
#include "sections/sectiondocument.h"
#include "components/packages/packagewriter.h"
#include "sections/sectionpackage.h"
#include "support/scriptedprompter.h"
#include "support/testzip.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zunds;
using namespace zunds::test;

namespace {

using Entry = TestZipEntry;

// Builds small zip packages by hand and runs them through the section package checks, then through
// the library install and the packer. The helper here produces valid section bytes, which the
// tests place in a package as data.znd, alone or beside entries that should be dropped or refused.
// Unpacking writes into a target folder the test supplies and answers with a path, or with an
// empty string and an error text. Joining the library is a separate second step through
// SectionDocument, so a refused package never gets that far.
QByteArray sectionBytes(const QString &name)
{
    // The folder is deleted when the function returns, so the section has to be handed on as bytes
    // and not as a path.
    QTemporaryDir dir;
    const QString path = writeSection(dir.path(), QStringLiteral("s"), record(name, QStringLiteral("hero")));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

struct PackageFixture : ::testing::Test
{
    QTemporaryDir dir;
    // The document's host hands out a pointer to this member. It is declared before the document,
    // so it is destroyed after it.
    ScriptedPrompter prompter;
    std::unique_ptr<SectionDocument> sections;
    QString support() const { return dir.filePath(QStringLiteral("support")); }
    // The document is given the support folder alone; the install is expected to place sections in
    // "zunds" below it.
    QString user() const { return support() + QStringLiteral("/zunds"); }

    void SetUp() override
    {
        SectionDocument::Host host;
        host.executeJS = [](const QString &) {};
        host.prompter = [this] { return &prompter; };
        host.supportFolder = support();
        sections = std::make_unique<SectionDocument>(std::move(host));
    }
    QStringList libraryEntries() const
    {
        // Hidden entries are included so that a leftover working folder with a dot name would show
        // up in the comparison.
        return QDir(user()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

} // namespace

TEST_F(PackageFixture, AGoodPackageUnpacksAndJoinsTheLibrary)
{
    // Two entries belong in a section and two do not: a script among the assets and a text file at
    // the top.
    const QString zex = writeTestZip(dir.filePath(QStringLiteral("Hero.zex")),
                                 {{QStringLiteral("data.znd"), sectionBytes(QStringLiteral("Hero"))},
                                  {QStringLiteral("assets/photo.png"), QByteArray("png")},
                                  {QStringLiteral("assets/run.sh"), QByteArray("#!/bin/sh")},
                                  {QStringLiteral("notes.txt"), QByteArray("x")}});
    // Unpacked through the package checks, then taken into the library.
    QTemporaryDir work;
    QString error;
    const QString unpacked = unpackSectionPackage(zex, work.path(), &error);
    ASSERT_FALSE(unpacked.isEmpty()) << error.toStdString();
    const QString installed = sections->installUnpackedSection(unpacked, &error);
    ASSERT_EQ(installed, user() + QStringLiteral("/Hero"));
    // Files of an unwanted type are left out and the rest is still accepted; they do not make the
    // whole package fail. Here notes.txt is gone, and below it is run.sh.
    EXPECT_EQ(QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("assets"), QStringLiteral("data.znd")}));
    EXPECT_EQ(QDir(installed + QStringLiteral("/assets")).entryList(QDir::Files), QStringList{QStringLiteral("photo.png")});
    EXPECT_EQ(libraryEntries(), QStringList{QStringLiteral("Hero")});
}

TEST_F(PackageFixture, HostilePackagesChangeNothing)
{
    const QByteArray data = sectionBytes(QStringLiteral("Bad"));
    struct Case
    {
        const char *label;
        QList<Entry> entries;
        PackageLimits limits;
    };
    // Tight limits keep the test archives tiny: four entries exceed the maximum of 3, and a
    // 4096-byte asset exceeds the 1024 allowed per entry.
    PackageLimits small;
    small.maxEntries = 3;
    small.maxEntrySize = 1024;
    // Apart from the last two cases, each package includes a valid data.znd, so the refusal comes
    // from the one bad entry or the limit. Empty braces for the limits mean the defaults. The last
    // two cover a package with no data.znd and one whose data.znd starts like a property list but
    // cannot be read.
    const QList<Case> cases = {
        {"escaping entry", {{QStringLiteral("data.znd"), data}, {QStringLiteral("../../evil.png"), "x"}}, {}},
        {"absolute entry", {{QStringLiteral("data.znd"), data}, {QStringLiteral("/tmp/evil.png"), "x"}}, {}},
        {"link entry", {{QStringLiteral("data.znd"), data}, {QStringLiteral("assets/a.png"), "/etc/passwd", true}}, {}},
        {"too many entries",
         {{QStringLiteral("data.znd"), data}, {QStringLiteral("assets/1.png"), "1"}, {QStringLiteral("assets/2.png"), "2"},
          {QStringLiteral("assets/3.png"), "3"}},
         small},
        {"oversize file", {{QStringLiteral("data.znd"), data}, {QStringLiteral("assets/big.png"), QByteArray(4096, 'x')}}, small},
        {"no section", {{QStringLiteral("assets/a.png"), "x"}}, {}},
        {"damaged section", {{QStringLiteral("data.znd"), QByteArray("bplist00garbage")}}, {}},
    };
    for (const Case &c : cases) {
        const QString zex = writeTestZip(dir.filePath(QStringLiteral("bad.zex")), c.entries);
        // A new target for each case, so files from one package cannot influence the next.
        QTemporaryDir target;
        QString error;
        // An empty path is the refusal, and it must come with an error text. The label in the
        // message tells which case failed.
        EXPECT_TRUE(unpackSectionPackage(zex, target.path(), &error, c.limits).isEmpty()) << c.label;
        EXPECT_FALSE(error.isEmpty()) << c.label;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("evil.png")))) << c.label;
        EXPECT_TRUE(libraryEntries().isEmpty()) << c.label;
    }
}

TEST_F(PackageFixture, EntryModesWithoutAFileTypeAreFilesAndSpecialFilesAreRefused)
{
    // Many zip writers (Python's zipfile.writestr among them) store the
    // permission bits alone.
    const struct
    {
        const char *label;
        quint32 mode;
        bool accepted;
    } modes[] = {
        {"permissions only", 0600, true},        {"regular file", S_IFREG | 0644, true},
        {"symbolic link", S_IFLNK | 0777, false}, {"named pipe", S_IFIFO | 0644, false},
        {"device", S_IFCHR | 0644, false},        {"socket", S_IFSOCK | 0644, false},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(m.label);
        // The check on the bare mode is tested first, then the same mode inside a real package, so
        // a failure shows whether the rule or its use is wrong.
        EXPECT_EQ(isPackageLinkOrSpecialFile(m.mode), !m.accepted);
        // Both entries get the mode, and the link flag stays false, so the mode alone decides the
        // outcome.
        const QString zex = writeTestZip(dir.filePath(QStringLiteral("modes.zex")),
                                         {{QStringLiteral("data.znd"), sectionBytes(QStringLiteral("Modes")), false, m.mode},
                                          {QStringLiteral("assets/a.png"), QByteArray("png"), false, m.mode}});
        QTemporaryDir target;
        QString error;
        const QString unpacked = unpackSectionPackage(zex, target.path(), &error);
        EXPECT_EQ(!unpacked.isEmpty(), m.accepted) << error.toStdString();
        if (m.accepted)
            EXPECT_TRUE(QFile::exists(unpacked + QStringLiteral("/assets/a.png")));
        else
            EXPECT_TRUE(error.contains(QStringLiteral("link or special file"))) << error.toStdString();
        // Templates and components read through the same checker.
        EXPECT_EQ(listPackageEntries(zex, &error).has_value(), m.accepted);
    }
}

TEST_F(PackageFixture, CompilingAFolderPacksItsContentsUnderAFreeName)
{
    const QString folder = dir.filePath(QStringLiteral("Hero"));
    // The helper creates the section in a "Hero" folder below dir, which is the folder being
    // packed.
    writeSection(dir.path(), QStringLiteral("Hero"), record(QStringLiteral("Hero"), QStringLiteral("hero")));
    QDir().mkpath(folder + QStringLiteral("/assets"));
    QFile asset(folder + QStringLiteral("/assets/a.png"));
    asset.open(QIODevice::WriteOnly);
    asset.write("png");
    // Closed explicitly because the file is packed later in the same scope; unflushed bytes would
    // be missing from the package.
    asset.close();
    QString error;
    // The target is a path without a suffix, and the packer adds ".zex". It does not create a
    // missing parent folder but answers with an empty path.
    const QString first = compileExtension(QStringLiteral("zex"), folder, dir.filePath(QStringLiteral("out/Hero")), &error);
    EXPECT_TRUE(first.isEmpty()) << "the target folder does not exist";
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    const QString made = compileExtension(QStringLiteral("zex"), folder, dir.filePath(QStringLiteral("out/Hero")), &error);
    ASSERT_EQ(made, dir.filePath(QStringLiteral("out/Hero.zex")));
    // An existing package is not overwritten: with Hero.zex in place, the next one becomes
    // Hero-1.zex.
    EXPECT_EQ(compileExtension(QStringLiteral("zex"), folder, dir.filePath(QStringLiteral("out/Hero")), &error),
              dir.filePath(QStringLiteral("out/Hero-1.zex")));
    // The package reads back as the same section.
    QTemporaryDir back;
    const QString unpacked = unpackSectionPackage(made, back.path(), &error);
    ASSERT_FALSE(unpacked.isEmpty()) << error.toStdString();
    // Finding data.znd directly in the unpacked folder shows that the folder's contents were
    // packed, without a "Hero" level above them.
    EXPECT_EQ(storedText(*readSectionFile(unpacked + QStringLiteral("/data.znd")), QStringLiteral("name")),
              QStringLiteral("Hero"));
    EXPECT_TRUE(QFile::exists(unpacked + QStringLiteral("/assets/a.png")));
}
