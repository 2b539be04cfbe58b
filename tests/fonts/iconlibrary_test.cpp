// The SVG icon library: whole-id set membership, set order, removing sets,
// importing files (sanitised, cleaned, confined), the icon search, and the
// icon-font sets read from the support folder.
#include "fonts/icons/iconfontsets.h"
#include "fonts/icons/iconlibrary.h"
#include "fonts/icons/svgsanitiser.h"
#include "model/archive/keyedarchive.h"
#include "model/html/dom.h"
#include "model/html/parser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::icons;

namespace {

// Makes missing parent folders first, so a nested path works in an empty temporary folder, and an
// existing file is replaced. ASSERT_TRUE needs a void function and returns only from this helper:
// if the open fails, the failure is recorded but the calling test runs on.
void writeIconTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Encodes a list or a map alike. The library's two .dat files take a list of records, an
// iconSetData file takes a single map.
QByteArray iconTestArchive(const QVariant &root)
{
    return archive::encodeKeyedArchive(archive::Value::fromVariant(root));
}

// The file name follows from the id: "1" gives "1.svg" and, when no name is passed, the name "icon
// 1". The flags differ in type: "core-icon" is a number, "multi-color" a string.
QVariantMap iconTestRecord(const QString &id, const QString &sets, const QString &name = {}, bool core = false)
{
    return {{"id", id},           {"name", name.isEmpty() ? QStringLiteral("icon ") + id : name},
            {"keywords", ""},     {"icon-name", id + QStringLiteral(".svg")},
            {"set-id", sets},     {"core-icon", core ? 1 : 0},
            {"multi-color", "0"}};
}

// A support folder holding `icons` and `sets`, each icon with a file.
void writeIconTestLibrary(const QString &support, const QVariantList &icons, const QVariantList &sets)
{
    // Tests call this before they construct an IconLibrary on the folder, so that the library
    // finds the records when it opens.
    writeIconTestFile(support + "/data/icon-library.dat", iconTestArchive(icons));
    writeIconTestFile(support + "/data/icon-sets.dat", iconTestArchive(sets));
    for (const QVariant &v : icons) {
        const QVariantMap icon = v.toMap();
        // The "core-icon" flag picks the folder: a record with 1 has its file in
        // icon-library-core, one with 0 in icon-library.
        const QString folder = icon.value("core-icon").toInt() ? "/icon-library-core/" : "/icon-library/";
        writeIconTestFile(support + folder + icon.value("icon-name").toString(), "<svg viewBox=\"0 0 1 1\"></svg>");
    }
}

// Keeps the list's order, so comparing the result checks order as well as content. It serves icons
// and sets alike, because both keep their id under "id".
QStringList iconTestIDs(const QVariantList &icons)
{
    QStringList ids;
    for (const QVariant &v : icons)
        ids << v.toMap().value("id").toString();
    return ids;
}

} // namespace

