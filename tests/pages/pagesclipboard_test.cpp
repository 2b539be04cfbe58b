// Pages copied in the navigator and pasted: the clipboard format, the
// duplicate in the same project, the merge into another project, and the
// checks a pasted page record goes through.
#include "code/codepagehooks.h"
#include "model/archive/plainplist.h"
#include "pages/pagenames.h"
#include "pages/pagesclipboard.h"
#include "platform/datapasteboard.h"

#include "pagetestsupport.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Runs page copy and paste end to end against an in-memory pasteboard and a scripted canvas. A
// PagesClipProject joins one project fixture to one clipboard, and two of them on the same board
// act as the source and the target of a paste. Copying asks the canvas for page payloads, adds the
// page records and dependencies, and writes one encoded record; pasting decodes it and duplicates
// or merges depending on whether the project ID matches. The later tests feed in malformed records
// and code pages directly.
class PagesClipTestPasteboard : public DataPasteboard
{
public:
    Contents contents;
    int writes = 0;
    bool writeData(const QString &type, const QByteArray &bytes) override
    {
        // Counting writes lets a test tell an untouched board from one that was rewritten.
        ++writes;
        // The contents are replaced as a whole, so no type or data from an earlier write lingers
        // beside the new one.
        contents = Contents();
        contents.types = {type};
        contents.data.insert(type, bytes);
        return true;
    }
    // The requested types are ignored and everything is handed back, so the caller has to pick out
    // its own type.
    Contents read(const QStringList &) override { return contents; }
};

// One open project with a pages clipboard on the shared test pasteboard; the
// merge host answers swatch 5 -> 9 and records what it was given.
struct PagesClipProject
{
    // Declared before the clipboard, so it is destroyed after it; the clipboard is built on the
    // fixture's ops() and its callbacks reach into the fixture.
    PagesFixture fixture;
    // Not owned. Tests declare the board before the projects so that it outlives them.
    PagesClipTestPasteboard *board;
    std::unique_ptr<PagesClipboard> clipboard;
    QVariantList classesInserted;
    QStringList alerts;
    // Empty until a test fills it, which means that the merge reports no renumbered swatches by
    // default.
    QVariantList swatchChanges;

    PagesClipProject(const QString &projectID, PagesClipTestPasteboard *pasteboard) : board(pasteboard)
    {
        fixture.activeID = projectID;
        // The callbacks capture this, so a PagesClipProject must stay at the address where it was
        // built. They read the fixture when called, not when installed.
        PagesClipboard::Host h;
        h.activeProjectID = [this] { return fixture.activeID; };
        h.evaluate = [this](const QString &script, std::function<void(const QVariant &)> done) {
            fixture.canvas.evaluate(script, std::move(done));
        };
        h.executeJS = [this](const QString &script) { fixture.canvas.executeJS(script); };
        // The one class rule refers to swatch 5 through its CSS variable. That link lets the merge
        // test see whether the rule follows the swatch when its ID changes.
        h.copySource = [this]() -> std::optional<ObjectClipboardSource> {
            ObjectClipboardSource s;
            s.projectID = fixture.activeID;
            s.classRecords = {QVariantMap{{"name", ".hero"}, {"breakpoint", "1"},
                                          {"rules", "color:var(--swatch-var-5);"}}};
            s.swatches = {QVariantMap{{"swatchID", "5"}, {"swatchName", "Brand"}}};
            return s;
        };
        h.merge.insertPastedGlobalColours = [this](const QVariantList &) { return swatchChanges; };
        h.merge.insertPastedClasses = [this](const QVariantList &classes) {
            classesInserted = classes;
            return QVariantList{};
        };
        h.errorAlert = [this](const QString &m) { alerts << m; };
        h.pasteboard = board;
        clipboard = std::make_unique<PagesClipboard>(fixture.ops(), std::move(h));
    }

