// Custom components' formats and rules: wrapper forms and cleaners, template
// values, versions, stored update addresses, component paths and folder
// names, resource names, the index store and the export's short codes.
#include "components/componentdocument.h"
#include "components/feskattachments.h"
#include "components/feskindexstore.h"
#include "components/feskmarkup.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "components/fesktemplatevalues.h"
#include "components/feskupdates.h"
#include "export/componenttemplates.h"
#include "platform/supportpaths.h"
#include "support/uitesthelpers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// A failed ASSERT leaves only this helper, and the calling test runs on. The file is closed when
// the QFile goes out of scope, so callers can read the bytes right after the call.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One instance's report as compact JSON, in the form feskInstanceUpdates reads. The page is fixed
// at "2" because the update test does not look at it.
QString instanceJSON(const QString &feskID, const QString &uid, const QString &version)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"feskID", feskID},
                                                        {"feskUID", uid},
                                                        {"version", version},
                                                        {"pageID", "2"}})
                                 .toJson(QJsonDocument::Compact));
}

// The support folder of a test: set for the test's life.
struct SupportFolder
{
    // The order matters: the member initializer reads the old variable before the constructor body
    // overwrites it, and the destructor body restores it before the temporary folder is deleted.
    // root() only names a path; nothing here creates that folder.
    QTemporaryDir dir;
    QByteArray before = qgetenv("ZUNDS_SUPPORT_DIR");
    SupportFolder() { qputenv("ZUNDS_SUPPORT_DIR", (dir.path() + "/Zunds 7").toUtf8()); }
    ~SupportFolder() { qputenv("ZUNDS_SUPPORT_DIR", before); }
    QString root() const { return dir.path() + "/Zunds 7"; }
};

} // namespace