// A membership is one string of set ids parted by spaces. These checks pin down how an id is found
// in it, appended to it and taken out again.
TEST(IconMembership, ComparesWholeIdsWhenTestingAddingAndRemoving)
{
    // The leading space is the form that adding a set to an empty membership produces, so a lookup
    // has to cope with it.
    const QVariantMap in123 = iconTestRecord("1", " icon-set-123");
    EXPECT_TRUE(iconBelongsToSet(in123, "icon-set-123"));
    EXPECT_FALSE(iconBelongsToSet(in123, "icon-set-12")); // not a substring test
    // Every icon counts as a member of "All", although its own string doesn't mention that set.
    EXPECT_TRUE(iconBelongsToSet(in123, kIconSetAll));
    // An empty set id matches nothing, not even an icon whose membership is empty too.
    EXPECT_FALSE(iconBelongsToSet(iconTestRecord("2", ""), ""));

    struct Row
    {
        // `added` and `removed` are both expected results worked out from `before`; the removal
        // doesn't start from the result of the addition.
        QString before, set, added, removed;
        bool wasRemoved;
    };
    // Adding to "" still puts the separator in front, hence " icon-set-1". Adding an id that is
    // already there returns the string unchanged, duplicates included. In the last row
    // "icon-set-12" is only the start of "icon-set-123", so it is appended as a new id and its
    // removal finds nothing.
    const Row rows[] = {
        {"", "icon-set-1", " icon-set-1", "", false},
        {" icon-set-1", "icon-set-1", " icon-set-1", "", true},
        {"icon-set-1 icon-set-2", "icon-set-2", "icon-set-1 icon-set-2", "icon-set-1", true},
        {"icon-set-2 icon-set-2", "icon-set-2", "icon-set-2 icon-set-2", "", true}, // both copies go
        {"icon-set-123", "icon-set-12", "icon-set-123 icon-set-12", "icon-set-123", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.before.toStdString() + " / " + row.set.toStdString());
        EXPECT_EQ(membershipWithSet(row.before, row.set), row.added);
        // The flag starts as the opposite of the expected answer, so the check fails if the
        // function leaves it untouched.
        bool removed = !row.wasRemoved;
        EXPECT_EQ(membershipWithoutSet(row.before, row.set, &removed), row.removed);
        EXPECT_EQ(removed, row.wasRemoved);
    }
}

// The set's "id-array" gives an order, but the icon's own membership decides whether it belongs.
// From e, c, zz, b only e and b are members; a and d follow because they belong to "s" without
// being listed.
TEST(IconMembership, ASetListsItsArrangedMembersFirstThenTheRestInLibraryOrder)
{
    const QVariantList library = {iconTestRecord("a", "s"), iconTestRecord("b", "s"), iconTestRecord("c", "t"),
                                  iconTestRecord("d", "s t"), iconTestRecord("e", "s")};
    // "c" left the set and "zz" is gone; both are skipped.
    const QVariantMap set{{"id", "s"}, {"id-array", QStringList{"e", "c", "zz", "b"}}};
    QStringList order;
    // The function returns indexes into the list passed in, not ids, so they hold only as long as
    // that list isn't changed.
    for (int position : setMemberPositions(library, set))
        order << library.at(position).toMap().value("id").toString();
    EXPECT_EQ(order, (QStringList{"e", "b", "a", "d"}));
    // For "All" the stored arrangement is ignored: "e" is listed first, yet the positions stay 0
    // to 4.
    EXPECT_EQ(setMemberPositions(library, QVariantMap{{"id", kIconSetAll}, {"id-array", QStringList{"e"}}}),
              (QList<int>{0, 1, 2, 3, 4}));
}

