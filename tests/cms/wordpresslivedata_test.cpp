// Live WordPress data: the post records with their fallbacks, what the site
// may put into a page (made inert), the fetch against a loopback https site
// (the order of requests, custom post types, stale and refused fetches).
#include "cms/wordpress/wordpressfunctions.h"
#include "cms/wordpress/wordpresslivedata.h"

#include "support/loopbackhttps.h"
#include "support/uitesthelpers.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Text that does not parse, or whose top level is an array, comes back as an empty map, because
// toMap() on any other kind of variant gives an empty one. A slip in a fixture therefore shows up
// as fallback texts in the record, not as a parse error. Arrays are parsed in the tests
// themselves.
QVariantMap json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).toVariant().toMap();
}

// A plain success with the JSON content type. Tests that need a redirect or an HTML page build
// their Response by hand.
LoopbackHttps::Response jsonAnswer(const QByteArray &body)
{
    return LoopbackHttps::Response{200, body, "application/json"};
}

} // namespace

TEST(WordpressLiveData, APostRecordTakesWhatTheSiteSaysElseItsFallbacks)
{
    QStringList found;
    // Three cases of custom field meet here: "price" is asked for and present, "colour" is asked
    // for but absent, and "secret" is present but not asked for.
    const QVariantMap full = wordpresslive::postRecord(
        json(R"({"title":{"rendered":"Tom&#8217;s <script>alert(1)</script>post"},
                 "content":{"rendered":"<p onclick=\"x()\">Body</p><iframe src=\"https://e.vil\"></iframe>"},
                 "excerpt":{"rendered":"<p>Hello</p>"}, "date":"2024-01-02", "modified":"",
                 "link":"https://site.test/a'b(c)/",
                 "_embedded":{"wp:featuredmedia":[{"source_url":"javascript:alert(1);",
                     "media_details":{"sizes":{"medium":{"source_url":"https://site.test/m.jpg"}}},
                     "alt_text":"<b>alt</b>"}],
                     "author":[{"name":"Ann <i>", "url":"https://ann.test"}]},
                 "post-meta-fields":{"price":["12", "13"], "secret":["x"]}})"),
        {QStringLiteral("price"), QStringLiteral("colour")}, &found);
    // A missing key also reads as an empty string here, so an expected "" does not tell an absent
    // value from an empty one. Absence of "secret" is checked with contains() for that reason.
    auto v = [&](const char *key) { return full.value(QLatin1String(key)).toString().toStdString(); };
    // The numeric reference is decoded to the curly apostrophe, and the script element goes
    // together with the text inside it.
    EXPECT_EQ(v("title"), "Tom\u2019s post");
    // Ordinary markup survives in the content. The onclick attribute is dropped from the
    // paragraph, and the iframe leaves nothing behind.
    EXPECT_EQ(v("content"), "<p>Body</p>");
    EXPECT_EQ(v("excerpt"), "<p>Hello</p>");
    EXPECT_EQ(v("excerptText"), "Hello");
    EXPECT_EQ(v("publishDate"), "2024-01-02");
    EXPECT_EQ(v("editDate"), ""); // present, though empty
    // The quote and both brackets are percent-encoded, so the address cannot end a quoted
    // attribute or a CSS url() it is put into.
    EXPECT_EQ(v("url"), "https://site.test/a%27b%28c%29/");
    EXPECT_EQ(v("thumbURL"), ""); // not a web address
    // Each picture size is judged by itself: refusing the full-size address does not take the
    // medium one with it.
    EXPECT_EQ(v("thumbURLMedium"), "https://site.test/m.jpg");
    // Alternative text and author name keep their tags as escaped, visible text, whereas the title
    // loses its script element.
    EXPECT_EQ(v("thumbAltText"), "&lt;b&gt;alt&lt;/b&gt;");
    EXPECT_EQ(v("author"), "Ann &lt;i&gt;");
    // The fixture's author has a name and an address but no description, so the fallback text is
    // used.
    EXPECT_EQ(v("authorBio"), "This is the placeholder for a authors bio.");
    // Field values arrive as lists, and the first entry counts: "12" out of "12" and "13".
    EXPECT_EQ(v("price"), "12");
    EXPECT_FALSE(full.contains(QStringLiteral("secret")));
    // The found list holds requested fields the record really had, so neither "colour" nor
    // "secret" is in it.
    EXPECT_EQ(found, QStringList{QStringLiteral("price")});

    // An empty post takes the fallback for each text, and a null pointer is accepted where the
    // caller does not want the found fields.
    const QVariantMap empty = wordpresslive::postRecord({}, {}, nullptr);
    EXPECT_EQ(empty.value(QStringLiteral("title")).toString(), QStringLiteral("Post Title"));
    EXPECT_EQ(empty.value(QStringLiteral("content")).toString(),
              QStringLiteral("Just another amazing wordpress theme, built with Zunds."));
    EXPECT_EQ(empty.value(QStringLiteral("excerpt")).toString(),
              QStringLiteral("This is the except placeholder for the post."));
    EXPECT_EQ(empty.value(QStringLiteral("publishDate")).toString(), QStringLiteral("01/01/2020"));
    EXPECT_EQ(empty.value(QStringLiteral("url")).toString(), QString());
    // An answer of another shape gives no records.
    EXPECT_TRUE(wordpresslive::postRecords(QVariant(QVariantMap{{QStringLiteral("code"), 1}}), {}, nullptr).isEmpty());
}

