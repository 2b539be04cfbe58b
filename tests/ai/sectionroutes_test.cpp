// The section and component routes: the listing's filters, paging and notes,
// the insert zones with hidden global areas, and the scripts the canvas gets.
#include "ai/bridge/sectionroutes.h"

#include "bridgetestsupport.h"
#include "fakedocumenthost.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::FakeDocumentHost;

namespace {

// Prints a reply on one line so that a test can compare it whole with a string. QJsonObject keeps
// its keys sorted, so the expected texts must list members alphabetically, such as "limit" before
// "nextOffset", whatever order the handler inserted them in.
QString sectionCompact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// 300 sections: every third "Hero" (Dark in every sixth), the rest split
// over "about" and "structure", three without a category.
QList<QVariantMap> sectionFixture()
{
    QList<QVariantMap> list;
    for (int i = 0; i < 300; ++i) {
        QVariantMap s{{"name", QStringLiteral("Section %1").arg(i)},
                      {"path", QStringLiteral("/lib/s%1.zund").arg(i)},
                      {"type", "core"},
                      {"library", "core"}};
        // Indexes 0, 3, 6 up to 297 give 100 "Hero" sections. Half of them, the even ones, carry
        // "dark hero" as keyword and the other half "light hero", which is where the 50 matches of
        // the two-word search come from.
        if (i % 3 == 0) {
            s.insert("category", "Hero");
            s.insert("keyword", i % 6 == 0 ? "dark hero" : "light hero");
        } else if (i == 1 || i == 2 || i == 4) {
            // no category
        } else {
            // A remainder of 1 gives "about" and 2 gives "structure". Since 1, 2 and 4 were taken
            // out above, 98 and 99 are left, and with the 100 "Hero" sections that makes 297 of
            // the 300. The expected counts below depend on this split, so a change here means
            // changing them too.
            s.insert("category", i % 3 == 1 ? "about" : "structure");
            s.insert("description", "columns");
        }
        list << s;
    }
    return list;
}

TEST(SectionListing, FiltersPagesAndNotes)
{
    // Built once and shared by the cases, as the listing only reads the entries. The expected
    // numbers hold only while no case changes them.
    const QJsonArray entries = sectionLibraryEntries(sectionFixture());
    struct Case
    {
        const char *name;
        QMap<QString, QString> query;
        const char *expected; // the reply without its `zunds`
    };
    // The cases fix the arithmetic of paging. A limit is brought into 1 to 100 while
    // requestedLimit still reports what was asked: 500 becomes 100, and "zero" reads as 0 and
    // becomes 1. A negative offset becomes 0, but one past the end stays as it is and returns
    // nothing. The dark "Hero" search finds exactly the default limit of 50, so hasMore must be
    // false and nextOffset null at that edge. The note about no matches belongs to a total of 0,
    // not to an empty page.
    const Case cases[] = {
        {"categories", {{"action", "categories"}, {"limit", "3"}},
         R"({"categories":[{"count":98,"name":"about"},{"count":100,"name":"Hero"},{"count":99,"name":"structure"}],)"
         R"("ok":true,"openProject":true,"total":300})"},
        {"category any case", {{"category", " hero\n"}, {"limit", "2"}},
         R"({"hasMore":true,"limit":2,"nextOffset":2,"offset":0,"ok":true,"openProject":true,"requestedLimit":2,)"
         R"("returned":2,"total":100})"},
        {"unknown category", {{"category", "Footer"}},
         R"({"error":"Invalid Zund category: Footer","ok":false,"validCategories":["about","Hero","structure"]})"},
        {"two words", {{"search", "hero  DARK"}},
         R"({"hasMore":false,"limit":50,"nextOffset":null,"offset":0,"ok":true,"openProject":true,)"
         R"("requestedLimit":50,"returned":50,"total":50})"},
        {"limit above the maximum", {{"limit", "500"}},
         R"({"hasMore":true,"limit":100,"nextOffset":100,"notes":["The requested limit exceeds the maximum of 100 )"
         R"(Zunds per request. Use offset to retrieve additional results."],"offset":0,"ok":true,)"
         R"("openProject":true,"requestedLimit":500,"returned":100,"total":300})"},
        {"limit zero and text", {{"limit", "zero"}, {"offset", "-4"}},
         R"({"hasMore":true,"limit":1,"nextOffset":1,"offset":0,"ok":true,"openProject":true,"requestedLimit":0,)"
         R"("returned":1,"total":300})"},
        {"offset beyond", {{"offset", "1000"}},
         R"({"hasMore":false,"limit":50,"nextOffset":null,"offset":1000,"ok":true,"openProject":true,)"
         R"("requestedLimit":50,"returned":0,"total":300})"},
        {"nothing matches", {{"search", "zebra"}},
         R"({"hasMore":false,"limit":50,"nextOffset":null,"notes":["No Zunds matched the supplied filters. Try )"
         R"(another category or search term."],"offset":0,"ok":true,"openProject":true,"requestedLimit":50,)"
         R"("returned":0,"total":0})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject reply = sectionLibraryListing(entries, c.query);
        // The page of sections would bury the paging fields in a long string. Its size is still
        // covered by "returned", and its content is checked on one entry after the loop.
        reply.remove("zunds");
        EXPECT_EQ(sectionCompact(reply), QString::fromUtf8(c.expected));
    }

    QJsonObject page = sectionLibraryListing(entries, {{"category", "structure"}, {"limit", "1"}});
    const QJsonObject first = page.value("zunds").toArray().first().toObject();
    // Index 2 would be the first "structure" section, but the fixture leaves it without a
    // category, so the first match is index 5.
    EXPECT_EQ(first.value("path").toString(), "/lib/s5.zund");
    // The section's own description, "columns", comes first and the text for its category is
    // joined on after it.
    EXPECT_TRUE(first.value("description").toString().startsWith("columns - Structure Zunds contain layout"));
    EXPECT_FALSE(first.contains("keyword")); // members without a value are left out
}

