// The WordPress data popover's filling from the live-data loader's lists:
// counts, texts, tooltips, status pictures and height.
#include "cms/wordpress/wordpresssimdata.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Builds one group in the shape the loader uses, a name and an array of posts titled "Post 0",
// "Post 1" and so on. A count of 0 gives a group with an empty array.
QVariantMap wpSimGroup(const char *name, int posts)
{
    QVariantList array;
    for (int i = 0; i < posts; ++i)
        array << QVariantMap{{QStringLiteral("title"), QStringLiteral("Post %1").arg(i)}};
    return {{QStringLiteral("name"), QString::fromLatin1(name)}, {QStringLiteral("array"), array}};
}

} // namespace

TEST(WordpressSimData, TheListsFillThePopover)
{
    struct Case
    {
        const char *what;
        WordpressSimData data;
        const char *address;
        int posts, customPosts, fields, pages, widgets, menus;
        const char *info, *customPostsTip, *fieldsTip, *pagesTip;
        bool customPostTick, fieldTick, widgetTick, menuTick;
        int height;
    };
    WordpressSimData full;
    // Ordinary posts appear in two groups, of 4 and 3. The later one counts, so 3 posts are
    // expected and not 7. The custom posts do add up: 2 products and 5 events make 7.
    full.postGroups = {wpSimGroup("master-post", 4), wpSimGroup("product", 2), wpSimGroup("master-post", 3),
                       wpSimGroup("event", 5)};
    // A field may be a plain string or a map with a name; both forms count and both appear in the
    // tooltip.
    full.customFields = {QStringLiteral("price"),
                         QVariantMap{{QStringLiteral("name"), QStringLiteral("colour")}}};
    full.pages = {QVariantMap{{QStringLiteral("title"), QStringLiteral("About")}},
                  QVariantMap{{QStringLiteral("title"), QStringLiteral("Contact")}}};
    full.widgetZones = {QVariantMap{{QStringLiteral("id"), QStringLiteral("sidebar-1")}}};
    // Menu items are merely counted, so empty maps are enough.
    full.menuItems = {QVariantMap{}, QVariantMap{}, QVariantMap{}};
    full.liveSiteData = {{QStringLiteral("name"), QStringLiteral("Shop")}};

    // Posts but no custom types, fields, widgets or menus; no site dictionary.
    WordpressSimData postsOnly;
    postsOnly.postGroups = {wpSimGroup("master-post", 2)};

    // The info text shows the host alone, without scheme or closing slash, and the default site
    // name when the address is empty. The site's own name, "Shop", is not used for it. Posts alone
    // leave the height at 70 and all four pictures as crosses.
    const Case cases[] = {
        {"full", full, "https://shop.example.com/", 3, 7, 2, 2, 1, 3,
         "Simulation content from shop.example.com.", "Custom Posts: product, event",
         "Custom Fields: price, colour", "Pages: About, Contact", true, true, true, true, 290},
        {"empty", WordpressSimData(), "", 0, 0, 0, 0, 0, 0, "Simulation content from My Zunds Website.",
         "Custom Posts: ", "Custom Fields: ", "Pages: ", false, false, false, false, 70},
        {"posts only", postsOnly, "http://blog.example.org", 2, 0, 0, 0, 0, 0,
         "Simulation content from blog.example.org.", "Custom Posts: ", "Custom Fields: ", "Pages: ", false,
         false, false, false, 70},
    };
    // The four status pictures share the same two icon names, so the table needs just a flag for
    // each.
    const auto icon = [](bool tick) {
        return tick ? QStringLiteral("tick-icon") : QStringLiteral("cross-icon");
    };
    for (const Case &c : cases) {
        // Names the table row in a failure message, since the checks below are the same lines for
        // each row.
        SCOPED_TRACE(c.what);
        const WordpressSimDataSummary s = wordpressSimDataSummary(c.data, QString::fromLatin1(c.address));
        EXPECT_EQ(s.postsText, QStringLiteral("Posts: %1").arg(c.posts));
        EXPECT_EQ(s.customPostsText, QStringLiteral("Custom Posts: %1").arg(c.customPosts));
        EXPECT_EQ(s.customFieldsText, QStringLiteral("Custom Fields: %1").arg(c.fields));
        EXPECT_EQ(s.pagesText, QStringLiteral("Pages: %1").arg(c.pages));
        EXPECT_EQ(s.widgetZonesText, QStringLiteral("Widget Zones: %1").arg(c.widgets));
        EXPECT_EQ(s.menuItemsText, QStringLiteral("Menu Items: %1").arg(c.menus));
        EXPECT_EQ(s.simulationInfo, QString::fromLatin1(c.info));
        EXPECT_EQ(s.customPostsToolTip, QString::fromLatin1(c.customPostsTip));
        EXPECT_EQ(s.customFieldsToolTip, QString::fromLatin1(c.fieldsTip));
        EXPECT_EQ(s.pagesToolTip, QString::fromLatin1(c.pagesTip));
        EXPECT_EQ(s.customPostIcon, icon(c.customPostTick));
        EXPECT_EQ(s.customFieldIcon, icon(c.fieldTick));
        EXPECT_EQ(s.widgetDataIcon, icon(c.widgetTick));
        EXPECT_EQ(s.menuDataIcon, icon(c.menuTick));
        EXPECT_EQ(s.popoverHeight, c.height);
    }
}
