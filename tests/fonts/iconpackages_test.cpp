// Icon import and export: a set exported as a package installs elsewhere as
// the same set; folders and iconjar packages become sets; hostile packages
// are refused or cleaned and write nothing outside the library's folders.
#include "fonts/icons/iconlibrary.h"
#include "fonts/icons/iconpackages.h"
#include "model/archive/keyedarchive.h"
#include "support/testzip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zlib.h>

using namespace zunds;
using namespace zunds::icons;

namespace {

// A minimal drawing that passes the import. Its rect is what later checks look for to see that
// cleaning left the picture in place.
const QByteArray kPackageTestSVG = "<svg viewBox=\"0 0 2 2\"><rect width=\"2\" height=\"2\"/></svg>";

// Creates the parent folders, so deep paths need no preparation. A failed open ends only this
// helper, with the failure recorded, and not the test that called it.
void writePackageTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unreadable file gives an empty array, so a later check for expected text fails instead of the
// test breaking off here.
QByteArray readPackageTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the library's .dat files from lists and a package's icon-set.data from a map.
QByteArray packageTestArchive(const QVariant &root)
{
    return archive::encodeKeyedArchive(archive::Value::fromVariant(root));
}

// Every text value is derived from the id, so a mixed-up record would show: "1" gives "Icon 1",
// "k1" and "1.svg". Only "2" is marked as multi-coloured, which lets a test see that the flag
// travels.
QVariantMap packageTestRecord(const QString &id, const QString &sets, bool core = false)
{
    return {{"id", id},
            {"name", QStringLiteral("Icon ") + id},
            {"keywords", QStringLiteral("k") + id},
            {"icon-name", id + QStringLiteral(".svg")},
            {"set-id", sets},
            {"core-icon", core ? 1 : 0},
            {"multi-color", id == QLatin1String("2") ? "1" : "0"}};
}

// A support folder with the given records, sets and their SVG files.
void seedPackageTestLibrary(const QString &support, const QVariantList &icons, const QVariantList &sets)
{
    // The records must be on disk before an IconLibrary is constructed on the folder, which is the
    // order each test keeps.
    writePackageTestFile(support + "/data/icon-library.dat", packageTestArchive(icons));
    writePackageTestFile(support + "/data/icon-sets.dat", packageTestArchive(sets));
    for (const QVariant &entry : icons) {
        const QVariantMap icon = entry.toMap();
        // The flag chooses the folder, so a built-in icon's file ends up apart from the others.
        const bool core = icon.value("core-icon").toInt() == 1;
        writePackageTestFile(support + (core ? "/icon-library-core/" : "/icon-library/") + icon.value("icon-name").toString(),
                             kPackageTestSVG);
    }
}

using PackageTestEntry = TestZipEntry;

// An empty return value from writeTestZip means that no archive was made; the failure is then
// recorded here rather than showing up as a refused package.
void writePackageTestZip(const QString &path, const QList<PackageTestEntry> &entries)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_FALSE(writeTestZip(path, entries).isEmpty());
}

// Compresses in a single call, which works because the output buffer is sized for the worst case
// beforehand.
QByteArray gzipForPackageTest(const QByteArray &data)
{
    z_stream s{};
    // The 31 is zlib's largest window, 15, plus 16, which asks for a gzip header and trailer
    // instead of the zlib ones.
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY); // gzip header
    // deflateBound gives the largest size the result can have, so one deflate call with Z_FINISH
    // has room to finish; the 32 bytes are spare.
    QByteArray out(int(deflateBound(&s, uLong(data.size())) + 32), '\0');
    // zlib's input pointer isn't const by default, hence the cast; deflate only reads from it.
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    // The buffer was made too large on purpose. total_out is the real length, and it is read
    // before deflateEnd releases the stream.
    out.truncate(int(s.total_out));
    deflateEnd(&s);
    return out;
}

// Hidden and system entries are included, so a stray dot file, pipe or broken link would be listed
// too. Paths are relative to the folder and sorted, so a caller can compare their beginnings.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// googletest builds a new fixture for each test, so each one gets its own empty folder, removed
// when the fixture is destroyed.
class IconPackageTest : public ::testing::Test
{
public:
    QTemporaryDir root;
    // Only joins the names; nothing is created, so it also serves for files that are expected not
    // to exist.
    QString path(const QString &relative) const { return root.filePath(relative); }
};

} // namespace