TEST(SectionInsertZones, HiddenAreasMoveIntoThePage)
{
    struct Case
    {
        const char *name;
        const char *entry;
        bool nav;
        bool footer;
        // Script text, not a plain name: 'nav' and 'footer' carry their quotes, while AP stands
        // bare as a variable of the canvas script. The insert route puts it unchanged after
        // "targetZundZone = ".
        const char *zone;
        const char *select;
        qlonglong position;
    };
    // When the area asked for is hidden, the section goes to that end of the page instead, and the
    // position follows from the end, not from the request. A hidden top turns position 1 into 0,
    // before the first section, and a hidden bottom turns 0 into 1, after the last. A location
    // that is out of range or not a number counts as not given, so the zone is AP and the position
    // 1.
    const Case cases[] = {
        {"defaults", R"({})", true, true, "AP", "", 1},
        {"top area shown", R"({"insertLocation":0,"insertPosition":0})", true, true, "'nav'", "", 0},
        {"top area hidden", R"({"insertLocation":0,"insertPosition":1})", false, true, "AP",
         "Zunds.sections.selectPageEdge('first');", 0},
        {"bottom area hidden", R"({"insertLocation":2,"insertPosition":0})", true, false, "AP",
         "Zunds.sections.selectPageEdge('last');", 1},
        {"bottom area shown", R"({"insertLocation":2})", false, true, "'footer'", "", 1},
        {"location out of the table", R"({"insertLocation":7})", true, true, "AP", "", 1},
        {"location as text", R"({"insertLocation":"0"})", true, true, "AP", "", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SectionInsertStep step =
            sectionInsertStep(QJsonDocument::fromJson(c.entry).object(), c.nav, c.footer);
        EXPECT_EQ(step.zone, QString::fromUtf8(c.zone));
        EXPECT_EQ(step.selectScript, QString::fromUtf8(c.select));
        EXPECT_EQ(step.position, c.position);
    }
}

// Stands in for the library and the canvas. Scripts and section inserts go into the one list,
// calls, so a test can check their order relative to each other. The lists and the two area flags
// are public, and a test changes them between requests to play a library or page that has changed.
class FakeLibrary : public BridgeLibraryHost
{
public:
    QList<QVariantMap> sectionList = sectionFixture();
    // The three differ in what an insert needs. "Heading" is a core component and is known to the
    // routes by its action, "1,1", not by its feskID of "0". "Map" is custom and has HTML.
    // "Gallery" is listed but has none, so it can't be inserted. The key "catergory" is spelt as
    // the listing's reply spells it.
    QList<QVariantMap> componentList = {
        {{"title", "Heading"}, {"type", "core"}, {"action", "1,1"}, {"feskID", "0"}, {"catergory", "text"}},
        {{"title", "Map"}, {"type", "custom"}, {"action", "<div>map</div>"}, {"feskID", "map-1"}},
        {{"title", "Gallery"}, {"type", "custom"}, {"feskID", "gal-2"}},
    };
    bool nav = true;
    bool footer = true;
    QStringList calls;

    QList<QVariantMap> sections() const override { return sectionList; }
    QList<QVariantMap> components() const override { return componentList; }
    QString customComponentHTML(const QString &id) const override
    {
        return id == QLatin1String("map-1") ? QStringLiteral("<div>map</div>") : QString();
    }
    bool activePageShowsNav() const override { return nav; }
    bool activePageShowsFooter() const override { return footer; }
    void runCanvasScript(const QString &script) override { calls << script; }
    void insertSection(const QString &path, qlonglong position) override
    {
        calls << QStringLiteral("insert %1 %2").arg(path).arg(position);
    }
};

// Calls the handler for the path away from the main thread, then returns its reply as compact
// JSON. The lambda works on locals by reference, so the call has to be over before the reply is
// read. A path other than the three named ones goes to the component insert handler, so a mistyped
// path in a test ends up there.
QString libraryRoute(FakeDocumentHost &host, const char *method, const char *path, const QByteArray &body = {},
                     QMap<QString, QString> query = {})
{
    BridgeRequest r;
    r.method = QString::fromUtf8(method);
    r.path = QString::fromUtf8(path);
    r.body = QString::fromUtf8(body);
    r.query = query;
    QJsonObject reply;
    zunds::test::runOffMainThread([&] {
        if (r.path == QLatin1String("/zund-sections"))
            reply = handleSectionListRoute(&host, r);
        else if (r.path == QLatin1String("/zund-section/insert"))
            reply = handleSectionInsertRoute(&host, r);
        else if (r.path == QLatin1String("/fesk-element"))
            reply = handleComponentListRoute(&host, r);
        else
            reply = handleComponentInsertRoute(&host, r);
    });
    return sectionCompact(reply);
}

TEST(SectionRoutes, InsertsRunInOrderAndCountOnlyLibrarySections)
{
    FakeDocumentHost host;
    host.addProject(QStringLiteral("AAAA0001"), QStringLiteral("Alpha"));
    FakeLibrary library;
    host.fakeLibrary = &library;
    // With the top area hidden, an insert at location 0 has to select the page's first section
    // before it sets the zone.
    library.nav = false;

    // Two of the four entries run. The third names a path that is not in the library's list and
    // the fourth has no path, and both are passed over without an error or a count.
    EXPECT_EQ(libraryRoute(host, "POST", "/zund-section/insert",
                           R"({"zunds":[{"zundPath":"/lib/s1.zund","insertLocation":0},)"
                           R"({"zundPath":"/lib/s2.zund","targetID":"l7","insertPosition":0},)"
                           R"({"zundPath":"/etc/passwd"},{"note":"no path"}]})"),
              R"({"insertedZunds":2,"ok":1})");
    // Each insert is a group: select if needed, set the zone, insert, then report completion. The
    // zone is set again for each section, as the one before may have used another.
    EXPECT_EQ(library.calls,
              QStringList({"Zunds.sections.selectPageEdge('first');", "targetZundZone = AP;", "insert /lib/s1.zund 0",
                           "zundAddComplete();", R"(Zunds.sections.selectByLayerID("l7");)", "targetZundZone = AP;",
                           "insert /lib/s2.zund 0", "zundAddComplete();"}));

    // The request's defaults stand for entries without their own.
    library.calls.clear();
    library.nav = true;
    // The first entry takes both defaults and lands in the footer at 0. The second overrides only
    // the location, so it goes to 'nav' but keeps the request's position of 0.
    EXPECT_EQ(libraryRoute(host, "POST", "/zund-section/insert",
                           R"({"insertLocation":2,"insertPosition":0,"zunds":[{"zundPath":"/lib/s1.zund"},)"
                           R"({"zundPath":"/lib/s3.zund","insertLocation":0}]})"),
              R"({"insertedZunds":2,"ok":1})");
    EXPECT_EQ(library.calls, QStringList({"targetZundZone = 'footer';", "insert /lib/s1.zund 0", "zundAddComplete();",
                                          "targetZundZone = 'nav';", "insert /lib/s3.zund 0", "zundAddComplete();"}));

    library.calls.clear();
    // A target ID ends up inside a quoted script string, so one containing a quote is refused and
    // returned in the reply, and the insert does not run.
    EXPECT_EQ(libraryRoute(host, "POST", "/zund-section/insert",
                           R"({"zunds":[{"zundPath":"/lib/s1.zund","targetID":"l1\");alert(1);//"}]})"),
              R"({"error":"Invalid targetID","insertedZunds":0,"ok":0,"targetID":"l1\");alert(1);//"})");
    EXPECT_EQ(libraryRoute(host, "POST", "/zund-section/insert", R"({"action":"insert"})"),
              R"({"insertedZunds":0,"ok":0})");
    const QString malformed = libraryRoute(host, "POST", "/zund-section/insert", "[1");
    // The text in details is the parser's own wording, so only the frame around it is compared.
    EXPECT_TRUE(malformed.startsWith(R"({"details":")") && malformed.endsWith(R"(","error":"Invalid JSON body","ok":false})"))
        << malformed.toStdString();
    // Covers the three requests above together, since calls was last cleared before the first of
    // them.
    EXPECT_TRUE(library.calls.isEmpty());

    const QString listing = libraryRoute(host, "GET", "/zund-sections", {}, {{"action", "categories"}});
    EXPECT_TRUE(listing.contains(R"("total":300)")) << listing.toStdString();
    // The project is still added to the host; closing the window alone is enough for the routes to
    // report none open.
    host.windowOpen = false;
    EXPECT_EQ(libraryRoute(host, "GET", "/zund-sections"), R"({"error":"No project open","ok":false})");
}

