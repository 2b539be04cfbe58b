// What an exported page tells search engines and social sites: canonical
// link, robots element, Twitter and Open Graph cards, their pictures copied
// into the site and listed in the sitemap.
#include "exportfixture.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// The fixture with social cards: "About Us" has its own card with a local
// picture for Twitter and a hosted one for Open Graph; the site has a
// default card that the other pages fall back to.
void addCards(ExportFixture &fixture)
{
    // The space in "card one.png" is deliberate: the file keeps it on disk, while addresses in the
    // page and the sitemap must show it as card%20one.png. A failed ASSERT_TRUE leaves only this
    // helper, which is why it returns void; the calling test goes on.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(fixture.path("pics/card one.png")));
    ASSERT_TRUE(image.save(fixture.path("pics/shared.png")));
    pageObjPtr about = fixture.state.pageData.at(1);
    // The quotes and the ampersand must come out as entities inside the content attribute, and the
    // line break in the description must become a space.
    about->setSocialCardTitle("Team \"A\" & co");
    about->setSocialCardDesc("Who we are\nand why");
    about->setSocialCardImgPath(fixture.path("pics/card one.png"));
    about->setFacebookCardImgPath("https://cdn.example.net/og.png");
    about->setSocialCardTypeTwitter("summary_large_image");
    // This is the setting behind the nofollow that the first test expects of the private page.
    fixture.state.pageData.at(5)->setRobotFollowLinks("0");
    fixture.state.twitterUserName = "@garden";
    fixture.state.facebookAppID = "4242";
    fixture.state.siteName = "Garden";
    archive::Value card = archive::Value::dictionary();
    card.insert("socialCardTitle", archive::Value::string("Garden site"));
    card.insert("socialCardDesc", archive::Value::string("Plants"));
    card.insert("socialCardImgPath", archive::Value::string(fixture.path("pics/shared.png")));
    // An empty path here means no Open Graph picture at all: the Twitter picture is not used in
    // its place, which the home page check relies on.
    card.insert("facebookCardImgPath", archive::Value::string(""));
    fixture.state.globalSocialCardData = card;
}

} // namespace

TEST(PageMeta, cardsCanonicalAndRobotsInTheExportedPages)
{
    ExportFixture fixture;
    addCards(fixture);
    bool ok = false;
    const ExportReport report = fixture.exportTo("site", ExportSettings(), &ok);
    // Without a finished export the checks below would only report missing text, so the test stops
    // here and prints the export's own errors.
    ASSERT_TRUE(ok) << exportProblemLines(report.errors).join('\n').toStdString();
    const QString root = fixture.path("site");

    const QString about = readExportedText(root + "/about-us/index.html");
    for (const char *element : {
             "<link rel=\"canonical\" href=\"https://example.org/about-us/\">",
             "<meta name=\"robots\" content=\"index, follow\">",
             "<meta name=\"twitter:card\" content=\"summary_large_image\">",
             "<meta name=\"twitter:site\" content=\"@garden\">",
             "<meta name=\"twitter:title\" content=\"Team &quot;A&quot; &amp; co\">",
             "<meta name=\"twitter:description\" content=\"Who we are and why\">",
             "<meta name=\"twitter:image\" content=\"https://example.org/img/card%20one.png\">",
             "<meta property=\"og:type\" content=\"website\">",
             "<meta property=\"og:site_name\" content=\"Garden\">",
             "<meta property=\"og:url\" content=\"https://example.org/about-us/\">",
             "<meta property=\"fb:app_id\" content=\"4242\">",
             "<meta property=\"og:image\" content=\"https://cdn.example.net/og.png\">",
         })
        EXPECT_TRUE(about.contains(element)) << element;
    // On disk the name is unescaped, unlike the address checked above.
    EXPECT_TRUE(QFileInfo::exists(root + "/img/card one.png")) << "the card picture goes with the site";

    // The home page's canonical link is the address alone; pages without a
    // card of their own show the site's.
    const QString home = readExportedText(root + "/index.html");
    EXPECT_TRUE(home.contains("<link rel=\"canonical\" href=\"https://example.org/\">"));
    EXPECT_TRUE(home.contains("<meta name=\"twitter:title\" content=\"Garden site\">"));
    EXPECT_TRUE(home.contains("<meta name=\"twitter:image\" content=\"https://example.org/img/shared.png\">"));
    // The search is for the bare property name, so an og:image element with whatever content would
    // fail it.
    EXPECT_FALSE(home.contains("og:image")) << "the site has no Open Graph picture";
    EXPECT_TRUE(QFileInfo::exists(root + "/img/shared.png"));
    EXPECT_TRUE(readExportedText(root + "/private/index.html")
                    .contains("<meta name=\"robots\" content=\"noindex, nofollow\">"));

    const QString sitemap = readExportedText(root + "/sitemap.xml");
    const qsizetype aboutEntry = sitemap.indexOf("<loc>https://example.org/about-us/</loc>");
    // indexOf gives -1 when the page is not listed, and the cut below needs a real start.
    ASSERT_GE(aboutEntry, 0);
    // The cut runs from the page's address to the next closing url tag, so a picture listed under
    // another page cannot satisfy the two checks below.
    const QString entry = sitemap.mid(aboutEntry, sitemap.indexOf("</url>", aboutEntry) - aboutEntry);
    // The line break and tab in the search also fix the order: the title follows its own address
    // directly.
    EXPECT_TRUE(entry.contains("<image:loc>https://example.org/img/card%20one.png</image:loc>\n\t"
                               "<image:title>Twitter Social Card Image</image:title>"));
    EXPECT_TRUE(entry.contains("<image:loc>https://cdn.example.net/og.png</image:loc>\n\t"
                               "<image:title>Facebook Social Card Image</image:title>"));
}

TEST(PageMeta, aSiteWithoutAnAddressGetsNoCardsAndNoCanonicalLink)
{
    ExportFixture fixture;
    addCards(fixture);
    // Cleared before the export runs. The cards and the canonical link are built on the full
    // address, so they all go, while the robots element needs none and stays.
    fixture.state.siteWebAddress.clear();
    bool ok = false;
    fixture.exportTo("site", ExportSettings(), &ok);
    ASSERT_TRUE(ok);
    const QString about = readExportedText(fixture.path("site/about-us/index.html"));
    EXPECT_TRUE(about.contains("<meta name=\"robots\" content=\"index, follow\">"));
    EXPECT_FALSE(about.contains("canonical"));
    EXPECT_FALSE(about.contains("twitter:"));
    EXPECT_FALSE(about.contains("og:"));
    // The card picture is not copied either, as no page refers to it.
    EXPECT_FALSE(QFileInfo::exists(fixture.path("site/img/card one.png")));
}
