// The one mapping from pages to file and URL names.
#include "pages/pagefilename.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// By default a page has no custom URL, which places it at the top folder of the site, and the
// suffix "html".
pageObjPtr page(const QString &id, const QString &name, const QString &customURL = {},
                const QString &suffix = QStringLiteral("html"))
{
    pageObjPtr p = pageObj::create();
    p->setPageId(id);
    p->setName(name);
    p->setCustomURL(customURL);
    p->setPageSuffix(suffix);
    return p;
}

TEST(PageFileName, mappingTable)
{
    struct Row
    {
        QString id, name, file, url;
    };
    // The home page becomes "index" whatever its name, so "INDEX" on page 10 falls back to
    // "page-10", as do the empty name and "..". "#" and "%" stay in file names and are
    // percent-encoded only in URLs. Pages 5 and 6 differ only in case, so the later one becomes
    // "about-1".
    const QList<Row> rows = {
        {"1", "Home", "index", "index.html"},
        {"2", "a#b", "a#b", "a%23b.html"},
        {"3", "100%", "100%", "100%25.html"},
        {"4", "..", "page-4", "page-4.html"},
        {"5", "About", "About", "About.html"},
        {"6", "about", "about-1", "about-1.html"},
        {"7", QString::fromUtf8("Über uns"), QString::fromUtf8("Über-uns"), "%C3%9Cber-uns.html"},
        {"8", QString::fromUtf8("🎉 Party"), QString::fromUtf8("🎉-Party"), "%F0%9F%8E%89-Party.html"},
        {"9", "", "page-9", "page-9.html"},
        {"10", "INDEX", "page-10", "page-10.html"},
        {"11", QStringLiteral("a\tb") + QChar(0x2028) + QStringLiteral("c"), "abc", "abc.html"},
        {"12", "Bob's Page", "Bobs-Page", "Bobs-Page.html"},
    };
    QList<pageObjPtr> pages;
    for (const Row &row : rows)
        pages << page(row.id, row.name);
    // Names are built for the whole list at once because each depends on the others; the second
    // argument is the home page's ID.
    const PageFileNames names = PageFileNames::build(pages, QStringLiteral("1"));
    for (const Row &row : rows) {
        EXPECT_EQ(names.fileName(row.id), row.file) << row.id.toStdString();
        EXPECT_EQ(names.urlPath(row.id, false), row.url) << row.id.toStdString();
    }
    // With true as the second argument the URL leaves out the suffix.
    EXPECT_EQ(names.urlPath(QStringLiteral("5"), true), QStringLiteral("About"));
    EXPECT_EQ(names.fileName(QStringLiteral("404")), QString());
    EXPECT_EQ(names.table().value(QStringLiteral("6")).toString(), QStringLiteral("about-1"));
}

TEST(PageFileName, longNamesStopAtOneHundredCharactersAndTwoHundredBytes)
{
    const QList<pageObjPtr> pages = {page(QStringLiteral("1"), QStringLiteral("Home")),
                                     page(QStringLiteral("2"), QString(300, QLatin1Char('x'))),
                                     page(QStringLiteral("3"), QString(150, QChar(0x65E5))),
                                     page(QStringLiteral("4"), QString::fromUtf8("🎉").repeated(120))};
    const PageFileNames names = PageFileNames::build(pages, QStringLiteral("1"));
    EXPECT_EQ(names.fileName(QStringLiteral("2")), QString(100, QLatin1Char('x')));
    // U+65E5 takes three bytes in UTF-8: 66 of them make 198 bytes and one more would pass 200, so
    // the byte limit cuts before the character limit.
    EXPECT_EQ(names.fileName(QStringLiteral("3")), QString(66, QChar(0x65E5)));
    // The emoji takes four bytes and two UTF-16 units, so 50 of them reach 200 bytes and 100 units
    // together, and no surrogate pair is split.
    EXPECT_EQ(names.fileName(QStringLiteral("4")), QString::fromUtf8("🎉").repeated(50));
}

TEST(PageFileName, laterPagesGiveWayAndNeverTakeAnotherPagesName)
{
    const QList<pageObjPtr> pages = {
        page(QStringLiteral("1"), QStringLiteral("Home")), page(QStringLiteral("2"), QStringLiteral("about")),
        page(QStringLiteral("3"), QStringLiteral("About")),
        page(QStringLiteral("4"), QStringLiteral("about-1")),
        page(QStringLiteral("5"), QStringLiteral("about"), QStringLiteral("/team/"))};
    const PageFileNames names = PageFileNames::build(pages, QStringLiteral("1"));
    EXPECT_EQ(names.fileName(QStringLiteral("2")), QStringLiteral("about"));
    // "About" clashes with page 2. "About-1" would take the name page 4 has by itself, even though
    // that page comes later in the list, so the next number is used.
    EXPECT_EQ(names.fileName(QStringLiteral("3")), QStringLiteral("About-2"));
    EXPECT_EQ(names.fileName(QStringLiteral("4")), QStringLiteral("about-1"));
    // Another folder is another place: no clash.
    EXPECT_EQ(names.relativePath(QStringLiteral("5")), QStringLiteral("team/about.html"));
    // The same list always gives the same names.
    EXPECT_EQ(PageFileNames::build(pages, QStringLiteral("1")).table(), names.table());
}

TEST(PageFileName, customURLFoldersStayInsideTheSite)
{
    struct Row
    {
        QString url;
        QStringList folders;
    };
    // The URL is split at its slashes before decoding, so %2F gives a hyphen inside one folder and
    // no extra level. Dot segments are dropped even when written as %2e%2e, and the decoded "é"
    // becomes a single hyphen.
    const QList<Row> rows = {
        {"/blog/2024/", {"blog", "2024"}},
        {"/../../etc/", {"etc"}},
        {"/%2e%2e/x/", {"x"}},
        {"/a%2Fb/", {"a-b"}},
        {"/my%20blog/", {"my-blog"}},
        {"/./", {}},
        {"", {}},
        {"/Caf%C3%A9/", {"Caf-"}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(customURLFolders(row.url), row.folders) << row.url.toStdString();
    EXPECT_EQ(customURLPath(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    // When no folder is left the result is empty, not a lone slash.
    EXPECT_EQ(customURLPath(QStringLiteral("/../")), QString());
}

TEST(PageFileName, suffixesOutsideTheListBecomeHtml)
{
    const QList<pageObjPtr> pages = {
        page(QStringLiteral("1"), QStringLiteral("Home")),
        page(QStringLiteral("2"), QStringLiteral("run"), {}, QStringLiteral("../sh")),
        page(QStringLiteral("3"), QStringLiteral("form"), {}, QStringLiteral("PHP"))};
    // The suffix is compared without regard to case and written in lower case, so "PHP" is
    // accepted as "php" while "../sh" falls back to "html".
    const PageFileNames names = PageFileNames::build(pages, QStringLiteral("1"));
    EXPECT_EQ(names.relativePath(QStringLiteral("2")), QStringLiteral("run.html"));
    EXPECT_EQ(names.relativePath(QStringLiteral("3")), QStringLiteral("form.php"));
}

} // namespace