    // The canvas answers the copy of these pages with their containers.
    void canvasAnswersCopy(const QStringList &ids)
    {
        QVariantList answer;
        for (const QString &id : ids) {
            // Each item is itself JSON text inside the payload, which is turned into text again
            // below, so the HTML is reached only after two rounds of parsing.
            const QVariantMap payload{
                {"items", QStringList{QString::fromUtf8(QJsonDocument::fromVariant(QVariantMap{
                              {"html", QStringLiteral("<div class=\"page\" id=\"pc-%1\"><div class=\"zund hero\">x</div></div>")
                                           .arg(id)}}).toJson(QJsonDocument::Compact))}},
                {"classes", QStringList{"hero"}},
                {"assets", QStringList{}},
                {"colours", QStringList{"5"}},
                {"interactions", QStringList{}},
                {"widgets", QStringList{}},
                {"framework", "bootstrap5"}};
            answer << QVariantMap{{"id", id}, {"payload", QString::fromUtf8(QJsonDocument::fromVariant(payload).toJson())}};
        }
        // The key is the exact script text, so the IDs must be given in the order in which copy()
        // will ask for them: {"1", "2"} is stored under "1,2", and a copy of "2,1" would not match
        // it.
        fixture.canvas.answers.insert(QStringLiteral("copyZundPageDataToPasteboard(\"%1\");").arg(ids.join(',')), answer);
    }
};

QVariantMap pagesClipDecoded(const PagesClipTestPasteboard &board)
{
    // A failed decode turns into an empty map, so the caller's checks fail on missing values
    // instead of reading an empty optional.
    return decodePagesClipboard(board.contents.data.value(kPagesClipboardType)).value_or(QVariantMap{});
}

} // namespace

TEST(PagesClipboard, copyWritesPagesWithTheirRecordsAndDependencies)
{
    PagesClipTestPasteboard board;
    PagesClipProject a("AAAA1111", &board);
    const QString about = a.fixture.addPage("About");
    a.canvasAnswersCopy({"1", about});

    bool written = false;
    // The canned answer is stored for the two real pages only, so the unknown ID has to be dropped
    // before the script is built. The fake canvas answers during the call, which is why written
    // can be checked straight after it.
    a.clipboard->copy({"1", about, "not-a-page"}, [&](bool ok) { written = ok; });
    ASSERT_TRUE(written);
    const QVariantMap d = pagesClipDecoded(board);
    EXPECT_EQ(d.value("project_ID").toString(), "AAAA1111");
    // This marker is required: the decoder refuses a record that lacks it.
    EXPECT_EQ(d.value("paste_pages").toInt(), 1);
    EXPECT_EQ(d.value("items").toStringList(), (QStringList{"1", about}));
    const QVariantList data = d.value("data").toList();
    ASSERT_EQ(data.size(), 2);
    const QVariantMap second = data.at(1).toMap();
    EXPECT_EQ(second.value("pageID").toString(), about);
    EXPECT_EQ(second.value("page_object").toMap().value("name").toString(), "About");
    // The .hero rule uses swatch 5, so the class and the swatch record must travel together for
    // the colour to resolve in another project.
    EXPECT_EQ(second.value("color_classes").toList().size(), 1);
    EXPECT_EQ(second.value("colours").toList().first().toMap().value("swatchID").toString(), "5");
}

TEST(PagesClipboard, aFailedCanvasAnswerLeavesTheClipboardAlone)
{
    // A null, a text and a map are tried because a usable answer is a list with one map per page.
    // The handler is called directly, without going through the canvas.
    for (const QVariant &answer : {QVariant(), QVariant(QStringLiteral("text")), QVariant(QVariantMap{{"id", "1"}})}) {
        PagesClipTestPasteboard board;
        PagesClipProject a("AAAA1111", &board);
        EXPECT_FALSE(a.clipboard->copyAnswered({"1"}, answer));
        EXPECT_EQ(board.writes, 0);
        EXPECT_EQ(a.alerts, QStringList{"There was a problem copying the selected pages."});
    }
}

TEST(PagesClipboard, pasteIntoTheSameProjectDuplicates)
{
    PagesClipTestPasteboard board;
    PagesClipProject a("AAAA1111", &board);
    a.canvasAnswersCopy({"1"});
    a.clipboard->copy({"1"});
    // Clears the scripts sent while copying, so the calls checked below can only come from the
    // paste.
    a.fixture.canvas.scripts.clear();
    EXPECT_EQ(a.clipboard->paste(), PagesClipboard::PasteResult::Duplicated);
    const QVariantList call = a.fixture.lastCall("createNewPage");
    // The script's arguments are checked by position, so adding or moving one means updating these
    // indexes. Position 8 carries the ID of the page being copied.
    ASSERT_EQ(call.size(), 17);
    EXPECT_EQ(call.at(12).toBool(), true); // a copy of the page's own content
    EXPECT_EQ(call.at(8).toString(), "1");
    // The merge step must not run when source and target are the same project.
    EXPECT_EQ(a.fixture.callCount("addZundsObjsToLocalCopyArray"), 0);
}