// Icon 2 is in a set whose id merely begins with the removed one, and icon 5 is built in; neither
// may be lost when "icon-set-12" goes.
TEST(IconLibrary, RemovingASetDeletesOnlyIconsThatBelongedToItAlone)
{
    QTemporaryDir dir;
    writeIconTestLibrary(dir.path(),
                         {iconTestRecord("1", "icon-set-12"), iconTestRecord("2", "icon-set-123"),
                          iconTestRecord("3", "icon-set-12 icon-set-7"), iconTestRecord("4", " icon-set-12"),
                          iconTestRecord("5", "icon-set-12", "core", true)},
                         {QVariantMap{{"id", "icon-set-12"}, {"name", "Twelve"}, {"core-set", 0}},
                          QVariantMap{{"id", "icon-set-123"}, {"name", "Other"}, {"core-set", 0}},
                          QVariantMap{{"id", "icon-set-9"}, {"name", "Built in"}, {"core-set", 1}}});
    // Three sets are stored, and the library puts "All" in front when it opens, which makes four.
    IconLibrary library(dir.path());
    ASSERT_EQ(library.sets().size(), 4); // "All" first, in memory only
    EXPECT_EQ(library.sets().first().toMap().value("id").toString(), kIconSetAll);

    // Refusal is reported by the return value. Both refused calls come before the real removal, so
    // the later comparisons would also show it if they had changed anything.
    EXPECT_FALSE(library.removeSet(kIconSetAll));
    EXPECT_FALSE(library.removeSet("icon-set-9")); // built in
    // The count of parts decides an icon's fate: "icon-set-12" is one part, so icon 1 is deleted,
    // while "icon-set-12 icon-set-7" is two, so icon 3 only loses the first.
    ASSERT_TRUE(library.removeSet("icon-set-12"));

    // 1 went with its file; 2 (set 123) untouched; 3 left the set; 4's " id"
    // counts two parts, so it stays with an empty membership; the built-in 5 stays.
    EXPECT_EQ(iconTestIDs(library.icons()), (QStringList{"2", "3", "4", "5"}));
    // Deleting a record has to take its SVG along, otherwise a file without a record would stay in
    // the folder.
    EXPECT_FALSE(QFile::exists(dir.filePath("icon-library/1.svg")));
    EXPECT_TRUE(QFile::exists(dir.filePath("icon-library/2.svg")));
    EXPECT_EQ(library.iconWithID("2")->value("set-id").toString(), "icon-set-123");
    EXPECT_EQ(library.iconWithID("3")->value("set-id").toString(), "icon-set-7");
    EXPECT_EQ(library.iconWithID("4")->value("set-id").toString(), "");

    // What was stored is what is in memory, without "All".
    IconLibrary reread(dir.path());
    // No save call was made, so a second library on the same folder shows that removeSet itself
    // wrote both files.
    EXPECT_EQ(iconTestIDs(reread.icons()), iconTestIDs(library.icons()));
    EXPECT_EQ(iconTestIDs(reread.sets()), (QStringList{kIconSetAll, "icon-set-123", "icon-set-9"}));
}

// Follows one set through adding, duplicating and renaming. Membership is kept in two places, the
// icon's "set-id" and the set's "id-array", and a copy must carry both.
TEST(IconLibrary, SetsAreAddedBelowAllDuplicatedWithTheirMembersAndRenamed)
{
    QTemporaryDir dir;
    writeIconTestLibrary(dir.path(), {iconTestRecord("1", "icon-set-5"), iconTestRecord("2", "")},
                         {QVariantMap{{"id", "icon-set-5"}, {"name", "Five"}, {"id-array", QStringList{"1"}}}});
    IconLibrary library(dir.path());
    // Position 0 is asked for, but that place belongs to "All", so the new set lands at 1 and
    // "icon-set-5" moves down.
    const QString added = library.addNewSet("New Icon Set", 0); // never above "All"
    ASSERT_TRUE(added.startsWith("icon-set-"));
    EXPECT_EQ(library.indexOfSet(added), 1);
    // An empty string would mean that no copy was made, so the test stops before it uses the id.
    const QString copy = library.duplicateSet("icon-set-5");
    ASSERT_FALSE(copy.isEmpty());
    // The copy goes directly below its source: with "All" at 0, the added set at 1 and the source
    // at 2, it stands at 3.
    EXPECT_EQ(library.indexOfSet(copy), library.indexOfSet("icon-set-5") + 1);
    // This reads the members through the icons' memberships; the next check looks at the
    // arrangement stored in the set itself.
    EXPECT_EQ(iconTestIDs(library.membersOf(copy)), QStringList{"1"});
    EXPECT_EQ(library.sets().at(library.indexOfSet(copy)).toMap().value("id-array").toStringList(), QStringList{"1"});
    EXPECT_TRUE(library.renameSet(copy, "Copy"));
    // "All" can't be renamed, just as it can't be removed.
    EXPECT_FALSE(library.renameSet(kIconSetAll, "Everything"));
    IconLibrary reread(dir.path());
    EXPECT_EQ(reread.sets().at(reread.indexOfSet(copy)).toMap().value("name").toString(), "Copy");
    // The copy's id is appended behind the old one with a single space, so the icon is now in both
    // sets.
    EXPECT_EQ(reread.iconWithID("1")->value("set-id").toString(), "icon-set-5 " + copy);
}

