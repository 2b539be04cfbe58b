// The text rules of pages: names, suffixes, descriptions, URL folders, menu
// titles and addresses.
#include "pages/pagenames.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Checks the page text rules with tables of input and expected output, then with single calls for
// titles and addresses. Case rows hold UTF-8 text, and each table loop prints the input on a
// mismatch, so a failing row names itself. Name, suffix and folder rules are tried on bare strings
// first; menu titles and addresses then show them joined, with the home page's ID passed in by the
// caller.
struct Case
{
    const char *in;
    const char *out;
};

TEST(PageNames, checkPageNameTable)
{
    // An ampersand becomes "and", a question mark becomes a hyphen, and dots, quotes and most
    // other punctuation vanish. Hyphens are not simply merged: " - " ends as one hyphen, but three
    // spaces end as two. Letters outside ASCII stay as they are.
    const Case cases[] = {
        {"About Us", "About-Us"},
        {"Tips & Tricks", "Tips-and-Tricks"},
        {"Q&A?", "QandA-"},
        {"v1.2 - notes", "v12-notes"},
        {"a   b", "a--b"},
        {"Bob's Page", "Bobs-Page"},
        {"a,b*c/d\\e[f]g:h;i=j+k\"l!m|n", "abcdefghijklmn"},
        {"Café Crème", "Café-Crème"},
        {"Über uns", "Über-uns"},
        {"日本語", "日本語"},
        {"under_score-dash", "under_score-dash"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkPageName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(PageNames, previewNamesAreUtf8PercentEncoded)
{
    // Older builds wrote ISO 8859-1 codes ("%E9") that never matched the
    // UTF-8 file name on disk.
    EXPECT_EQ(checkPageNamePreviewMode(QString::fromUtf8("Café Crème")),
              QStringLiteral("Caf%C3%A9-Cr%C3%A8me"));
    // Š lies outside ISO 8859-1, so only its two UTF-8 bytes, C5 A0, can give this result.
    EXPECT_EQ(checkPageNamePreviewMode(QString::fromUtf8("Škoda")), QStringLiteral("%C5%A0koda"));
    // A bare # would start a URL fragment and a bare % an escape, so both must be encoded.
    EXPECT_EQ(checkPageNamePreviewMode(QStringLiteral("a#b%c")), QStringLiteral("a%23b%25c"));
}

TEST(PageNames, suffixesAndDescriptions)
{
    // The literal text "<null>" counts as no suffix and falls back to html.
    EXPECT_EQ(checkPageSuffix(QStringLiteral("<null>")), QStringLiteral("html"));
    EXPECT_EQ(checkPageSuffix(QStringLiteral("php")), QStringLiteral("php"));
    // Accepted suffixes come back in lower case; a refused one comes back as an empty string,
    // which callers must handle.
    EXPECT_EQ(allowedPageSuffix(QStringLiteral("HTM")), QStringLiteral("htm"));
    EXPECT_EQ(allowedPageSuffix(QStringLiteral("../x")), QString());
    EXPECT_EQ(allowedPageSuffix(QStringLiteral("exe")), QString());
    // Quotes, tabs and line breaks are removed without a space in their place, so the words on
    // either side run together.
    EXPECT_EQ(checkPageDescription(QStringLiteral("a \"quoted\"\ttext\r\nhere")),
              QStringLiteral("a quotedtexthere"));
    // A title keeps its apostrophe and gains a backslash before it, unlike a page name, which
    // loses the apostrophe.
    EXPECT_EQ(checkPageTitle(QStringLiteral("Bob's")), QStringLiteral("Bob\\'s"));
}

TEST(PageNames, checkCustomURLTable)
{
    // A folder gets one slash at each end and doubled slashes shrink to one. Input that is empty
    // or just a slash gives an empty string, not "/".
    const Case cases[] = {
        {"", ""},       {"blog", "/blog/"},         {"//blog//2024//", "/blog/2024/"},
        {"/", ""},      {"my blog", "/my%20blog/"}, {"a.b", "/ab/"},
        {"/x/", "/x/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkCustomURL(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(PageNames, namesAreTakenInThreeForms)
{
    const QStringList names = {QStringLiteral("About"), QStringLiteral("contact"),
                               QStringLiteral("Our Team")};
    EXPECT_TRUE(pageNameTaken(QStringLiteral("About"), names));
    EXPECT_TRUE(pageNameTaken(QStringLiteral("ABOUT"), {QStringLiteral("about")}));
    EXPECT_TRUE(pageNameTaken(QStringLiteral("CONTACT"), names));
    EXPECT_TRUE(pageNameTaken(QStringLiteral("our team"), names));
    // The two names differ only in case and still do not match, so a plain case-insensitive
    // comparison would break this line.
    EXPECT_FALSE(pageNameTaken(QStringLiteral("aBOUT"), {QStringLiteral("ABOUT")}));
    EXPECT_FALSE(pageNameTaken(QStringLiteral("About-Us"), names));
}

TEST(PageNames, menuTitles)
{
    pageObjPtr page = pageObj::create();
    page->setPageId(QStringLiteral("7"));
    page->setName(QStringLiteral("contact"));
    page->setPageSuffix(QStringLiteral("php"));
    page->setCustomURL(QStringLiteral("/info/"));
    const PageMenuTitle title = getPageMenuItemTitle(*page, QStringLiteral("1"));
    EXPECT_EQ(title.text, QStringLiteral("Contact - /info/contact.php"));
    // The length covers just "Contact", the part of the text before the address.
    EXPECT_EQ(title.plainLength, 7);
    pageObjPtr home = pageObj::create();
    // Neither ID nor suffix is set here, so the expected title rests on the values a fresh pageObj
    // starts with.
    home->setName(QStringLiteral("home"));
    EXPECT_EQ(getPageMenuItemTitle(*home, QStringLiteral("1")).text, QStringLiteral("Home - index.html"));
    const PageMenuTitle homeTitle = getAttributedPageTitle({{QStringLiteral("name"), QStringLiteral("home")},
                                                            {QStringLiteral("ext"), QStringLiteral("html")},
                                                            {QStringLiteral("id"), QStringLiteral("1")}},
                                                           true, QStringLiteral("1"));
    EXPECT_EQ(homeTitle.text, QStringLiteral("Home - index.html - (Home Page)"));
}

TEST(PageNames, addresses)
{
    SiteAddressContext site{QStringLiteral("1"), QStringLiteral("https://example.org"), false};
    EXPECT_EQ(
        getPagePreviewURL(QStringLiteral("contact"), QStringLiteral("html"), {}, QStringLiteral("4"), site),
        QStringLiteral("https://example.org/contact.html"));
    // Clean addresses drop the suffix and change nothing else.
    site.cleanURL = true;
    EXPECT_EQ(
        getPagePreviewURL(QStringLiteral("contact"), QStringLiteral("html"), {}, QStringLiteral("4"), site),
        QStringLiteral("https://example.org/contact"));
    site.cleanURL = false;
    EXPECT_EQ(getPagePreviewURL(QStringLiteral("contact"), QStringLiteral("html"), QStringLiteral("/info/"),
                                QStringLiteral("4"), site),
              QStringLiteral("https://example.org/info/contact.html"));
    EXPECT_EQ(getPagePreviewURL(QString::fromUtf8("Über-uns"), QStringLiteral("html"), {},
                                QStringLiteral("4"), site),
              QStringLiteral("https://example.org/%C3%9Cber-uns.html"));
    // ID "1" is the home page in this site, so the name "x" gives way to index.
    EXPECT_EQ(getPagePreviewURL(QStringLiteral("x"), QStringLiteral("html"), {}, QStringLiteral("1"), site),
              QStringLiteral("https://example.org/index.html"));
    // The last argument wraps the address in single quotes. The domain's closing slash and the
    // folder's opening slash must end up as one.
    EXPECT_EQ(getCurrentPageURL(QStringLiteral("https://example.org/"), QStringLiteral("team"),
                                QStringLiteral("html"), QStringLiteral("/about/"), true),
              QStringLiteral("'https://example.org/about/team.html'"));
    EXPECT_EQ(getCurrentPageURL(QStringLiteral("https://example.org"), QStringLiteral("team"),
                                QStringLiteral("html"), QStringLiteral("/about/"), false),
              QStringLiteral("https://example.org/about/team.html"));
    EXPECT_EQ(getDomainName(QStringLiteral("https://www.example.org/")), QStringLiteral("www.example.org"));
    // With the scheme removed nothing is left, so the default site name is returned.
    EXPECT_EQ(getDomainName(QStringLiteral("https://")), QStringLiteral("My Zunds Website"));
}

} // namespace