// The second argument caps the size of the output. The result is an optional, which keeps "failed"
// apart from "inflated to nothing".
TEST(IconPackageGzip, InflatesGzipAndZlibAndRefusesDamageAndBombs)
{
    const QByteArray text = QByteArray("{\"items\":{}}").repeated(50);
    EXPECT_EQ(decompressedDataUsingGzip(gzipForPackageTest(text), 1 << 20).value_or(""), text);
    // qCompress puts four bytes holding the length in front of the zlib stream. mid(4) drops them,
    // since they aren't part of the format.
    EXPECT_EQ(decompressedDataUsingGzip(qCompress(text).mid(4), 1 << 20).value_or(""), text); // zlib stream
    // Empty input is a success with empty output. The fallback "x" would show up here if the call
    // had failed.
    EXPECT_EQ(decompressedDataUsingGzip(QByteArray(), 10).value_or("x"), QByteArray());
    EXPECT_FALSE(decompressedDataUsingGzip("not compressed at all", 1 << 20));
    // A gzip stream ends with an eight-byte checksum and length. Without the last six the end is
    // incomplete, and the data is refused as a whole rather than returned in part.
    EXPECT_FALSE(decompressedDataUsingGzip(gzipForPackageTest(text).chopped(6), 1 << 20)); // cut short
    // Ten megabytes of zeros packed into a few kilobytes: over the cap, nothing.
    const QByteArray bomb = gzipForPackageTest(QByteArray(10 * 1024 * 1024, '\0'));
    // Shows that the packed size gives no warning: below 64 KB here, so only counting the output
    // can stop it.
    ASSERT_LT(bomb.size(), 64 * 1024);
    // The cap is one megabyte against ten inflated, and the answer is no data at all, not the
    // first megabyte.
    EXPECT_FALSE(decompressedDataUsingGzip(bomb, 1024 * 1024));
}

