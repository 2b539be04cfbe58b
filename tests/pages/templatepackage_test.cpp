// Page and site template packages opened from outside: what installs, and
// packages that try to write outside their folder, hold links, too much or
// undecodable data.
#include "model/archive/keyedarchive.h"
#include "pages/templatepackage.h"
#include "sections/sectionfile.h"
#include "support/testzip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

using TemplateZipEntry = TestZipEntry;

// The files that mark a package as a template are keyed archives, so one dictionary with a single
// string is enough to build a readable one. The bytes can also be cut short to make an archive
// that no longer decodes.
QByteArray archivedDictionary(const QString &key, const QString &value)
{
    archive::Value d = archive::Value::dictionary();
    d.insert(key, archive::Value::string(value));
    return archive::encodeKeyedArchive(d);
}

QByteArray templateDataBytes() { return archivedDictionary(QStringLiteral("name"), QStringLiteral("Landing")); }
QByteArray projectBytes() { return archivedDictionary(QStringLiteral("frameworkVersion"), QStringLiteral("bootstrap5")); }

struct TemplatePackageFixture : ::testing::Test
{
    // The temporary folder holds the zips themselves and, below "support", whatever an install
    // writes. Nothing here creates "support", so the folders in it exist only once an install has
    // made them.
    QTemporaryDir dir;
    QString support() const { return dir.filePath(QStringLiteral("support")); }
    QStringList entriesOf(const QString &folder) const
    {
        // A folder that does not exist gives an empty list, the same as an empty one, so a refused
        // install passes whether or not its parent folder was made. Hidden entries are listed too,
        // so a leftover whose name starts with a dot would show.
        return QDir(support() + QLatin1Char('/') + folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

} // namespace

TEST_F(TemplatePackageFixture, PageAndSiteTemplatesInstallOnlyTheirOwnFiles)
{
    // Five entries go in and three are expected to come out: assets/deep/x.png lies one folder too
    // low and run.sh is outside both assets and attachments. Neither makes the package fail; they
    // are left out.
    const QString page = writeTestZip(dir.filePath(QStringLiteral("Landing.zex")),
                                          {{QStringLiteral("data.zundpt"), templateDataBytes()},
                                           {QStringLiteral("assets/photo.png"), "png"},
                                           {QStringLiteral("attachments/site.css"), "body{}"},
                                           {QStringLiteral("assets/deep/x.png"), "x"},
                                           {QStringLiteral("run.sh"), "#!/bin/sh"}});
    QString error;
    const std::optional<TemplatePackageInfo> info = inspectTemplatePackage(page, &error);
    ASSERT_TRUE(info) << error.toStdString();
    EXPECT_EQ(info->kind, QStringLiteral("page"));
    EXPECT_EQ(info->name, QStringLiteral("Landing"));
    EXPECT_EQ(info->files, (QStringList{QStringLiteral("data.zundpt"), QStringLiteral("assets/photo.png"),
                                        QStringLiteral("attachments/site.css")}));

    const QString installed = installTemplatePackage(page, support(), &error);
    ASSERT_EQ(installed, support() + QStringLiteral("/templates/Landing")) << error.toStdString();
    // The listing comes sorted by name, so the expected order is alphabetical and says nothing
    // about the order of writing. run.sh would show here if it had been copied.
    EXPECT_EQ(QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("assets"), QStringLiteral("attachments"), QStringLiteral("data.zundpt")}));
    EXPECT_EQ(QDir(installed + QStringLiteral("/assets")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("photo.png")});
    // The same package again lands beside the first, never inside it.
    EXPECT_EQ(installTemplatePackage(page, support(), &error), support() + QStringLiteral("/templates/Landing-1"));
    EXPECT_EQ(entriesOf(QStringLiteral("templates")), (QStringList{QStringLiteral("Landing"), QStringLiteral("Landing-1")}));

