// The hosted-asset sheets' address checks.
#include "assets/hostedassets.h"

#include <gtest/gtest.h>

using namespace zunds;

// Runs addresses through the single sheet's check, the details shown for an address and the bulk
// sheet's splitting. The two sheets differ in the endings they take, so neither check can stand in
// for the other.
TEST(HostedAssets, SingleAndBulkAddressesAreCheckedAsTheSheetsDo)
{
    struct Case
    {
        const char *address;
        bool single;
    };
    const Case cases[] = {
        {"https://cdn.example.org/a/b/photo.jpg", true},
        {"http://cdn.example.org/clip.mp4", true},
        {"https://cdn.example.org/photo.JPG", false},     // endings are case-sensitive
        {"https://cdn.example.org/photo.png?v=2", false}, // a query after the name
        {"ftp://cdn.example.org/photo.png", false},
        {"https://cdn.example.org/favicon.ico", false},   // the bulk sheet takes .ico, this one not
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(acceptsSingleHostedAddress(QLatin1String(c.address)), c.single) << c.address;

    const HostedAddressInfo info = hostedAddressInfo(QStringLiteral("https://cdn.example.org/a/b/photo.jpg"));
    // The host alone, without scheme or path; the file name is the last part of the path.
    EXPECT_EQ(info.domain, QStringLiteral("cdn.example.org"));
    EXPECT_EQ(info.fileName, QStringLiteral("photo.jpg"));
    EXPECT_TRUE(info.warning.isEmpty());
    EXPECT_TRUE(hostedAddressInfo(QStringLiteral("https://x.org/logo.svg")).warning.startsWith(QStringLiteral("SVG images")));
    EXPECT_TRUE(hostedAddressInfo(QString()).warning.startsWith(QStringLiteral("Not a valid image url")));
    EXPECT_EQ(hostedPreviewSymbol(QStringLiteral("https://x.org/a.zip")), QStringLiteral("doc.zipper"));
    // An ordinary picture has no symbol, in contrast to the archive above.
    EXPECT_TRUE(hostedPreviewSymbol(QStringLiteral("https://x.org/a.png")).isEmpty());

    // Only the first two entries pass. The others fail on a capital ending, the scheme, a query, a
    // leading space that is not trimmed, and text that is no address.
    const QString text = QStringLiteral("https://x.org/a.png\nhttps://x.org/b.ico\nhttps://x.org/c.JPG\n"
                                        "ftp://x.org/d.png\nhttps://x.org/e.png?v=2\n https://x.org/f.png\nnot an url");
    // The separator is a backslash and an n, as typed into a field, and is read as a line break.
    EXPECT_EQ(bulkHostedAddresses(text, QStringLiteral("\\n")),
              (QStringList{QStringLiteral("https://x.org/a.png"), QStringLiteral("https://x.org/b.ico")}));
    EXPECT_EQ(bulkHostedAddresses(QStringLiteral("https://x.org/a.png,https://x.org/b.gif"), QStringLiteral(",")).size(), 2);
    // Without a separator nothing is accepted.
    EXPECT_TRUE(bulkHostedAddresses(text, QString()).isEmpty());
}