TEST(PagesClipboard, pasteIntoAnotherProjectMergesThenPastesAgainWithFreshIdsAndNames)
{
    PagesClipTestPasteboard board;
    PagesClipProject a("AAAA1111", &board);
    const QString about = a.fixture.addPage("About");
    a.canvasAnswersCopy({about});
    a.clipboard->copy({about});

    PagesClipProject b("BBBB2222", &board);
    // From here the colour hook reports that swatch 5 became 9, and the later merge steps have to
    // apply that change.
    b.swatchChanges = {QVariantMap{{"old", "5"}, {"new", "9"}}};
    // B has a page with the copied page's id already, so the pasted one gets another.
    b.fixture.state.pageData.append(pageObj::create());
    b.fixture.state.pageData.last()->setPageId(about);
    b.fixture.state.pageData.last()->setName("Other");

    // The same clipboard is pasted twice. The first paste finds "About" free; the second finds it
    // taken by the first and gets "About-1".
    for (const QString &expectedName : {QStringLiteral("About"), QStringLiteral("About-1")}) {
        b.fixture.canvas.scripts.clear();
        ASSERT_EQ(b.clipboard->paste(), PagesClipboard::PasteResult::Imported);
        const pageObjPtr pasted = b.fixture.state.pageData.last();
        EXPECT_EQ(pasted->name(), expectedName);
        EXPECT_NE(pasted->pageId(), about);
        EXPECT_TRUE(isValidPageID(pasted->pageId()));
        EXPECT_EQ(b.fixture.ops().currentActivePage(), pasted->pageId());

        const QVariantList call = b.fixture.lastCall("addZundsObjsToLocalCopyArray");
        ASSERT_EQ(call.size(), 6);
        EXPECT_EQ(call.at(0).toString(), "[Zunds Page Element]");
        // The container ID in the HTML is built from the page ID, so it must change with it;
        // otherwise the pasted markup would still point to the copied page's ID.
        EXPECT_TRUE(call.at(2).toString().contains(QStringLiteral("id=\"pc-%1\"").arg(pasted->pageId())));
        EXPECT_FALSE(call.at(2).toString().contains(QStringLiteral("id=\"pc-%1\"").arg(about)));
        // Compared as text, which works because the map keeps its keys sorted and "new" comes
        // before "old".
        EXPECT_EQ(call.at(4).toString(), "{\"new\":\"9\",\"old\":\"5\"}");
        // The class rules follow the swatch's new id before the classes go in.
        const QVariantMap rule = b.classesInserted.first().toMap().value("data").toList().first().toMap();
        EXPECT_EQ(rule.value("rules").toString(), "color:var(--swatch-var-9);");
        // The copied markup already belongs to a page named "About", so the rename call is checked
        // only when the name had to change.
        if (expectedName != QLatin1String("About")) {
            const QVariantList rename = b.fixture.lastCall("updatePageName");
            EXPECT_EQ(rename, (QVariantList{"About-1", pasted->pageId()}));
        }
    }
    // Home, "Other" and the two pasted pages.
    EXPECT_EQ(b.fixture.state.pageData.size(), 4);
    EXPECT_GT(b.fixture.unsaved, 0);
}