TEST(WordpressLiveData, MenusWidgetsSlugsAddressesAndCanvasCounts)
{
    // Top-level entries are kept, whether the parent is the string "0" or the number 0. The entry
    // with parent 5 and the one without a parent are left out, so four entries become two.
    const QVariantList menu = wordpresslive::menuItems(QJsonDocument::fromJson(R"([
        {"menu_item_parent":"0","title":"Home","url":"https://s.test/"},
        {"menu_item_parent":5,"title":"Child","url":"https://s.test/c"},
        {"title":"No parent","url":"https://s.test/n"},
        {"menu_item_parent":0,"title":"<b>News</b>","url":"javascript:x"}])").toVariant());
    // An assertion, not an expectation, because the at() calls below need both entries to exist.
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu.at(1).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("&lt;b&gt;News&lt;/b&gt;"));
    // The entry stays in the menu with its address emptied; a refused address does not remove the
    // item.
    EXPECT_EQ(menu.at(1).toMap().value(QStringLiteral("url")).toString(), QString());

    // The second widget is an empty object. It is still counted and is filled with fallbacks, so
    // the number of widgets matches what the site sent.
    const QVariantList widgets = wordpresslive::widgets(QJsonDocument::fromJson(R"([
        {"id":"side%bar-1","content":"<p>Hi</p><script>x()</script>"}, {}])").toVariant());
    ASSERT_EQ(widgets.size(), 2);
    EXPECT_EQ(widgets.at(0).toMap().value(QStringLiteral("id")).toString(), QStringLiteral("sidebar-1"));
    EXPECT_EQ(widgets.at(0).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Widget"));
    EXPECT_EQ(widgets.at(0).toMap().value(QStringLiteral("content")).toString(), QStringLiteral("<p>Hi</p>"));
    // The id "0" is a fallback and not the position, which would be 1 for this widget.
    EXPECT_EQ(widgets.at(1).toMap().value(QStringLiteral("id")).toString(), QStringLiteral("0"));
    EXPECT_EQ(widgets.at(1).toMap().value(QStringLiteral("content")).toString(), QStringLiteral("No Content"));

    // Letters are lowered and the space becomes an underscore. In the next line the dots, slash
    // and question mark drop out, since the slug becomes part of a request path.
    EXPECT_EQ(wordpresslive::customPostSlug(QStringLiteral("Fruit Basket")), QStringLiteral("fruit_basket"));
    EXPECT_EQ(wordpresslive::customPostSlug(QStringLiteral("../x?y")), QStringLiteral("xy"));
    // The site serves a post type where the theme registered it.
    for (const char *name : {"T-Shirt", "3D Prints", "Case Study"})
        EXPECT_EQ(wordpresslive::customPostSlug(QLatin1String(name)), wordpressPostTypeSlug(QLatin1String(name))) << name;

    struct Address
    {
        const char *address;
        // True when siteAddressProblem returns no problem, which means the address may be asked,
        // not that the fetch will succeed.
        bool fetched;
    };
    // Only a missing address is refused before asking: plain http to any
    // host is asked, and what is no web address fails in the fetch itself.
    for (const Address &a : {Address{"https://site.test", true}, Address{"http://127.0.0.1:8080/", true},
                             Address{"http://site.test/", true}, Address{"   ", false}, Address{"", false}})
        EXPECT_EQ(!wordpresslive::siteAddressProblem(QString::fromLatin1(a.address)).has_value(), a.fetched)
            << a.address;

    // The canvas's counts: the site's post count less one (9 without it).
    WordpressLiveData data;
    // With no post groups the two name and count arrays are not written at all, only the line of
    // totals.
    EXPECT_EQ(wordpresslive::previewSimScripts(data),
              QStringList{QStringLiteral("wordpressSimMenuItems = 0; wpSimPostCount = 9; wpSimLoadedWidgetCount = 0;")});
    // The count is held as text. "10" less one gives 9, the same number as the default, so the
    // last line of both expectations is equal.
    data.site.insert(QStringLiteral("postCount"), QStringLiteral("10"));
    // The group of ordinary posts is called "master-post" in the data but "post" in the script.
    // The second name has an apostrophe, which needs no escape because the script puts names in
    // double quotes.
    data.postGroups = {QVariantMap{{QStringLiteral("name"), QStringLiteral("master-post")},
                                   {QStringLiteral("array"), QVariantList{QVariantMap{}, QVariantMap{}}}},
                       QVariantMap{{QStringLiteral("name"), QStringLiteral("it's")}, {QStringLiteral("array"), QVariantList{}}}};
    // Order matters: both arrays are reset first, then each group pushes its name and its count
    // together, so that one index fits both arrays. The totals come last.
    EXPECT_EQ(wordpresslive::previewSimScripts(data),
              (QStringList{QStringLiteral("wpSimPostNameArray = [];wpSimLoadedPostCountArray= [];"),
                           QStringLiteral("wpSimPostNameArray.push(\"post\");"),
                           QStringLiteral("wpSimLoadedPostCountArray.push(2);"),
                           QStringLiteral("wpSimPostNameArray.push(\"it's\");"),
                           QStringLiteral("wpSimLoadedPostCountArray.push(0);"),
                           QStringLiteral("wordpressSimMenuItems = 0; wpSimPostCount = 9; wpSimLoadedWidgetCount = 0;")}));
}