// Carries a set from one library to another through a package file, then compares names, keywords,
// flags, ids and files on the far side.
TEST_F(IconPackageTest, ExportedSetInstallsElsewhereAsTheSameSet)
{
    const QString from = path("from"), to = path("to");
    // Set 1 holds icons 1, 2 and c9. Icon 3 is only in the other set and must stay behind; icon 2
    // is in both, so its second membership must not travel.
    const QVariantList fromIcons{packageTestRecord("1", "icon-set-1"), packageTestRecord("2", "icon-set-2 icon-set-1"),
                                 packageTestRecord("3", "icon-set-2"), packageTestRecord("c9", "icon-set-1", true)};
    seedPackageTestLibrary(from, fromIcons,
                           {QVariantMap{{"id", "icon-set-1"}, {"name", "Line Icons"}, {"core-set", 0}},
                            QVariantMap{{"id", "icon-set-2"}, {"name", "Other"}, {"core-set", 0}}});
    // The other installation has the built-in icon, an icon with id "1" already and a file named 1.svg.
    seedPackageTestLibrary(to, {packageTestRecord("C9", "", true), packageTestRecord("1", "")}, {});
    IconLibrary source(from), target(to);

    // An optional, so it has to be checked before it is dereferenced for writing.
    const auto set = iconSetForExport(source, "icon-set-1");
    ASSERT_TRUE(set);
    QString error;
    // The name is given without an ending and ".zunds-icons" is added. The "out" folder doesn't
    // exist before this call.
    const QString package = writeIconSetPackage(*set, path("out/Line Icons"), &error);
    ASSERT_EQ(package, path("out/Line Icons.zunds-icons")) << error.toStdString();
    // A taken name gets the next free one; the first package stays.
    EXPECT_EQ(writeIconSetPackage(*set, path("out/Line Icons.zunds-icons"), &error), path("out/Line Icons-1.zunds-icons"));

    IconImporter importer(target);
    // addNewIcons takes a list of paths and reports what became of them, with one set id for the
    // single package here.
    const IconImportReport report = importer.addNewIcons({package});
    EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
    EXPECT_EQ(report.packagesInstalled, 1);
    ASSERT_EQ(report.setIDs.size(), 1);
    const QString newSet = report.setIDs.first();
    // The set that was just installed becomes the active one.
    EXPECT_EQ(target.activeSetID, newSet);
    EXPECT_EQ(target.sets().at(target.indexOfSet(newSet)).toMap().value("name").toString(), "Line Icons");

    const QVariantList members = target.membersOf(newSet);
    // Three members, though only two icons are new: the built-in one was already in the target and
    // is joined, not copied.
    ASSERT_EQ(members.size(), 3);
    QStringList names, keywords, colours;
    for (const QVariant &entry : members) {
        const QVariantMap icon = entry.toMap();
        names << icon.value("name").toString();
        keywords << icon.value("keywords").toString();
        colours << icon.value("multi-color").toString();
        // A record alone isn't enough; its file must have arrived and be readable as well.
        EXPECT_TRUE(target.readIconSVG(icon)) << icon.value("name").toString().toStdString();
    }
    // The built-in icon comes first, ahead of the two that the import added. Its name has a
    // capital C, which shows that the target's own record was kept.
    EXPECT_EQ(names, QStringList({"Icon C9", "Icon 1", "Icon 2"}));
    EXPECT_EQ(keywords, QStringList({"kC9", "k1", "k2"}));
    EXPECT_EQ(colours, QStringList({"0", "0", "1"}));
    // The built-in icon joined by its id (case aside); id "1" was taken, "2" was free.
    EXPECT_TRUE(iconBelongsToSet(*target.iconWithID("C9"), newSet));
    // The icon that had id "1" before the import stays out of the set, because the imported one
    // got an id of its own.
    EXPECT_FALSE(iconBelongsToSet(*target.iconWithID("1"), newSet));
    EXPECT_TRUE(iconBelongsToSet(*target.iconWithID("2"), newSet));
    // The target already had a 1.svg, so the imported file is stored as 1-1.svg and the old one
    // isn't overwritten.
    EXPECT_EQ(members.at(1).toMap().value("icon-name").toString(), "1-1.svg");
    // Memberships of the exporting library do not travel.
    EXPECT_EQ(target.iconWithID("2")->value("set-id").toString().trimmed(), newSet);

    // Stored: a fresh read sees the same.
    IconLibrary reread(to);
    // The second library reads the folder afresh, so the import must have stored its records
    // without a separate call.
    EXPECT_EQ(reread.membersOf(newSet).size(), 3);

    // Installing again gives a second set with its own copies.
    const IconImportReport again = IconImporter(target).addNewIcons({package});
    ASSERT_EQ(again.setIDs.size(), 1);
    EXPECT_NE(again.setIDs.first(), newSet);
    EXPECT_EQ(target.membersOf(again.setIDs.first()).size(), 3);
    // Two icons were there at the start and each installation adds two, which makes six. The
    // built-in icon is shared by both sets, so each set still has three members.
    EXPECT_EQ(target.icons().size(), 2 + 2 + 2);
}