TEST(PagesClipboard, pastedPageRecordsAreMadeSafeForTheProject)
{
    // ID "4" and the names "Home" and "about" are in use, while the ID "7" used by most rows is
    // free.
    QList<pageObjPtr> existing = {pageObj::create()};
    existing.first()->setName("Home");
    existing.append(pageObj::create());
    existing.last()->setPageId("4");
    existing.last()->setName("about");

    struct Case
    {
        const char *what;
        QVariantMap object;
        QString sourceID;
        QString name, suffix, customURL;
        bool newID;
    };
    // Each row departs from a plain record in one respect. "About" clashes with the existing
    // "about" despite its capital and takes "-1", yet keeps ID "7", since name and ID are settled
    // separately.
    const QList<Case> cases = {
        {"free id and name stay", {{"name", "Team"}, {"pageSuffix", "php"}}, "7", "Team", "php", "", false},
        {"taken id", {{"name", "Team"}}, "4", "Team", "html", "", true},
        {"id that is no number", {{"name", "Team"}}, "1);alert(1", "Team", "html", "", true},
        {"name taken in another case", {{"name", "About"}}, "7", "About-1", "html", "", false},
        {"index is never a pasted name", {{"name", "Index"}}, "7", "Index-1", "html", "", false},
        {"name cleaned like a typed one", {{"name", "../a b"}}, "7", checkPageName("../a b"), "html", "", false},
        {"unknown suffix", {{"name", "T"}, {"pageSuffix", "../../x"}}, "7", "T", "html", "", false},
        {"custom address cleaned", {{"name", "T"}, {"customURL", "a//b"}}, "7", "T", "html", checkCustomURL("a//b"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PastedPageRecord r = pastedPageRecord(c.object, c.sourceID, existing, std::nullopt);
        EXPECT_EQ(r.page->name(), c.name);
        EXPECT_EQ(r.page->pageSuffix(), c.suffix);
        EXPECT_EQ(r.page->customURL(), c.customURL);
        // An empty newPageID means that the source ID was kept; it is filled only when the page
        // was given another one.
        EXPECT_EQ(!r.newPageID.isEmpty(), c.newID);
        EXPECT_TRUE(isValidPageID(r.page->pageId()));
        EXPECT_NE(r.page->pageId(), "4");
        // newPageName follows the same pattern: empty when "Team" stays "Team", filled when
        // "About" becomes "About-1" or when cleaning altered the name.
        EXPECT_EQ(r.newPageName.isEmpty(), c.name == c.object.value("name").toString());
    }

    // Attachments: bytes travel, a path only when the source project lists it.
    const QVariantList attachments = {
        QVariantMap{{"Name", "a.css"}, {"Path", "/src/a.css"}},
        QVariantMap{{"Name", "b.css"}, {"Path", "/home/u/.ssh/id_rsa"}},
        QVariantMap{{"Name", "c.css"}, {"Path", "/etc/passwd"}, {"Data", QByteArray("c{}")}},
        QVariantMap{{"Name", "../../x"}, {"Data", QByteArray("x")}},
    };
    // Two of the four remain. a.css stays because its path is listed and c.css because it brings
    // its bytes; b.css has an unlisted path and no bytes, and the last is dropped for its name
    // even though it has bytes.
    const PastedPageRecord r = pastedPageRecord({{"name", "T"}, {"pageAttachments", attachments}}, "7", existing,
                                                QStringList{"/src/a.css"});
    const QVariantList kept = r.page->pageAttachments();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.at(0).toMap().value("Path").toString(), "/src/a.css");
    EXPECT_EQ(kept.at(1).toMap().value("Name").toString(), "c.css");
    // Once the bytes are present the path is not carried over.
    EXPECT_FALSE(kept.at(1).toMap().contains("Path"));
}

TEST(PagesClipboard, clipboardContentThatIsNoPagesCopyIsIgnored)
{
    // A complete, valid entry. The cases below alter it or its wrapper, so a refusal can be traced
    // to the part that was changed.
    const QVariantMap entry{{"project_ID", "AAAA1111"}, {"framework", ""}, {"classes", QVariantList{}},
                            {"asset_classes", QVariantList{}}, {"color_classes", QVariantList{}},
                            {"assets", QVariantList{}}, {"temp_assets", QVariantList{}},
                            {"colours", QVariantList{}}, {"interactions", QVariantList{}},
                            {"widgets", QVariantList{}}, {"items", QVariantList{}},
                            {"pageID", "3"}, {"page_object", QVariantMap{{"name", "P"}}}};
    auto bytes = [](const QVariant &v) { return archive::writePlainPlist(v); };
    // These are refused as a whole: bytes that are no property list, a list at the top level, a
    // record without the marker, and a malformed project ID.
    EXPECT_FALSE(decodePagesClipboard(QByteArray("not a plist")));
    EXPECT_FALSE(decodePagesClipboard(bytes(QVariantList{entry})));
    EXPECT_FALSE(decodePagesClipboard(bytes(QVariantMap{{"project_ID", "AAAA1111"}, {"data", QVariantList{entry}}})));
    EXPECT_FALSE(decodePagesClipboard(bytes(QVariantMap{{"project_ID", "../x"}, {"paste_pages", 1}})));

    QVariantMap badID = entry;
    badID.insert("pageID", "3');alert(1);//");
    QVariantMap noRecord = entry;
    noRecord.remove("page_object");
    // Inside an accepted record, bad parts are dropped one by one: of items "3" and "x" only "3"
    // stays, and of three entries only the one with a numeric ID and a page record.
    const auto d = decodePagesClipboard(bytes(QVariantMap{{"project_ID", "AAAA1111"}, {"paste_pages", 1},
                                                          {"items", QVariantList{"3", "x"}},
                                                          {"data", QVariantList{entry, badID, noRecord}}}));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->value("items").toStringList(), QStringList{"3"});
    EXPECT_EQ(d->value("data").toList().size(), 1);

    // A paste of such content changes nothing.
    PagesClipTestPasteboard board;
    PagesClipProject b("BBBB2222", &board);
    // Writes a bare list without its wrapper straight to the board, bypassing copy().
    board.writeData(kPagesClipboardType, bytes(QVariantList{entry}));
    EXPECT_EQ(b.clipboard->paste(), PagesClipboard::PasteResult::Nothing);
    EXPECT_EQ(b.fixture.state.pageData.size(), 1);
}