TEST(WordpressLiveLoader, FetchesASiteOverHttpsWithItsCustomPostTypes)
{
    // Declared before the loader, so it is destroyed after it and outlives any request the loader
    // still has open.
    LoopbackHttps site;
    ASSERT_TRUE(site.isListening());
    site.route(QStringLiteral("/wp/wp-json/"),
               jsonAnswer(R"({"name":"Tom's <b>Site</b>","description":"Tagline","home":"https://s.test/"})"));
    site.route(QStringLiteral("/wp/wp-json/wp/v2/posts"),
               jsonAnswer(R"([{"title":{"rendered":"One"},"post-meta-fields":{"price":["5"]}},{"title":{"rendered":"Two"}}])"));
    site.route(QStringLiteral("/wp/wp-json/wp/v2/pages"), jsonAnswer(R"([{"title":{"rendered":"About"}}])"));
    // One answer carries the post limit, the menu and the widgets; its max_posts of 10 is what
    // later reads as postCount.
    site.route(QStringLiteral("/wp/wp-json/wp/v2/zunds_preview"),
               jsonAnswer(R"({"max_posts":10,"menu":[{"menu_item_parent":0,"title":"Home","url":"https://s.test/"}],
                             "widgets":[{"id":"sidebar-1","name":"Side","content":"<p>W</p>"}]})"));
    // The price here is 7 and that of the ordinary post is 5, so a mix-up of the two groups would
    // show.
    site.route(QStringLiteral("/wp/wp-json/wp/v2/case_study"),
               jsonAnswer(R"([{"title":{"rendered":"Study"},"post-meta-fields":{"price":["7"]}}])"));
    // A name with a dash is served under the key the theme registers.
    site.route(QStringLiteral("/wp/wp-json/wp/v2/t_shirt"), jsonAnswer(R"([{"title":{"rendered":"Blue"}}])"));

    WordpressLiveLoader loader;
    loader.setTlsConfiguration(site.clientConfiguration());
    // Both spies are attached before the fetch starts, so no signal can be missed.
    QSignalSpy finished(&loader, &WordpressLiveLoader::loadingFinished);
    QSignalSpy custom(&loader, &WordpressLiveLoader::customPostsLoaded);
    // The address has a path and no slash at its end, and the post types are given by display
    // name. "Empty Type" has no route on the server, which makes its request fail while the others
    // succeed.
    WordpressLiveLoader::Request request{QStringLiteral("P1"), site.origin() + QStringLiteral("/wp"),
                                         {QStringLiteral("Case Study"), QStringLiteral("T-Shirt"), QStringLiteral("Empty Type")},
                                         {QStringLiteral("price")}};
    ASSERT_TRUE(loader.getWordpressSiteData(request));
    // A second fetch while one runs changes nothing.
    EXPECT_FALSE(loader.getWordpressSiteData(request));
    // The custom posts are the last stage: by the time their signal arrives, loadingFinished has
    // been sent once and the loader is idle again.
    ASSERT_TRUE(waitUntil([&] { return custom.count() == 1; }, 30000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(loader.busy());

    const WordpressLiveData &d = loader.data(QStringLiteral("P1"));
    EXPECT_EQ(d.site.value(QStringLiteral("name")).toString(), QStringLiteral("Tom's &lt;b&gt;Site&lt;/b&gt;"));
    EXPECT_EQ(d.site.value(QStringLiteral("postCount")).toString(), QStringLiteral("10"));
    // One group of ordinary posts and three custom types make four; a type whose request fails
    // still gets its group.
    ASSERT_EQ(d.postGroups.size(), 4);
    QStringList names;
    for (const QVariant &g : d.postGroups)
        names << g.toMap().value(QStringLiteral("name")).toString();
    // The ordinary posts lead and the types follow in the order of the request, each under its
    // slug, whichever answer came first.
    EXPECT_EQ(names, (QStringList{QStringLiteral("master-post"), QStringLiteral("case_study"), QStringLiteral("t_shirt"),
                                  QStringLiteral("empty_type")}));
    EXPECT_EQ(d.postGroups.at(0).toMap().value(QStringLiteral("array")).toList().size(), 2);
    EXPECT_EQ(d.postGroups.at(1).toMap().value(QStringLiteral("array")).toList().value(0).toMap().value(QStringLiteral("price")),
              QStringLiteral("7"));
    EXPECT_EQ(d.postGroups.at(2).toMap().value(QStringLiteral("array")).toList().size(), 1);
    EXPECT_TRUE(d.postGroups.at(3).toMap().value(QStringLiteral("array")).toList().isEmpty()); // 404: empty
    EXPECT_EQ(d.pages.size(), 1);
    EXPECT_EQ(d.menuItems.size(), 1);
    EXPECT_EQ(d.widgets.size(), 1);
    // "price" occurs in both the posts and the case studies but is listed once.
    EXPECT_EQ(d.foundFields, QStringList{QStringLiteral("price")});

    // A fetch again starts afresh: the lists are not doubled.
    ASSERT_TRUE(loader.getWordpressSiteData(request));
    // The spy adds up over both fetches, so the second one is done at a count of 2.
    ASSERT_TRUE(waitUntil([&] { return custom.count() == 2; }, 30000));
    EXPECT_EQ(loader.data(QStringLiteral("P1")).postGroups.size(), 4);
}

TEST(WordpressLiveLoader, RefusedAddressesAndSilentSitesFetchNothing)
{
    WordpressLiveLoader loader;
    QSignalSpy started(&loader, &WordpressLiveLoader::loadingStarted);
    // A missing address is turned down at once by the return value, without loadingStarted being
    // sent.
    EXPECT_FALSE(loader.getWordpressSiteData({QStringLiteral("P"), QString(), {}, {}}));
    EXPECT_EQ(started.count(), 0);

    // What is no web address is read from nowhere: the fetch fails, and says so.
    QSignalSpy failed(&loader, &WordpressLiveLoader::loadingFailed);
    for (const char *address : {"file:///etc/", "ftp://site.test/"}) {
        // The spy keeps its earlier signals, so each round waits for exactly one more than it
        // began with.
        const int before = failed.count();
        // The return value says that the fetch began. The refusal of the scheme arrives later,
        // through loadingFailed.
        ASSERT_TRUE(loader.getWordpressSiteData({QStringLiteral("P"), QString::fromLatin1(address), {}, {}})) << address;
        ASSERT_TRUE(waitUntil([&] { return failed.count() == before + 1; }, 30000)) << address;
    }

    // A site that redirects from https down to plain http, and one whose
    // index is not JSON: the fetch fails, with the failure reported.
    LoopbackHttps site;
    site.route(QStringLiteral("/a/wp-json/"),
               LoopbackHttps::Response{302, {}, "text/plain", {{"Location", "http://site.test/wp-json/"}}});
    site.route(QStringLiteral("/b/wp-json/"), LoopbackHttps::Response{200, "<html>", "text/html"});
    // Needed from here on, because the addresses above never reached the https server.
    loader.setTlsConfiguration(site.clientConfiguration());
    for (const char *path : {"/a", "/b"}) {
        const int before = failed.count();
        ASSERT_TRUE(loader.getWordpressSiteData({QStringLiteral("P"), site.origin() + QLatin1String(path), {}, {}}));
        ASSERT_TRUE(waitUntil([&] { return failed.count() == before + 1; }, 30000)) << path;
    }
    // Four failed fetches for the same project leave no post groups behind.
    EXPECT_TRUE(loader.data(QStringLiteral("P")).postGroups.isEmpty());
}