// Follows a file from outside the library into a record and a stored copy, then imports it again
// to show how taken names are handled.
TEST(IconLibrary, AnImportedSvgIsSanitisedCleanedAndNamedFreely)
{
    QTemporaryDir dir;
    const QString support = dir.filePath("support");
    writeIconTestLibrary(support, {}, {QVariantMap{{"id", "icon-set-3"}, {"name", "Three"}}});
    // The source lies beside the support folder, not in it, so the library has to make its own
    // copy.
    const QString source = dir.filePath("in/Heart.svg");
    // One file holds everything that must go: a handler, a script, a filter, a currentColor fill,
    // and line breaks of both kinds. The red fill must survive.
    writeIconTestFile(source, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\" onload=\"alert(1)\">\n"
                              "\t<script>alert(2)</script>\n"
                              "<path filter=\"url(#f)\" fill=\"currentColor\" d=\"M0 0h10v10z\"/>\r\n"
                              "<path fill=\"#f00\" d=\"M1 1h2v2z\"/></svg>");
    IconLibrary library(support);
    // The result carries an icon id or an error. An empty id means the import failed, so it is
    // checked before anything is looked up.
    const auto first = library.importSVGFile(source, "icon-set-3");
    ASSERT_FALSE(first.iconID.isEmpty()) << first.error.toStdString();
    const auto record = library.iconWithID(first.iconID);
    // iconWithID gives an optional; asserting it here keeps the dereferences below valid.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("name").toString(), "Heart");
    // The stored file keeps the source's name while it is free, and the icon's name is the same
    // without ".svg".
    EXPECT_EQ(record->value("icon-name").toString(), "Heart.svg");
    // The leading space comes from adding a set to an empty membership, as in the table of the
    // membership test.
    EXPECT_EQ(record->value("set-id").toString(), " icon-set-3");
    // The icon is recorded as "0" here although one path keeps a fill of its own.
    EXPECT_EQ(record->value("multi-color").toString(), "0");
    // Reads the library's copy rather than the source, so the checks below are about what was
    // really stored.
    const QString stored = *library.readIconSVG(*record);
    EXPECT_FALSE(stored.contains("onload"));
    EXPECT_FALSE(stored.contains("script"));
    EXPECT_FALSE(stored.contains("filter="));
    EXPECT_FALSE(stored.contains("currentColor"));
    EXPECT_FALSE(stored.contains('\n'));
    EXPECT_TRUE(stored.contains("fill=\"#f00\"")); // other fills stay

    // The same file again keeps both; the second file name takes "-1".
    const auto second = library.importSVGFile(source, kIconSetAll);
    ASSERT_FALSE(second.iconID.isEmpty());
    // Importing is not matched against existing icons: equal contents still give a second record
    // with its own id and file.
    EXPECT_NE(second.iconID, first.iconID);
    EXPECT_EQ(library.iconWithID(second.iconID)->value("icon-name").toString(), "Heart-1.svg");
    // "All" as the target leaves the membership empty, because belonging to "All" is never written
    // into a record here.
    EXPECT_EQ(library.iconWithID(second.iconID)->value("set-id").toString(), "");
}