// Listings are answered from an index kept between requests; a change to the
// library's list (a section renamed, one removed) shows in the next reply.
TEST(SectionRoutes, ListingFollowsLibraryChanges)
{
    FakeDocumentHost host;
    host.addProject(QStringLiteral("AAAA0001"), QStringLiteral("Alpha"));
    FakeLibrary library;
    host.fakeLibrary = &library;
    const QMap<QString, QString> search{{"search", "harbour"}};

    // The first request finds nothing, but it makes the index exist before the library changes.
    // Without it the later replies could come from a fresh index and prove nothing.
    EXPECT_TRUE(libraryRoute(host, "GET", "/zund-sections", {}, search).contains(R"("total":0)"));
    // Renamed in place, so the list still has 300 entries. An index that watched only the length
    // would miss it.
    library.sectionList[7].insert("name", "Harbour view");
    const QString renamed = libraryRoute(host, "GET", "/zund-sections", {}, search);
    EXPECT_TRUE(renamed.contains(R"("total":1)") && renamed.contains(R"("path":"/lib/s7.zund")"))
        << renamed.toStdString();

    library.sectionList.removeAt(0); // a "Hero" section
    const QString categories = libraryRoute(host, "GET", "/zund-sections", {}, {{"action", "categories"}});
    EXPECT_TRUE(categories.contains(R"({"count":99,"name":"Hero"})") && categories.contains(R"("total":299)"))
        << categories.toStdString();
    // The renamed section has moved from index 7 to 6 after the removal and must still be found,
    // once.
    EXPECT_TRUE(libraryRoute(host, "GET", "/zund-sections", {}, search).contains(R"("total":1)"));
}