// Runs a table of packages against one support folder and checks after each how many sets and
// icons were added, and at the end where files were written.
TEST_F(IconPackageTest, HostilePackagesAreRefusedOrCleaned)
{
    const QString support = path("support");
    seedPackageTestLibrary(support, {}, {});
    // Builds the icon-set.data entry, the record list that the importer reads from a package.
    auto data = [](const QVariantList &records) {
        return packageTestArchive(QVariantMap{{"name", "Evil"}, {"icons", records}});
    };
    // Only the file name varies. The id is always "7" and the icon isn't built in, so a case
    // depends on the entry its name leads to.
    auto record = [](const QString &iconName) {
        return QVariantMap{{"id", "7"}, {"name", "x"}, {"icon-name", iconName}, {"core-icon", 0}};
    };
    // Has scripting in three places: a handler, a script element and a link. The rect next to them
    // must survive.
    const QByteArray scripted = "<svg onload=\"alert(1)\" viewBox=\"0 0 2 2\"><script>alert(2)</script>"
                                "<a href=\"javascript:alert(3)\"><circle r=\"1\"/></a><rect width=\"2\" height=\"2\"/></svg>";
    struct Case
    {
        const char *label;
        QList<PackageTestEntry> entries;
        // An empty brace in the table means the default limits; only two cases lower them.
        IconPackageLimits limits;
        bool setMade;       // the data decoded, so a set exists (possibly empty)
        // Also decides the expected report: an icon added means one package installed and no
        // errors, none means one failure.
        int iconsAdded;
    };
    IconPackageLimits small;
    // The oversize case has an entry of more than 8192 bytes, about twice this total.
    small.maxTotalSize = 4096;
    IconPackageLimits few;
    // That package lists no icons in its data but has three SVG files, so the limit has to count
    // what the archive contains.
    few.maxIcons = 2;
    // An entry is a name and its bytes, then optionally a link flag and a file mode. With the flag
    // set, the bytes are the link's target. A bad path, a link or a pipe stops the whole package
    // before a set is made, while a bad record or picture only loses its icon and leaves an empty
    // set.
    const QList<Case> cases{
        {"entry climbing out", {{"icon-set.data", data({record("evil.svg")})}, {"../evil.svg", kPackageTestSVG}}, {}, false, 0},
        {"absolute entry", {{"icon-set.data", data({record("evil.svg")})}, {"/tmp/evil.svg", kPackageTestSVG}}, {}, false, 0},
        {"link entry", {{"icon-set.data", data({record("evil.svg")})}, {"evil.svg", "/etc/passwd", true}}, {}, false, 0},
        {"oversize", {{"icon-set.data", data({record("big.svg")})}, {"big.svg", QByteArray(8192, ' ') + kPackageTestSVG}}, small, false, 0},
        {"too many entries", {{"icon-set.data", data({})}, {"a.svg", kPackageTestSVG}, {"b.svg", kPackageTestSVG}, {"c.svg", kPackageTestSVG}}, few, false, 0},
        {"no data file", {{"evil.svg", kPackageTestSVG}}, {}, false, 0},
        {"data that is no archive", {{"icon-set.data", "garbage"}}, {}, false, 0},
        {"record naming a path", {{"icon-set.data", data({record("../evil.svg")})}, {"evil.svg", kPackageTestSVG}}, {}, true, 0},
        {"not an SVG", {{"icon-set.data", data({record("x.svg")})}, {"x.svg", "\x89PNG\r\n\x1a\n...."}}, {}, true, 0},
        {"script inside SVG", {{"icon-set.data", data({record("x.svg")})}, {"x.svg", scripted}}, {}, true, 1},
        {"named pipe entry", {{"icon-set.data", data({record("x.svg")})}, {"x.svg", kPackageTestSVG, false, S_IFIFO | 0644}}, {}, false, 0},
        // Permission bits alone, as many zip writers store them, mark plain files.
        {"modes without a file type",
         {{"icon-set.data", data({record("x.svg")}), false, 0600}, {"x.svg", kPackageTestSVG, false, 0600}}, {}, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Opened anew for each case on the same folder, so sets and icons from earlier cases are
        // still there.
        IconLibrary library(support);
        // Because the cases add up, only the differences from these counts are compared.
        const qsizetype iconsBefore = library.icons().size(), setsBefore = library.sets().size();
        // Each label becomes a file name of its own, "no data file" giving
        // "no-data-file.zunds-icons", so no case overwrites another's package.
        const QString package = path(QStringLiteral("in/%1.zunds-icons").arg(QString::fromLatin1(c.label).replace(' ', '-')));
        writePackageTestZip(package, c.entries);
        const IconImportReport report = IconImporter(library, c.limits).addNewIcons({package});
        EXPECT_EQ(library.sets().size() - setsBefore, c.setMade ? 1 : 0);
        EXPECT_EQ(library.icons().size() - iconsBefore, c.iconsAdded);
        EXPECT_EQ(report.errors.isEmpty(), c.iconsAdded > 0) << report.errors.join('\n').toStdString();
        // Making a set isn't enough to count as installed: a record naming a path leaves an empty
        // set behind and is still reported as failed.
        EXPECT_EQ(report.packagesInstalled, c.iconsAdded > 0 ? 1 : 0);
        EXPECT_EQ(report.packagesFailed, c.iconsAdded > 0 ? 0 : 1); // "Install Failed" is shown for these
        if (c.iconsAdded > 0) {
            // New icons go to the end of the list, so the last one is the one this case added.
            const QString stored = QString::fromUtf8(readPackageTestFile(library.iconFilePath(library.icons().last().toMap())));
            // Checked before the unwanted words, since an empty file would pass those without any
            // picture being stored.
            EXPECT_TRUE(stored.contains("<rect")) << stored.toStdString();
            for (const char *bad : {"onload", "script", "javascript"})
                EXPECT_FALSE(stored.contains(bad)) << stored.toStdString();
        }
    }
    // Nothing landed anywhere but the library's own folders.
    for (const QString &file : filesBelow(root.path()))
        EXPECT_TRUE(file.startsWith("in/") || file.startsWith("support/data/") || file.startsWith("support/icon-library/"))
            << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("evil.svg")));
}