// Covers both directions: files that may not come in, and records whose file name may not lead out
// of the icon folder.
TEST(IconLibrary, BadFilesAndNamesAreRefusedWithoutWritingAnything)
{
    QTemporaryDir dir;
    const QString support = dir.filePath("support");
    // The support folder doesn't exist yet. The library opens all the same and starts without
    // icons.
    IconLibrary library(support);
    writeIconTestFile(dir.filePath("picture.png"), "PNG");
    writeIconTestFile(dir.filePath("text.svg"), "just words, no picture");
    // One byte above the limit, which makes this the smallest size that must be refused.
    writeIconTestFile(dir.filePath("huge.svg"), QByteArray(kMaxIconFileSize + 1, ' '));
    // Each name fails for its own reason: a wrong kind of file, no svg element, too many bytes, no
    // file at all.
    for (const char *name : {"picture.png", "text.svg", "huge.svg", "missing.svg"}) {
        SCOPED_TRACE(name);
        // The empty set id asks for no set, so the refusal can only come from the file.
        const auto result = library.importSVGFile(dir.filePath(name), QString());
        EXPECT_TRUE(result.iconID.isEmpty());
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_TRUE(library.icons().isEmpty());
    // QDir::isEmpty is also true for a folder that doesn't exist, so this holds whether or not the
    // library has made it.
    EXPECT_TRUE(QDir(support + "/icon-library").isEmpty());

    // A record naming a file outside its folder is never read.
    writeIconTestFile(dir.filePath("secret.svg"), "<svg></svg>");
    // Only a plain file name is accepted. "a/b.svg" would stay below the folder and is still
    // refused, as are the parent folder and an empty name.
    for (const char *name : {"../../secret.svg", "..", "", "a/b.svg"}) {
        SCOPED_TRACE(name);
        // The record is never added to the library; both calls work from the map they are given,
        // so they must check its file name themselves.
        QVariantMap record = iconTestRecord("9", "");
        record.insert("icon-name", QString::fromLatin1(name));
        EXPECT_TRUE(library.iconFilePath(record).isEmpty());
        EXPECT_FALSE(library.readIconSVG(record));
    }
    // Nor through a link inside the folder.
    QDir().mkpath(support + "/icon-library");
    // QFile::link takes the existing file first and the name of the new link second.
    ASSERT_TRUE(QFile::link(dir.filePath("secret.svg"), support + "/icon-library/link.svg"));
    QVariantMap linked = iconTestRecord("8", "");
    linked.insert("icon-name", "link.svg");
    // "link.svg" is a plain name, so checking the name isn't enough; the refusal has to come from
    // looking at the file on disk.
    EXPECT_FALSE(library.readIconSVG(linked));
}

// Each edit is expected to reach the disk within the call; the test never asks the library to
// save.
TEST(IconLibrary, DeletingKeepsBuiltInIconsAndEditsStoreAtOnce)
{
    QTemporaryDir dir;
    writeIconTestLibrary(dir.path(), {iconTestRecord("1", ""), iconTestRecord("2", "", "core", true)}, {});
    IconLibrary library(dir.path());
    // A built-in icon can't be deleted, and the last reading of the folder confirms that it is
    // still there.
    EXPECT_FALSE(library.deleteIcon("2"));
    EXPECT_TRUE(library.setIconValue("1", "keywords", "heart , love, red"));
    // setIconValue accepts only some keys. If "icon-name" could be set from outside, a record
    // could point to a file other than its own.
    EXPECT_FALSE(library.setIconValue("1", "icon-name", "../x.svg")); // the file name is the library's own
    ASSERT_TRUE(library.deleteIcon("1"));
    EXPECT_FALSE(QFile::exists(dir.filePath("icon-library/1.svg")));
    IconLibrary reread(dir.path());
    EXPECT_EQ(iconTestIDs(reread.icons()), QStringList{"2"});
    // Spaces around the commas are dropped and the order of the words is kept.
    EXPECT_EQ(normalisedKeywords("heart , love, red"), "heart,love,red");
}

// Each row pairs a drawing with a piece of text that may not survive. The checks after the table
// cover the opposite: what has to come through unchanged.
TEST(SvgSanitiser, KeepsDrawingAndDropsScriptsHandlersAndOutsideReferences)
{
    struct Row
    {
        const char *svg;
        // A telltale piece of the unwanted part, searched for without regard to case, so a changed
        // spelling in capitals doesn't hide it.
        const char *mustNot;
    };
    // The rows go from elements and handlers to references in href, fill, style and a style
    // element. In CSS a backslash with hex digits stands for a character: \75 is "u", so "\75 rl("
    // reads as "url(" although the text never contains that word.
    const Row rows[] = {
        {"<svg><script>alert(1)</script><path d=\"M0 0\"/></svg>", "alert"},
        {"<svg onload=\"alert(1)\"><path d=\"M0 0\"/></svg>", "onload"},
        {"<svg><path onclick=\"x()\" d=\"M0 0\"/></svg>", "onclick"},
        {"<svg><foreignObject><div>hi</div></foreignObject></svg>", "foreignObject"},
        {"<svg><a href=\"javascript:alert(1)\"><path d=\"M0 0\"/></a></svg>", "javascript"},
        {"<svg><use href=\"https://evil.example/x.svg#a\"/></svg>", "evil"},
        {"<svg><use xlink:href=\"file:///etc/passwd\"/></svg>", "passwd"},
        {"<svg><path fill=\"url(https://evil.example/p)\" d=\"M0 0\"/></svg>", "evil"},
        {"<svg><path style=\"fill:url('http://evil.example/p')\" d=\"M0 0\"/></svg>", "evil"},
        {"<svg><style>@import url(https://evil.example/s.css);</style></svg>", "evil"},
        {"<svg><image href=\"data:image/png;base64,AAAA\"/></svg>", "image"},
        {"<svg><!-- note --><path d=\"M0 0\"/></svg>", "note"},
        // CSS escapes and image functions reach outside the file as surely as url().
        {"<svg style=\"background-image:\\75 rl(http://127.0.0.1:9/beacon)\"><path d=\"M0 0\"/></svg>", "127.0.0.1"},
        {"<svg><path style=\"mask:\\000075\\72 l(http://127.0.0.1:9/m)\" d=\"M0 0\"/></svg>", "127.0.0.1"},
        {"<svg><path style=\"fill:u\\rl(http://127.0.0.1:9/r)\" d=\"M0 0\"/></svg>", "127.0.0.1"},
        {"<svg><path fill=\"\\75 rl('http://127.0.0.1:9/f')\" d=\"M0 0\"/></svg>", "127.0.0.1"},
        {"<svg style=\"background:-webkit-image-set(&quot;http://127.0.0.1:9/s&quot; 1x)\"><path d=\"M0 0\"/></svg>",
         "127.0.0.1"},
        {"<svg style=\"background:image-set('//127.0.0.1:9/s' 1x)\"><path d=\"M0 0\"/></svg>", "127.0.0.1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.svg);
        const QString clean = sanitiseSVG(QString::fromLatin1(row.svg));
        // An empty result would pass the next check by itself; this one demands that a drawing is
        // still returned.
        EXPECT_TRUE(clean.startsWith("<svg"));
        EXPECT_FALSE(clean.contains(QLatin1String(row.mustNot), Qt::CaseInsensitive)) << clean.toStdString();
    }
    // A gradient used by a local reference stays whole, its names in their own case.
    const QString kept = sanitiseSVG("<svg viewBox=\"0 0 2 2\"><defs><linearGradient id=\"g\"><stop offset=\"0\"/>"
                                     "</linearGradient></defs><rect fill=\"url(#g)\" width=\"2\" height=\"2\"/></svg>");
    // SVG names are case-sensitive: written as "viewbox" or "lineargradient" they would no longer
    // work, so the cleaned text must keep the capitals.
    EXPECT_TRUE(kept.contains("viewBox=\"0 0 2 2\"")) << kept.toStdString();
    EXPECT_TRUE(kept.contains("<linearGradient id=\"g\">"));
    EXPECT_TRUE(kept.contains("fill=\"url(#g)\""));
    // An escaped url() is left as written when it points inside the drawing, so it is the target
    // that decides, not the escape.
    EXPECT_TRUE(sanitiseSVG("<svg><rect style=\"fill:\\75 rl(#g)\"/></svg>").contains("\\75 rl(#g)"));
    // Text without an svg element gives an empty string, which lets a caller tell "no picture"
    // from a cleaned one.
    EXPECT_TRUE(sanitiseSVG("no svg here <b>at all</b>").isEmpty());
}

// Tidying has to work on parsed elements and attributes. Cutting from filter=" to the next
// quotation mark would run from the title into the class value and set its img tag free.
TEST(SvgSanitiser, TheLibraryTidyingNeverMakesNewElements)
{
    // Text in a title that reads like an attribute, then an attribute value
    // that reads like a tag: a cut across the markup text would join them.
    const QString hostile = "<svg xmlns=\"http://www.w3.org/2000/svg\"><title>filter=\"</title>"
                            "<g class=\"<img src=x onerror=alert(1)>\"></g><path d=\"M0 0\"/></svg>";
    // The order matters: sanitising comes first and tidying second, so nothing after the tidying
    // would catch an element it created.
    const QString stored = cleanSVGText(sanitiseSVG(hostile));
    // Parsed again as body content, because only a new reading shows which elements the stored
    // text really makes.
    const auto reread = html::parseFragment(stored, QStringLiteral("body"));
    ASSERT_TRUE(reread);
    QStringList tags;
    for (const html::Element *element : html::descendantElements(*reread)) {
        tags << element->tagName();
        for (const html::Attribute &attribute : element->attributes())
            EXPECT_FALSE(attribute.name.startsWith("on")) << stored.toStdString();
    }
    // Exactly the four original elements in document order; an "img" among them would mean that
    // the class value had become markup.
    EXPECT_EQ(tags, (QStringList{"svg", "title", "g", "path"})) << stored.toStdString();
    EXPECT_TRUE(stored.contains("<title>filter=\"</title>")) << stored.toStdString();

    // What the tidying is for: filters, currentColor fills and line breaks go.
    EXPECT_EQ(cleanSVGText("<svg xmlns=\"http://www.w3.org/2000/svg\" filter=\"url(#f)\">\n\t<path fill=\"currentColor\" "
                           "d=\"M0 0\r\nL1 1\"/><path fill=\"red\" d=\"M1 1\"/></svg>"),
              "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0L1 1\"></path><path fill=\"red\" d=\"M1 1\"></path></svg>");
}

// The rank of a match outweighs the list's order: Heart stands before Starburst in the records but
// matches by keyword only, so it comes after.
TEST(IconSearch, ExactNamesComeFirstThenNamesThenKeywordOnlyMatches)
{
    auto icon = [](const char *name, const char *keywords) {
        return QVariant(QVariantMap{{"name", name}, {"keywords", keywords}});
    };
    const QVariantList records = {icon("Arrow Up", "direction"), icon("Star", "favourite,rating"),
                                  icon("Heart", "love,star"),    icon("Starburst", "shape"),
                                  icon("Circle", "round")};
    QStringList names;
    // The capitals in the query make no difference. Star matches exactly, Starburst contains the
    // word and Heart has it among its keywords; the other two don't match and are left out.
    for (int position : iconSearchOrder(records, "STAR"))
        names << records.at(position).toMap().value("name").toString();
    EXPECT_EQ(names, (QStringList{"Star", "Starburst", "Heart"}));
    EXPECT_TRUE(iconSearchOrder(records, "zebra").isEmpty());
}

// Values are placed in JavaScript source as quoted strings, so quotation marks in them must not
// end the string early.
TEST(IconScripts, ValuesReachThePageAsLiteralsAndTheDragTextIsFramed)
{
    // U+2028 is a line separator, which older JavaScript doesn't allow inside a string literal, so
    // it is expected as an escape.
    const QString svg = "<svg><text>it's \"quoted\"\u2028</text></svg>";
    const QString script = setIconDataScript(svg, "12\"); alert(\"x");
    // The second value contains a quotation mark and a bracket that would close the call. Escaped,
    // it stays one argument and its alert is only text.
    EXPECT_EQ(script, "setIconData(\"<svg><text>it's \\\"quoted\\\"\\u2028</text></svg>\",\"12\\\"); alert(\\\"x\");");
    EXPECT_TRUE(zundsappSetIconScript(svg, "1").startsWith("zundsappSetIcon(\"<svg>"));
    // The icon's id travels in an attribute and the SVG stands unescaped inside the element.
    EXPECT_EQ(iconDragText("7", "<svg></svg>"), "<zundsapp-icon data-icon-id=\"7\"><svg></svg></zundsapp-icon>");
}

// Three folders are written and one set is expected back. The rest of the test follows that set
// into paths, HTML and scripts.
TEST(IconFontSets, SetsAreReadFromTheIconsFolderAndTheirTextsEscaped)
{
    QTemporaryDir dir;
    const QString iconsFolder = dir.filePath("icons");
    // A missing folder counts as having no sets rather than as an error.
    EXPECT_TRUE(listIconFontSets(iconsFolder).isEmpty()); // no folder
    // Without sets there are no scripts at all, even though a current icon is named.
    EXPECT_TRUE(iconFontManagerScripts({}, "fa fa-star").isEmpty());

    // The second item's classes contain a quotation mark that would end an HTML attribute, so that
    // item is dropped while the set itself stays.
    writeIconTestFile(iconsFolder + "/fork/iconSetData",
                      iconTestArchive(QVariantMap{{"name", "Fork Awesome"},
                                                  {"stylesheet", "fork-awesome"},
                                                  {"items", QVariantList{QVariantMap{{"classes", "fa fa-star"},
                                                                                     {"keywords", "star,\"<b>"}},
                                                                         QVariantMap{{"classes", "fa\" onclick=\"x"},
                                                                                     {"keywords", "bad"}}}}}));
    // A folder whose data can't be decoded is passed over and doesn't stop the others from being
    // listed.
    writeIconTestFile(iconsFolder + "/broken/iconSetData", "not an archive");
    // A stylesheet that names a path costs the whole set, unlike an item with bad classes, which
    // costs only itself.
    writeIconTestFile(iconsFolder + "/escape/iconSetData",
                      iconTestArchive(QVariantMap{{"name", "Escape"}, {"stylesheet", "../../x"}, {"items", QVariantList{}}}));

    const QList<IconFontSet> sets = listIconFontSets(iconsFolder);
    ASSERT_EQ(sets.size(), 1);
    const IconFontSet &set = sets.first();
    // The id comes from the name with the space turned into a hyphen, so it can be used as the
    // tab's link target.
    EXPECT_EQ(set.setID(), "Fork-Awesome");
    ASSERT_EQ(set.items.size(), 1); // classes that are not plain names are left out
    // The path uses the folder's name, "fork", and not the set's name; ".css" is added to the
    // stored stylesheet name.
    EXPECT_EQ(set.stylesheetPath(iconsFolder), iconsFolder + "/fork/styles/fork-awesome.css");
    EXPECT_EQ(set.stylesheetURL(), "zunds://local/icons/fork/styles/fork-awesome.css");
    EXPECT_EQ(iconSetCanvasScripts(sets), QStringList{"AISCSS(\"zunds://local/icons/fork/styles/fork-awesome.css\");"});

    // The number in the pill counts the items that were kept: two were stored, one is shown.
    EXPECT_EQ(iconFontTabHeaderHTML(set),
              "<li><a href=\"#Fork-Awesome\" role=\"tab\" data-toggle=\"tab\">Fork Awesome <span class=\"pill\">1</span></a></li>");
    EXPECT_TRUE(iconFontTabPaneHTML(set).contains("data-keywords=\"star,&quot;&lt;b&gt;\""));
    const QStringList scripts = iconFontManagerScripts(sets, "fa fa-star");
    // One set with one item makes five scripts. The item and tab calls lead the list, and the two
    // that mark the active tab and icon end it.
    ASSERT_EQ(scripts.size(), 5);
    EXPECT_TRUE(scripts.at(0).startsWith("addNewIconItem("));
    EXPECT_TRUE(scripts.at(1).startsWith("addNewIconSetTab("));
    EXPECT_EQ(scripts.at(3), "setActiveTab();");
    EXPECT_EQ(scripts.at(4), "setActiveIcon(\"fa fa-star\")");

    EXPECT_EQ(setNewIconFontItemScript("fa fa-heart"), "setNewIconFontItem(\"fa fa-heart\");");
    // Class text that isn't made of plain names gives no script at all instead of an escaped one.
    EXPECT_TRUE(setNewIconFontItemScript("fa');alert('x").isEmpty());
}