namespace {

// The code-page scan of the code-page subsystem, as a fake that finds one class.
struct PagesClipCodeScan : CodePageHooks
{
    QStringList scanned;
    QVariantMap collectPageCodeResources(const QString &pageID, const QString &code) override
    {
        // Records the page ID together with the code, so the test can check both which page was
        // scanned and what text was passed.
        scanned << pageID + QLatin1Char(':') + code;
        return {{"classes", QStringList{"hero"}}, {"assets", QStringList{}}};
    }
};

} // namespace

TEST(PagesClipboard, aCodePageCopiesTheResourcesItsCodeNames)
{
    auto scan = std::make_shared<PagesClipCodeScan>();
    NeighbourHook<CodePageHooks>::install(scan);
    PagesClipTestPasteboard board;
    PagesClipProject a("AAAA1111", &board);
    const QString code = a.fixture.addPage("Code");
    const QString plain = a.fixture.addPage("Plain");
    getPageObjWithID(code, a.fixture.ops().pages())->setType("code");
    getPageObjWithID(code, a.fixture.ops().pages())->setPageCode("<h1 class=\"hero\">x</h1>");
    // The canvas knows nothing of a code page's classes.
    QVariantList answer;
    // Both pages get the same empty payload, so any class found in the result must come from the
    // code scan.
    for (const QString &id : {code, plain})
        answer << QVariantMap{{"id", id},
                              {"payload", QString::fromUtf8(QJsonDocument::fromVariant(QVariantMap{
                                              {"items", QStringList{}}, {"classes", QStringList{}}, {"assets", QStringList{}},
                                              {"colours", QStringList{}}, {"interactions", QStringList{}},
                                              {"widgets", QStringList{}}, {"framework", "bootstrap5"}}).toJson())}};
    const bool ok = a.clipboard->copyAnswered({code, plain}, answer);
    // The hook is shared beyond this test, so it is removed before the first ASSERT; a failing
    // ASSERT returns at once and would leave the fake installed for later tests.
    NeighbourHook<CodePageHooks>::install(nullptr);
    ASSERT_TRUE(ok);
    // Only the page of type "code" is scanned. The local shared pointer keeps the fake alive after
    // its removal.
    EXPECT_EQ(scan->scanned, QStringList{code + ":<h1 class=\"hero\">x</h1>"});
    const QVariantList data = pagesClipDecoded(board).value("data").toList();
    ASSERT_EQ(data.size(), 2);
    // The scan gave just the name "hero"; the single entry is the matching class record from the
    // copy source.
    EXPECT_EQ(data.at(0).toMap().value("classes").toList().size(), 1);
    EXPECT_TRUE(data.at(1).toMap().value("classes").toList().isEmpty());
}