// Five paths go through one call, and their order matters: a loose file joins a set made earlier
// in the same call.
TEST_F(IconPackageTest, FoldersAndIconjarPackagesBecomeSets)
{
    const QString support = path("support");
    seedPackageTestLibrary(support, {}, {});
    IconLibrary library(support);

    // A folder: subfolders searched, "SVG" in capitals taken, hidden files and other kinds not.
    writePackageTestFile(path("Arrows/left.svg"), kPackageTestSVG);
    // Two folders deep and with its ending in capitals, so one file tests both the search below
    // the folder and the comparison without regard to case.
    writePackageTestFile(path("Arrows/deep/er/up.SVG"), kPackageTestSVG);
    writePackageTestFile(path("Arrows/.hidden.svg"), kPackageTestSVG);
    writePackageTestFile(path("Arrows/notes.txt"), "text");
    // An iconjar package: names from the catalogue, tags as keywords, items outside "icons" refused.
    writePackageTestFile(path("outside.svg"), kPackageTestSVG);
    writePackageTestFile(path("line icons.iconjar/icons/home.svg"), kPackageTestSVG);
    // The link stands inside "icons" under a plain name but leads out, so a check of the name
    // alone wouldn't refuse it.
    ASSERT_TRUE(QFile::link(path("outside.svg"), path("line icons.iconjar/icons/linked.svg")));
    // Of the three items only "a" is a real file inside "icons". "b" climbs out by its path and
    // "c" leaves through the link.
    const QJsonObject meta{
        {"items", QJsonObject{{"a", QJsonObject{{"file", "home.svg"}, {"name", "House"}, {"tags", "home,roof"}}},
                              {"b", QJsonObject{{"file", "../../outside.svg"}, {"name", "Escape"}}},
                              {"c", QJsonObject{{"file", "linked.svg"}, {"name", "Linked"}}}}}};
    // The catalogue is JSON packed with gzip, the form that decompressedDataUsingGzip reads.
    writePackageTestFile(path("line icons.iconjar/META"), gzipForPackageTest(QJsonDocument(meta).toJson()));
    // An iconjar package without a catalogue is read as a folder.
    writePackageTestFile(path("bare.iconjar/icons/a.svg"), kPackageTestSVG);
    // A catalogue that inflates past the cap is refused before any set is made.
    writePackageTestFile(path("bomb.iconjar/META"), gzipForPackageTest(QByteArray(20 * 1024 * 1024, ' ')));
    writePackageTestFile(path("single.svg"), kPackageTestSVG);

    int lastDone = 0, lastTotal = 0;
    IconImporter importer(library);
    // Called with the number done and the total. The count must rise with every call across all
    // five paths, never repeat or start again; returning true lets the import go on.
    importer.progress = [&](int done, int total) {
        EXPECT_GT(done, lastDone);
        lastDone = done;
        lastTotal = total;
        return true;
    };
    const IconImportReport report = importer.addNewIcons(
        {path("Arrows"), path("line icons.iconjar"), path("bare.iconjar"), path("bomb.iconjar"), path("single.svg")});
    // The last call must report completion, even though some items were refused on the way.
    EXPECT_EQ(lastDone, lastTotal);

    QStringList setNames;
    for (const QString &id : report.setIDs)
        setNames << library.sets().at(library.indexOfSet(id)).toMap().value("name").toString();
    // The package with a catalogue gets each word capitalised, its ending included. The folder and
    // the package read as a folder keep their names as they are.
    EXPECT_EQ(setNames, QStringList({"Arrows", "Line Icons.Iconjar", "bare.iconjar"}));
    // Three sets from five paths: the oversized catalogue makes none and the single file joins
    // one. It is asserted before the ids are used by position.
    ASSERT_EQ(report.setIDs.size(), 3);
    auto memberNames = [&](const QString &setID) {
        QStringList names;
        for (const QVariant &icon : library.membersOf(setID))
            names << icon.toMap().value("name").toString();
        return names;
    };
    // The icon from the subfolder comes before the one at the top, and neither the hidden file nor
    // the text file was taken.
    EXPECT_EQ(memberNames(report.setIDs.at(0)), QStringList({"up", "left"}));
    // The name comes from the catalogue, "House", not from home.svg, and the other two items are
    // missing.
    EXPECT_EQ(memberNames(report.setIDs.at(1)), QStringList({"House"}));
    EXPECT_EQ(library.membersOf(report.setIDs.at(1)).first().toMap().value("keywords").toString(), "home,roof");
    // The single file after the packages joins the last set made.
    EXPECT_EQ(memberNames(report.setIDs.at(2)), QStringList({"a", "single"}));
    const QString errors = report.errors.join('\n');
    // A package can succeed in part: this one made its set and still has its refused items
    // reported under its name.
    EXPECT_TRUE(errors.contains("line icons.iconjar")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("bomb.iconjar")) << errors.toStdString();
}