    // A site template keeps its project file and its whole preview.
    const QString site = writeTestZip(dir.filePath(QStringLiteral("Shop.zex")),
                                          {{QStringLiteral("template.zund"), projectBytes()},
                                           {QStringLiteral("preview/index.html"), "<h1>Shop</h1>"},
                                           {QStringLiteral("preview/css/site.css"), "h1{}"},
                                           {QStringLiteral("data.zundpt"), templateDataBytes()}});
    // This package holds both template.zund and data.zundpt. The project file decides: it lands
    // under site-templates, and data.zundpt is left behind.
    const QString siteFolder = installTemplatePackage(site, support(), &error);
    ASSERT_EQ(siteFolder, support() + QStringLiteral("/site-templates/Shop")) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(siteFolder + QStringLiteral("/preview/css/site.css")));
    EXPECT_FALSE(QFileInfo::exists(siteFolder + QStringLiteral("/data.zundpt")));

    // A package without a template marker is left to the other installers.
    const QString section = writeTestZip(dir.filePath(QStringLiteral("Hero.zex")),
                                             {{QStringLiteral("data.znd"), templateDataBytes()}});
    // Not being a template is no error for the inspection, which returns a value with an empty
    // kind. The install of the same file returns an empty path.
    const std::optional<TemplatePackageInfo> other = inspectTemplatePackage(section, &error);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->kind.isEmpty());
    EXPECT_TRUE(installTemplatePackage(section, support(), &error).isEmpty());
}

TEST_F(TemplatePackageFixture, HostilePackagesAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char *label;
        QList<TemplateZipEntry> entries;
        PackageLimits limits = templatePackageLimits();
        bool inspectable = false; // refused only when installed
    };
    PackageLimits small = templatePackageLimits();
    // The two limits are tried apart. "too many entries" has four small entries against three
    // allowed, and "oversize asset" has two entries, one of 4096 bytes against 1024 allowed.
    small.maxEntries = 3;
    small.maxEntrySize = 1024;
    const QByteArray data = templateDataBytes();
    const QList<Case> cases = {
        {"escaping attachment", {{"data.zundpt", data}, {"attachments/../../../evil.css", "x"}}},
        {"escaping preview", {{"template.zund", projectBytes()}, {"preview/../../evil.html", "x"}}},
        {"absolute entry", {{"data.zundpt", data}, {"/tmp/evil.png", "x"}}},
        {"backslash entry", {{"data.zundpt", data}, {"assets\\..\\..\\evil.png", "x"}}},
        {"linked asset", {{"data.zundpt", data}, {"assets/a.png", "/etc/passwd", true}}},
        {"linked data file", {{"data.zundpt", "/etc/passwd", true}}},
        {"too many entries", {{"data.zundpt", data}, {"assets/1.png", "1"}, {"assets/2.png", "2"}, {"assets/3.png", "3"}}, small},
        {"oversize asset", {{"data.zundpt", data}, {"assets/big.png", QByteArray(4096, 'x')}}, small},
        {"truncated data.zundpt", {{"data.zundpt", data.left(data.size() / 2)}}, templatePackageLimits(), true},
        {"undecodable template.zund", {{"template.zund", "bplist00garbage"}, {"preview/index.html", "x"}},
         templatePackageLimits(), true},
        {"not a zip", {}},
    };
    for (const Case &c : cases) {
        QString zex = dir.filePath(QStringLiteral("Bad.zex"));
        // An empty entry list stands for a file that is no archive. It begins with the signature
        // of a zip entry, so a look at the first four bytes would not be enough to turn it down.
        // The space after \x04 ends the hex escape.
        if (c.entries.isEmpty()) {
            QFile file(zex);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("PK\x03\x04 not really");
        } else {
            zex = writeTestZip(zex, c.entries);
        }
        QString error;
        // Most cases fail already here. The two with undecodable data pass the inspection and are
        // refused by the install, which is what the inspectable flag records.
        EXPECT_EQ(inspectTemplatePackage(zex, &error, c.limits).has_value(), c.inspectable) << c.label;
        // Cleared so that the message checked below comes from the install and not from the
        // inspection before it.
        error.clear();
        EXPECT_TRUE(installTemplatePackage(zex, support(), &error, c.limits).isEmpty()) << c.label;
        EXPECT_FALSE(error.isEmpty()) << c.label;
        EXPECT_TRUE(entriesOf(QStringLiteral("templates")).isEmpty()) << c.label;
        EXPECT_TRUE(entriesOf(QStringLiteral("site-templates")).isEmpty()) << c.label;
        // These are the places where an escaping entry could land. From a folder in
        // support/templates, attachments/../../../evil.css climbs to support/evil.css; an entry
        // that climbs less stays in templates or site-templates, which the two listings above
        // cover.
        for (const char *evil : {"evil.css", "evil.html", "evil.png", "support/evil.css"})
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(evil)))) << c.label;
    }
}