// Case-insensitive search matches beyond ASCII as well as within it.
TEST(SectionListing, SearchIgnoresCaseBeyondAscii)
{
    QList<QVariantMap> sections = {
        {{"name", "Café Éclair"}, {"path", "/lib/a.zund"}, {"category", "about"}},
        {{"name", "STRASSE plan"}, {"path", "/lib/b.zund"}, {"category", "about"}},
        {{"name", "Plain hero"}, {"path", "/lib/c.zund"}, {"category", "hero"}},
    };
    const QJsonArray entries = sectionLibraryEntries(sections);
    struct Case
    {
        const char *search;
        int total;
    };
    // The words of a search may come in any order, and each must occur in the entry: "éclair CAFÉ"
    // finds "Café Éclair". "plan" finds only the second section, as "Plain" has an i in between,
    // and "a" finds all three.
    const Case cases[] = {{"éclair CAFÉ", 1}, {"strasse", 1}, {"PLAIN Hero", 1},
                          {"É", 1},           {"plan", 1},    {"a", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(
            sectionLibraryListing(entries, {{"search", QString::fromUtf8(c.search)}}).value("total").toInt(),
            c.total);
    }
}

TEST(ComponentRoutes, ListingAndInsertsAtTheTarget)
{
    FakeDocumentHost host;
    host.addProject(QStringLiteral("AAAA0001"), QStringLiteral("Alpha"));
    FakeLibrary library;
    host.fakeLibrary = &library;

    // The core component is listed with its action as feskID, and that is the ID an insert has to
    // send back. The custom ones keep their own feskID, and their HTML is not part of the listing.
    EXPECT_EQ(libraryRoute(host, "GET", "/fesk-element"),
              R"({"fesks":[{"catergory":"text","feskID":"1,1","title":"Heading","type":"core"},)"
              R"({"feskID":"map-1","title":"Map","type":"custom"},{"feskID":"gal-2","title":"Gallery","type":"custom"}],)"
              R"("ok":true,"openProject":true})");

    // Two of five are inserted. "gal-2" is listed but has no HTML, the markup is no known ID, and
    // the number 7 is not text.
    EXPECT_EQ(libraryRoute(host, "POST", "/fesk-element/insert",
                           R"({"targetID":"l4","insertPosition":2,"fesks":[{"feskID":"1,1"},{"feskID":"map-1"},)"
                           R"({"feskID":"gal-2"},{"feskID":"<img src=x onerror=alert(1)>"},{"feskID":7}]})"),
              R"({"insertedFesks":2,"ok":1})");
    // The script gets the type, the content, the ID and then the position. A core component passes
    // its ID as content as well, a custom one its HTML.
    EXPECT_EQ(library.calls,
              QStringList({R"(addFeskToPage("core", "1,1", "1,1", 2, false, Zunds.sections.byLayerID("l4"), false);)",
                           R"(addFeskToPage("custom", "<div>map</div>", "map-1", 2, false, Zunds.sections.byLayerID("l4"), false);)"}));

    library.calls.clear();
    // Components need a target. Without one nothing is inserted and the reply has no error text,
    // whereas a section without a target still goes into the page.
    EXPECT_EQ(libraryRoute(host, "POST", "/fesk-element/insert", R"({"fesks":[{"feskID":"1,1"}]})"),
              R"({"insertedFesks":0,"ok":0})");
    EXPECT_EQ(libraryRoute(host, "POST", "/fesk-element/insert",
                           R"({"targetID":"l4'+x+'","fesks":[{"feskID":"1,1"}]})"),
              R"({"error":"Invalid targetID","insertedFesks":0,"ok":0,"targetID":"l4'+x+'"})");
    EXPECT_TRUE(library.calls.isEmpty());
}

} // namespace