// Replacing changes an icon's file and nothing else about it: the id, name and memberships stay.
// The second half checks that a refused replacement changes nothing at all.
TEST_F(IconPackageTest, ReplacingAnIconsFileKeepsTheIconAndSanitisesTheFile)
{
    const QString support = path("support");
    seedPackageTestLibrary(support, {packageTestRecord("1", "icon-set-1"), packageTestRecord("2", ""),
                                     packageTestRecord("c", "", true)},
                           {QVariantMap{{"id", "icon-set-1"}, {"name", "Line"}, {"core-set", 0}}});
    IconLibrary library(support);
    // The new file's name is taken by icon 2: it gets "-1", and icon 2's file stays.
    writePackageTestFile(path("in/2.svg"), "<svg onload=\"x()\"><circle r=\"1\"/></svg>");
    // The icon is called by its id and the new file comes from outside the library, like an
    // import.
    const auto result = library.replaceIconFile("1", path("in/2.svg"));
    // Success returns the same id that was passed in; a refusal returns an empty one.
    ASSERT_EQ(result.iconID, "1") << result.error.toStdString();
    const QVariantMap icon = *library.iconWithID("1");
    // The new file name is used as far as it is free: 2.svg belongs to icon 2, so the "-1" goes
    // before the ending.
    EXPECT_EQ(icon.value("icon-name").toString(), "2-1.svg");
    // Importing takes the icon's name from the file, but here the name it already had is kept.
    EXPECT_EQ(icon.value("name").toString(), "Icon 1");
    EXPECT_TRUE(iconBelongsToSet(icon, "icon-set-1"));
    const QString stored = QString::fromUtf8(readPackageTestFile(support + "/icon-library/2-1.svg"));
    EXPECT_TRUE(stored.contains("<circle")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("onload"));
    // The old file goes once the icon points to the new one, so no file is left without a record.
    EXPECT_FALSE(QFile::exists(support + "/icon-library/1.svg"));
    EXPECT_TRUE(QFile::exists(support + "/icon-library/2.svg"));
    // Read from disk by a new library, so the changed file name was stored as part of the call.
    EXPECT_EQ(IconLibrary(support).iconWithID("1")->value("icon-name").toString(), "2-1.svg");

    // Built-in icons, non-SVG files and files with no picture leave everything as it was.
    writePackageTestFile(path("in/empty.svg"), "<html></html>");
    writePackageTestFile(path("in/photo.png"), "PNG");
    // The first pair uses a file that was accepted above, so only the icon being built in can
    // refuse it. The other two use an ordinary icon, so there the file is the reason.
    for (const auto &[id, file] : {std::pair{"c", "in/2.svg"}, std::pair{"2", "in/empty.svg"}, std::pair{"2", "in/photo.png"}}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(library.replaceIconFile(id, path(file)).iconID.isEmpty());
    }
    // After two refused attempts the record still names its old file, and the file is still in
    // place.
    EXPECT_EQ(library.iconWithID("2")->value("icon-name").toString(), "2.svg");
    EXPECT_TRUE(QFile::exists(support + "/icon-library/2.svg"));
}