TEST(FeskMarkup, WrapperFormsAndCleaners)
{
    // Each control with a value becomes an attribute named by its attr, so the slider gives
    // speed="3". cleanHTMLFeskData must then return exactly the markup that went in.
    const QString saved = generateFeskHTML("acme-slider-7", "Bob's Gallery", "1.2.0",
                                           {QVariantMap{{"type", "slider"}, {"attr", "speed"}, {"value", "3"}},
                                            QVariantMap{{"type", "title"}, {"attr", "x"}}},
                                           "<div class=\"s\">S</div>");
    EXPECT_TRUE(saved.startsWith("<customfesk target-id=\"acme-slider-7\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("speed=\"3\"")) << saved.toStdString();
    EXPECT_FALSE(saved.contains(" x=\"")) << "a title control carries no value";
    EXPECT_TRUE(saved.endsWith("<div class=\"s\">S</div></customfesk>"));
    EXPECT_EQ(cleanHTMLFeskData(saved), QStringLiteral("<div class=\"s\">S</div>"));

    // Only a complete wrapper is taken off. An opening tag without its closing tag, and text
    // without a wrapper, come back unchanged, so cleaning markup that was never wrapped loses
    // nothing.
    const struct
    {
        const char *wrapper, *inner;
    } cases[] = {
        {"<customfesk a=\"1\"></customfesk>", ""},
        {"<customfesk a=\"1\">", "<customfesk a=\"1\">"},
        {"plain text", "plain text"},
        {"<customfesk>x</customfesk>", "x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cleanHTMLFeskData(c.wrapper), QString::fromUtf8(c.inner)) << c.wrapper;

    // The creation form is an empty wrapper of the id and title.
    const QString created = feskCreationAction("my-box-12", "12", "My Box");
    EXPECT_TRUE(created.contains("target-id=\"my-box-12\"")) << created.toStdString();
    EXPECT_TRUE(created.endsWith("</customfesk>"));
    // The reference "12" is the tail of the id. The id field shows the part before it, and a
    // duplicate puts "-copy" in front of it, so the id still ends in its reference.
    EXPECT_EQ(feskIDFieldText("my-box-12", "12"), QStringLiteral("my-box"));
    EXPECT_EQ(duplicateFeskID("my-box-12", "12"), QStringLiteral("my-box-copy-12"));

    // A quote in the title or version stays inside its attribute.
    const QRegularExpression attr(QStringLiteral("^<customfesk [^>]*custom-fesk-name=\"([^\"]*)\"[^>]*"
                                                 "custom-fesk-software-version=\"([^\"]*)\"[^\"]*>"));
    // Both ways of building a wrapper go through one pattern that reads each value up to the next
    // quote. An unescaped quote would cut the name after "The " or make the match fail, so the
    // capture shows that the escaping took place.
    for (const QString &wrapper : {generateFeskHTML("q-1", "The \"Best\" Box", "1.0\"", {}, "x"),
                                   feskCreationAction("q-1", "1", "The \"Best\" Box")}) {
        const QRegularExpressionMatch m = attr.match(wrapper);
        ASSERT_TRUE(m.hasMatch()) << wrapper.toStdString();
        EXPECT_EQ(m.captured(1), QStringLiteral("The &quot;Best&quot; Box"));
    }
    EXPECT_TRUE(generateFeskHTML("q-1", "T", "1.0\"", {}, "x").contains("version=\"1.0&quot;\">x"));
}

TEST(FeskMarkup, PreparedMarkupNamesTheFolderAndKeepsCSSEscapes)
{
    // The *resource-path marker becomes the given folder plus "/resources". The backslash in \f101
    // has to survive the replacement, since the CSS would otherwise show the plain text f101
    // instead of the character it names.
    const QString prepared = prepareFeskHTML(
        "<img src=\"*resource-path/a.png\"><style>i:before{content:\"\\f101\"}</style><fesk_container></fesk_container>",
        "/r/fesks/box");
    EXPECT_TRUE(prepared.contains("/r/fesks/box/resources/a.png")) << prepared.toStdString();
    EXPECT_TRUE(prepared.contains("content:\"\\f101\"")) << prepared.toStdString();
    EXPECT_TRUE(prepared.contains("custom-fesk-container=\"true\""));
}

TEST(FeskTemplateValues, SplitsTopLevelObjectsOnly)
{
    // The text is a run of objects without enclosing brackets, so it is not valid JSON as a whole
    // and needs its own splitter. A comma separates only outside strings and outside nested
    // braces, which is why the nested object counts as one piece.
    const struct
    {
        const char *text;
        int pieces;
    } cases[] = {
        {R"({"attr":"a","value":"1"}, {"attr":"b","value":"2"})", 2},
        {"{\"attr\":\"a\"},\n{\"attr\":\"b\"},", 2},                  // line break and trailing comma
        {R"({"attr":"a","value":"}, {"}, {"attr":"b"})", 2},        // the separator inside a string
        {R"({"attr":"a","value":{"x":{"y":1}}})", 1},
        {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitFeskTemplateValues(c.text).size(), c.pieces) << c.text;

    FeskTemplatePiece piece;
    // The piece whose value looks like a separator must also survive reading. A missing template
    // or similar member is tolerated, but a piece without attr is refused, since storing
    // identifies an item by attr and template.
    ASSERT_TRUE(readFeskTemplatePiece(R"({"attr":"a","value":"}, {"})", &piece));
    EXPECT_EQ(piece.value, QStringLiteral("}, {"));
    EXPECT_TRUE(piece.templateName.isEmpty()) << "a missing member reads as empty";
    EXPECT_FALSE(readFeskTemplatePiece(R"({"value":"no attr"})", &piece));
}

TEST(FeskTemplateValues, StoringRuleAndInstanceLifecycle)
{
    QVariantList entries;
    // The text ends in a comma, which must not produce a third, empty item.
    EXPECT_EQ(fesktemplates::addInitial(entries, "box", "box-1", "2",
                                        R"({"attr":"title","value":"Hi","template":"a.js"},{"attr":"n","value":"1"},)"),
              0);
    ASSERT_EQ(entries.size(), 1);
    // The entry is looked up anew on each call, because the operations below change and remove
    // entries. An unknown instance reads as an empty list, so check the size before relying on a
    // loop over the result.
    auto items = [&](const QString &uid) {
        const qsizetype at = fesktemplates::entryIndex(entries, uid);
        return at < 0 ? QVariantList() : entries.at(at).toMap().value("itemArray").toList();
    };
    EXPECT_EQ(items("box-1").size(), 2);

    // Same attr and template: replaced; same attr, other template: added once.
    FeskTemplatePiece p{"title", "Ho", "a.js", {}};
    fesktemplates::storeItem(entries, feskTemplateItem("box", "box-1", p, "2"));
    p.templateName = "b.js";
    fesktemplates::storeItem(entries, feskTemplateItem("box", "box-1", p, "2"));
    fesktemplates::storeItem(entries, feskTemplateItem("box", "box-1", p, "2"));
    QStringList values;
    for (const QVariant &v : items("box-1"))
        values << v.toMap().value("attr").toString() + "=" + v.toMap().value("value").toString() + "@"
                      + v.toMap().value("template").toString();
    // Replacing happens in place: "Ho" takes the front slot that "Hi" had. The b.js item is
    // appended behind n, and storing it a second time adds nothing. The n item has no template, so
    // nothing follows its @.
    EXPECT_EQ(values, (QStringList{"title=Ho@a.js", "n=1@", "title=Ho@b.js"}));

    // The copy must own its items. Moving box-2 rewrites the page of every item in it, and items
    // shared with box-1 would change along with them.
    ASSERT_TRUE(fesktemplates::duplicate(entries, "box-1", "box-2"));
    ASSERT_TRUE(fesktemplates::move(entries, "box-2", "all"));
    for (const QVariant &v : items("box-2"))
        EXPECT_EQ(v.toMap().value("pageID").toString(), QStringLiteral("all"));
    for (const QVariant &v : items("box-1"))
        EXPECT_EQ(v.toMap().value("pageID").toString(), QStringLiteral("2")) << "the original stays";
    // The result tells whether an entry was there, so a second removal answers false without harm.
    // By then box-2 is the one entry left for "box", hence the count of 1 below.
    EXPECT_TRUE(fesktemplates::removeEntry(entries, "box-1"));
    EXPECT_FALSE(fesktemplates::removeEntry(entries, "box-1"));
    EXPECT_EQ(fesktemplates::removeAllForFesk(entries, "box"), 1);
    EXPECT_TRUE(entries.isEmpty());
}

TEST(FeskUpdates, VersionsAndOutgrownInstances)
{
    // In German the dot groups thousands and the comma marks decimals, so a comparison that read
    // versions through the default locale could go wrong. This object keeps the earlier default so
    // it can be set back.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Parts compare as numbers, not text: 10 is above 2 and above 9, though "1" sorts before both.
    // Missing parts are not filled with zeros, so "1.0" counts as older than "1.0.0".
    const struct
    {
        const char *a, *b;
        int sign;
    } cases[] = {{"1.2.0", "1.10.0", -1}, {"2.0", "2.0", 0}, {"1.10", "1.9", 1}, {"1.0", "1.0.0", -1}};
    for (const auto &c : cases) {
        // Only the sign of the result counts; the expression reduces it to -1, 0 or 1 whatever its
        // size.
        const int r = compareFeskVersions(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    const QVariantList installed{QVariantMap{{"feskID", "box"}, {"version", "1.10.0"}, {"title", "Box"},
                                             {"feskRootDirName", "Box"}},
                                 QVariantMap{{"feskID", "same"}, {"version", "2.0"}}};
    // Four reports go in and one update comes out. "same" is already at its installed version, the
    // second-last text is not JSON, and "gone" has no installed record to compare with; none of
    // them may stop the others from being checked.
    const QVariantList updates = feskInstanceUpdates(
        {instanceJSON("box", "box-1", "1.2.0"), instanceJSON("same", "same-1", "2.0"), "not json",
         instanceJSON("gone", "gone-1", "0.1")},
        installed);
    // The locale goes back before the first ASSERT, because a failing ASSERT leaves the test at
    // once and later tests would then run in German.
    QLocale::setDefault(before);
    ASSERT_EQ(updates.size(), 1);
    const QVariantMap u = updates.first().toMap();
    EXPECT_EQ(u.value("feskUID").toString(), QStringLiteral("box-1"));
    // The two names are easy to swap: version is the installed one the instance would move to, and
    // currentVersion is the one the instance reported.
    EXPECT_EQ(u.value("version").toString(), QStringLiteral("1.10.0"));
    EXPECT_EQ(u.value("currentVersion").toString(), QStringLiteral("1.2.0"));
    // Singular and plural differ in two words, "instance, requires" and "instances, require", so
    // adding an s to the noun is not enough.
    EXPECT_EQ(feskUpdateCountLabel(1), QStringLiteral("1 Custom Fesk instance, requires attention."));
    EXPECT_EQ(feskUpdateCountLabel(3), QStringLiteral("3 Custom Fesk instances, require attention."));
}

TEST(FeskUpdates, StoredUpdateAddresses)
{
    // The address holds a query, an ampersand and a percent code, so decoding has to give back
    // each character and must not unescape %20.
    const QString address = QStringLiteral("https://example.org/feed.xml?a=1&b=%20");
    const QString scrambled = encyptString(address);
    EXPECT_FALSE(scrambled.startsWith("http"));
    EXPECT_NE(scrambled, address);
    EXPECT_EQ(decryptString(scrambled), address);
    EXPECT_EQ(checkUpdateXMLPath(scrambled), address);
    EXPECT_EQ(checkUpdateXMLPath(address), address) << "a plain stored address is read as it is";
    const struct
    {
        const char *typed;
        bool scrambled;
    } rules[] = {{"https://a.b/c", true}, {"http:", true}, {"http", false}, {"ftp://a", false}, {"", false}};
    // "http:" is already enough to be scrambled, while "http" without the colon is stored as
    // typed. Both still read back as they were typed, so a plain stored value must pass through
    // checkUpdateXMLPath untouched.
    for (const auto &r : rules) {
        const QString stored = storedUpdateURL(r.typed);
        EXPECT_EQ(stored != QString::fromUtf8(r.typed), r.scrambled) << r.typed;
        // What is read back: every address the builder accepts as one.
        if (QString::fromUtf8(r.typed).startsWith("http"))
            EXPECT_EQ(checkUpdateXMLPath(stored), QString::fromUtf8(r.typed)) << r.typed;
    }
}

TEST(FeskPaths, FolderNamesOldPathsAndTheOneRoot)
{
    // Slashes, backslashes and control characters become hyphens, so a title cannot name a nested
    // folder. A title that is empty or starts with a dot gives an empty name, which means no
    // usable folder, and callers have to handle that.
    const struct
    {
        const char *title, *folder;
    } names[] = {{"Bob's Gallery", "Bob's Gallery"}, {"a/b\\c", "a-b-c"}, {"tab\there", "tab-here"},
                 {"..", ""},                         {".", ""},            {".hidden", ""},
                 {"", ""}};
    for (const auto &n : names)
        EXPECT_EQ(feskFolderNameForTitle(n.title), QString::fromUtf8(n.folder)) << n.title;

    // This must stand before getFeskRootPath, which takes the root from the environment variable
    // set here.
    SupportFolder support;
    const QString root = getFeskRootPath();
    EXPECT_EQ(root, support.root() + "/fesks");
    // Whatever follows "/fesks/" is carried over to the present root, so a path under "Zunds 6"
    // ends up under "Zunds 7". A rest that climbs out with ".." is left as stored instead of being
    // joined to the root, and so is a path without a fesks folder.
    const struct
    {
        QString stored;
        QString current;
    } paths[] = {
        {"/Users/x/Library/Application Support/Zunds/fesks/Box/includes/a.js", root + "/Box/includes/a.js"},
        {support.dir.path() + "/Zunds 6/fesks/Box/a.css", root + "/Box/a.css"},
        {root + "/Box/a.css", root + "/Box/a.css"},
        {"/Users/x/Library/Application Support/Zunds/fesks/../../etc/passwd",
         "/Users/x/Library/Application Support/Zunds/fesks/../../etc/passwd"},
        {"/tmp/other/a.js", "/tmp/other/a.js"},
    };
    for (const auto &p : paths)
        EXPECT_EQ(currentFeskPath(p.stored), p.current) << p.stored.toStdString();
    EXPECT_EQ(getCustomFeskNameFromPath("/tmp/other/a.js"), QString());
    EXPECT_EQ(getCustomFeskNameFromPath(root + "/Box/a.css"), QStringLiteral("Box")) << "no record: the folder";

    const QVariantList installed{QVariantMap{{"feskID", "box"}, {"feskRootDirName", "Box"}},
                                 QVariantMap{{"feskID", "evil"}, {"feskRootDirName", "../x"}}};
    EXPECT_EQ(getCustomFeskDir(installed, "box", root), root + "/Box");
    // The recorded folder name "../x" would lead out of the root, so it is answered like an
    // unknown id, with an empty path. An empty result must not be used as a folder.
    EXPECT_EQ(getCustomFeskDir(installed, "evil", root), QString());
    EXPECT_EQ(getCustomFeskDir(installed, "none", root), QString());
    // The two results mean different things: no value when the record exists but lacks the key,
    // and an empty string when there is no record for the id.
    EXPECT_EQ(getCustomFeskAttr(installed, "box", "previewStyle"), std::nullopt);
    EXPECT_EQ(getCustomFeskAttr(installed, "none", "title"), std::optional<QString>(QString()));
}

TEST(FeskPaths, SafeNamesAndControlIcons)
{
    const struct
    {
        const char *typed, *id, *author;
    } names[] = {
        {"My Gallery", "my-gallery", "my-gallery"},
        {"my_gallery", "my-gallery", "my-gallery"},
        {"!!!", "my-mac", "my-"},
        {"Caf\u00e9", "caf", "caf"},
        {"Team's iMac", "teams-imac", "teams-"},
        {"Studio User", "studio-user", "studio-user"},
        {"", "my-mac", "my-"},
        {"a - b", "a---b", "a--b"},
        {"Work Laptop", "work-laptop", "work-"},
    };
    // The two forms differ where the name ends in a word for the computer: teams-imac against
    // teams-, work-laptop against work-, with the hyphen kept. A name with nothing usable falls
    // back to my-mac, and so to my-. In "a - b" both spaces and the hyphen each give a hyphen in
    // the id, while the author form has one fewer.
    for (const auto &n : names) {
        EXPECT_EQ(cleanMacName(QString::fromUtf8(n.typed)), QString::fromUtf8(n.id)) << n.typed;
        EXPECT_EQ(cleanMacNameForFesk(QString::fromUtf8(n.typed)), QString::fromUtf8(n.author)) << n.typed;
    }
    const struct
    {
        const char *type, *image;
    } icons[] = {{"label", "table-left-align-icon"},  {"idselector", "table-dropdown-icon"},
                 {"alignmentEdge", "toolbar-position"}, {"directionSeg", "anim-left"},
                 {"deviceSeg", "visibility-desktop"},   {"title", "table-title-icon"},
                 {"unknown", "table-title-icon"}};
    // A type without an icon of its own gets the one for "title", so the caller has an image name
    // to load even for unknown types.
    for (const auto &i : icons)
        EXPECT_EQ(getFeskTypeImage(QString::fromUtf8(i.type)), QString::fromUtf8(i.image)) << i.type;
}

TEST(FeskAttachments, ResourceNamesStayInsideTheResourcesFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Box";
    writeFile(folder + "/resources/a.js", "a");
    writeFile(dir.path() + "/secret.json", "{}");
    QDir().mkpath(folder + "/resources/sub");
    // The link has a plain name and lies in the right folder, but its target is outside. A check
    // of the name alone would accept it, so the resolved path has to be looked at too.
    ASSERT_TRUE(QFile::link(dir.path() + "/secret.json", folder + "/resources/link.json"));
    QString why;
    EXPECT_EQ(feskResourcePath(folder, "a.js", &why), folder + "/resources/a.js");
    // The refused names cover separators, the dot names, the empty name, a link leading out, a
    // folder in place of a file, and a line break.
    for (const char *name : {"../secret.json", "sub/a.js", "..", ".", "", "link.json", "sub", "a\nb.js"}) {
        // Cleared for each name, so that the reason left by an earlier one cannot satisfy the
        // check below.
        why.clear();
        EXPECT_EQ(feskResourcePath(folder, name, &why), QString()) << name;
        EXPECT_FALSE(why.isEmpty()) << name;
    }

    // Page rule: one record per path; project rule: equal ones go.
    const QVariantMap plain{{"Name", "a.js"}, {"Path", folder + "/resources/a.js"}};
    QVariantList page, project;
    // The answers differ between the lists. Adding the same resource again is true for the page,
    // which still holds one record, but false for the project, where nothing changed.
    EXPECT_TRUE(applyPageResource(page, "add", plain, plain));
    EXPECT_TRUE(applyPageResource(page, "add", plain, plain));
    EXPECT_EQ(page.size(), 1);
    EXPECT_TRUE(applyProjectResource(project, "add", plain, plain));
    EXPECT_FALSE(applyProjectResource(project, "add", plain, plain));
    EXPECT_TRUE(applyProjectResource(project, "remove", plain, plain));
    EXPECT_TRUE(project.isEmpty());
    // The first part and the trailing number fall away, and the rest is written with capitals and
    // spaces: grid-gallery becomes "Grid Gallery".
    EXPECT_EQ(missingFeskName("pelmora-grid-gallery-7"), QStringLiteral("Grid Gallery"));
}

TEST(FeskIndexStore, WritesChangeOneEntryAndAMissingEntryWritesNothing)
{
    QTemporaryDir dir;
    const FeskIndexStore store(dir.path());
    ASSERT_EQ(store.appendEntry({{"feskID", "a"}, {"title", "A"}}), FeskIndexStore::Result::Written);
    // Another writer appends meanwhile: the next change keeps its entry.
    ASSERT_EQ(FeskIndexStore(dir.path()).appendEntry({{"feskID", "b"}}), FeskIndexStore::Result::Written);
    // This store object was made before the other one wrote, so it must work from the file as it
    // is now. An entry list kept from its own append would drop "b" when written back.
    ASSERT_EQ(store.putEntry("a", {{"feskID", "a"}, {"title", "A2"}}, false), FeskIndexStore::Result::Written);
    QStringList ids;
    for (const QVariant &v : store.entries())
        ids << v.toMap().value("feskID").toString() + ":" + v.toMap().value("title").toString();
    // "a" is replaced where it stood and not moved to the end. "b" was stored without a title, so
    // nothing follows its colon.
    EXPECT_EQ(ids, (QStringList{"a:A2", "b:"}));

    QFile before(store.indexPath());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    EXPECT_EQ(store.putEntry("gone", {{"feskID", "gone"}}, false), FeskIndexStore::Result::Missing);
    // Opened anew after the call, so this reads what the path holds now. Comparing bytes instead
    // of entries also catches a rewrite that changes only the layout or the key order.
    QFile after(store.indexPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_EQ(store.removeEntry("a"), FeskIndexStore::Result::Written);
    EXPECT_EQ(store.entries().size(), 1);
}

TEST(FeskRecord, IndexEntriesOfTheBuilderAndTheInstaller)
{
    const QVariantMap record{{"feskID", "a-1"}, {"feskRef", "1"}, {"title", "A"}, {"version", "1.0.0"}};
    const QVariantMap builder = feskIndexEntry(record, "A", true);
    // The record has four keys, yet the builder's entry has eleven: it fills in defaults such as
    // bootstrap4. The installer's entry is not filled up that way, but both take the folder name
    // from the second argument.
    EXPECT_EQ(builder.size(), 11);
    EXPECT_EQ(builder.value("framework").toString(), QStringLiteral("bootstrap4"));
    EXPECT_EQ(builder.value("previewStyle").toString(), QStringLiteral("show-description"));
    const QVariantMap installer = feskIndexEntry(record, "A", false);
    EXPECT_FALSE(installer.contains("framework"));
    EXPECT_FALSE(installer.contains("helpURL")) << "keys the record lacks stay out";
    EXPECT_EQ(installer.value("feskRootDirName").toString(), QStringLiteral("A"));
    EXPECT_EQ(feskRecordKeys().size(), 22);
    EXPECT_EQ(feskCreationKeys().size(), 16);

    QTemporaryDir dir;
    // An absent file and an unreadable one both give no value. The error text is optional for the
    // caller, and the damaged file has to set it.
    EXPECT_FALSE(readFeskDataFile(dir.path() + "/none.fesk"));
    writeFile(dir.path() + "/bad.fesk", "not an archive");
    QString error;
    EXPECT_FALSE(readFeskDataFile(dir.path() + "/bad.fesk", &error));
    EXPECT_FALSE(error.isEmpty());
    // The same key list that describes a record is handed to the writer, and the title must come
    // back unchanged from the file.
    ASSERT_TRUE(writeFeskDataFile(dir.path() + "/data.fesk", record, feskRecordKeys()));
    EXPECT_EQ(readFeskDataFile(dir.path() + "/data.fesk")->value("title").toString(), QStringLiteral("A"));
}

TEST(ComponentTemplates, ShortCodesPageAndSite)
{
    FeskShortCodePage page;
    // The two names differ on purpose: %pageName% shows pageNameProj with its space, while
    // %pageFileName% is built from name in lower case plus the suffix, giving about-us.html.
    page.pageNameProj = "About Us";
    page.name = "About-Us";
    page.title = "About";
    page.suffix = "html";
    FeskShortCodeValues values;
    values.xUserName = "zunds";
    EXPECT_EQ(applyFeskShortCodes("%pageName%|%pageTitle%|%pageFileName%|%xUserName%|%isPreview%", page, values),
              QStringLiteral("About Us|About|about-us.html|zunds|false"));
    // Without a page, the page codes are replaced by nothing instead of being left in the text, so
    // only the bracket and the bar remain in front of "zunds".
    EXPECT_EQ(applyFeskShortCodesGlobal("[%pageTitle%|%xUserName%]", values), QStringLiteral("[|zunds]"));
    // Percent signs that start no code leave the text as it is; a code right
    // after one is still filled.
    const struct
    {
        const char *text, *filled;
    } percents[] = {
        {"width:100%;a%20b%", "width:100%;a%20b%"},
        {"100%%pageTitle%", "100%About"},
        {"%%xUserName%%", "%zunds%"},
        {"50% off %", "50% off %"},
    };
    // A percent sign that opens no known code is copied and the search goes on at the next one. In
    // "100%%pageTitle%" the first sign stays and the second opens the code, which gives
    // "100%About". Pairing the first two signs would miss it.
    for (const auto &c : percents) {
        EXPECT_EQ(applyFeskShortCodes(QString::fromUtf8(c.text), page, values), QString::fromUtf8(c.filled)) << c.text;
    }
    EXPECT_EQ(applyFeskShortCodesGlobal("100%%pageTitle%", values), QStringLiteral("100%"));
    // The extension decides and its case does not matter. Json shares the js folder, php goes to
    // includes, and txt ends up in css.
    EXPECT_EQ(componentTemplateFolder("a.JS"), QStringLiteral("js"));
    EXPECT_EQ(componentTemplateFolder("a.json"), QStringLiteral("js"));
    EXPECT_EQ(componentTemplateFolder("a.php"), QStringLiteral("includes"));
    EXPECT_EQ(componentTemplateFolder("a.txt"), QStringLiteral("css"));
}

// An update applied while a check of the page's earlier report is still
// under way: the stale answer lists nothing, and a report the page wrote
// before the update reached it does not list the instance again.
TEST(ComponentUpdateCheck, AnAppliedUpdateIsNotListedAgainByAStaleReport)
{
    ComponentDocument::Host host;
    // The installed version stays at 1.10.0 throughout, so by version alone the 1.2.0 report below
    // would be found outdated each time it is checked.
    host.installed = [] {
        return QVariantList{QVariantMap{{"feskID", "box-7"}, {"version", "1.10.0"}, {"title", "Box"},
                                        {"feskRootDirName", "Box"}}};
    };
    // The script goes nowhere, so the page does not take up the new version, which is exactly the
    // state in which it still sends its old report.
    host.executeJS = [](const QString &) {};
    ComponentDocument components(host);
    QList<QVariantList> found;
    QObject::connect(&components, &ComponentDocument::updatesFound,
                     [&](const QVariantList &updates) { found << updates; });
    const QString report = R"({"feskID":"box-7","feskUID":"box-7-1","version":"1.2.0","pageID":"1"})";

    components.checkFesksForUpdates({report});
    // The answer comes through a signal, possibly after the call has returned, so the test waits
    // for it. The record it carries is the one applied below.
    ASSERT_TRUE(waitUntil([&] { return found.size() == 1; }));
    const QVariantMap record = found.first().first().toMap();
    EXPECT_EQ(record.value("version").toString(), QStringLiteral("1.10.0"));

    // The order of these three calls is the point of the test. The first check must not be waited
    // for, or it would no longer be open when the update goes in; the last one starts after the
    // update but still carries the old version.
    components.checkFesksForUpdates({report}); // under way when the update goes in
    components.processFeskUpdate(record);
    components.checkFesksForUpdates({report}); // written before the page had the new version
    // A signal that must not come cannot be waited for, so pending checks get time to finish
    // first. The count covers signals, not records, so even an empty list sent out would fail
    // here.
    settle(500);
    EXPECT_EQ(found.size(), 1);
}
