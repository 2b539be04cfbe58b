/*
 * Checks the functions behind short texts and small lookups: counts, durations, device and site
 * names, addresses, asset kinds, video identifiers and a few user settings. Where many inputs
 * share one function, a table pairs each input with its result and the loop prints the input on
 * failure. Nearly everything here is text in, text out. The last test differs, since it writes to
 * the stored settings, reads them back through the functions and removes its keys again.
 */
#include "model/text/displaytexts.h"
#include "platform/preferences.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace zunds {
namespace {

TEST(DisplayTexts, CountsAndDurations)
{
    EXPECT_EQ(getCountString(QStringLiteral("Page"), 1), QStringLiteral("1 Page"));
    // Only a count of exactly 1 takes the singular; zero is plural.
    EXPECT_EQ(getCountString(QStringLiteral("Page"), 0), QStringLiteral("0 Pages"));
    EXPECT_EQ(getCountString(QStringLiteral("Page"), 3), QStringLiteral("3 Pages"));

    // Two units at most are shown, the second padded to two digits, and from one hour on the
    // seconds are dropped. 90061 is 25 * 3600 + 60 + 1, so it reads 25h:01m: hours do not roll
    // over into days. A negative time gets a single sign in front.
    const std::pair<qint64, const char *> times[] = {{0, "0s"},         {59, "59s"},      {60, "1m:00s"},
                                                     {3599, "59m:59s"}, {3600, "1h:00m"}, {90061, "25h:01m"},
                                                     {-75, "-1m:15s"}};
    for (const auto &[seconds, text] : times)
        EXPECT_EQ(formatTimeFromSeconds(seconds), QString::fromUtf8(text)) << seconds;

    // The fractions are added before they are cut: 10.7 + 20.6 = 31.3 gives 31s, where cutting
    // each entry first would give 30s.
    EXPECT_EQ(getTotalSessionTime({QStringLiteral("10.7"), QStringLiteral("20.6")}), QStringLiteral("31s"));
    // Numbers and texts may be mixed, and a text that is no number adds nothing: 3600.5 seconds
    // read 1h:00m.
    EXPECT_EQ(getTotalSessionTime({1800.5, 1800, QStringLiteral("x")}), QStringLiteral("1h:00m"));
    EXPECT_EQ(getTotalSessionTime({}), QStringLiteral("0s"));
}

TEST(DisplayTexts, NamesAndMenuTitles)
{
    const StyledMenuTitle title =
        getRecentFileMenuItemTitle(QStringLiteral("my site"), QStringLiteral("01/02/24"));
    EXPECT_EQ(title.text, QStringLiteral("My Site - 01/02/24"));
    // "My Site" has 7 characters, so the detail begins at the separator right behind the name, not
    // at the date.
    EXPECT_EQ(title.detailStart, 7);

    EXPECT_EQ(plainTextFromHTML(QStringLiteral("<p>Hello <b>big</b> &amp; small</p>")),
              QStringLiteral("Hello big & small"));
    EXPECT_EQ(plainTextFromHTML(QString()), QString());

    // The class names decide, and some overlap. An iphone5 with a colour is a 5S and without one a
    // 5C; a colour with just iphone is also a 5S; iphone6 without a colour stays a plain iPhone.
    // The class ipad-pro contains ipad, so it must not be taken for the iPad Air.
    const std::pair<const char *, const char *> devices[] = {
        {"zundsapp-device-imac", "iMac"},
        {"zundsapp-device-iphone5 iphone gold", "iPhone 5S Gold"},
        {"zundsapp-device-iphone5 iphone space-grey", "iPhone 5S Space Grey"},
        {"zundsapp-device-iphone5 iphone", "iPhone 5C"},
        {"iphone silver", "iPhone 5S Silver"},
        {"zundsapp-device-iphone6 iphone", "iPhone"},
        {"zundsapp-device-watch watch", "Watch"},
        {"zundsapp-device-ipad ipad", "iPad Air"},
        {"zundsapp-device-ipad-pro ipad-pro", "iPad Pro"},
        {"zundsapp-device-mb zundsapp-mb-air", "MacBook Air"},
    };
    for (const auto &[type, name] : devices)
        EXPECT_EQ(getDeviceName(QString::fromUtf8(type)), QString::fromUtf8(name)) << type;
    // Only the words are taken out, so the two spaces that stood between them remain.
    EXPECT_EQ(shortenObjectName(QStringLiteral("Cms Html Block")), QStringLiteral("  Block"));
}

TEST(DisplayTexts, SiteNamesAndAddresses)
{
    // The placeholder name gives way to the file name without its extension, provided there is a
    // file name.
    EXPECT_EQ(checkProjectNameValue(QStringLiteral("Untitled"), QStringLiteral("A.zund")),
              QStringLiteral("A"));
    EXPECT_EQ(checkProjectNameValue(QStringLiteral("Untitled"), QString()), QStringLiteral("Untitled"));
    EXPECT_EQ(checkBaseURL(QStringLiteral("https://example.org")), QStringLiteral("https://example.org/"));
    EXPECT_EQ(checkBaseURL(QStringLiteral("https://example.org/")), QStringLiteral("https://example.org/"));
    // Without a base address some default is made up; only its scheme and closing slash are
    // checked here.
    EXPECT_TRUE(checkBaseURL(QString()).startsWith(QLatin1String("http://")));
    EXPECT_TRUE(checkBaseURL(QString()).endsWith(QLatin1Char('/')));
    EXPECT_EQ(checkBrowserURL(QStringLiteral("example.org")), QStringLiteral("https://example.org"));
    EXPECT_EQ(checkBrowserURL(QStringLiteral("a:///b")), QStringLiteral("https://a://b"));
    EXPECT_EQ(checkBrowserURL(QStringLiteral("http://a.b")), QStringLiteral("http://a.b"));
    EXPECT_EQ(trimTrailingSpaceFromString(QStringLiteral("btn   ")), QStringLiteral("btn"));
    EXPECT_EQ(trimTrailingSpaceFromString(QStringLiteral("   ")), QString());
    // Only spaces are trimmed; a tab at the end stays.
    EXPECT_EQ(trimTrailingSpaceFromString(QStringLiteral("a\t")), QStringLiteral("a\t"));
}

TEST(DisplayTexts, SmallLookups)
{
    const char *tags[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "label"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(getTagName(i), QString::fromUtf8(tags[i]));
    // The valid indexes are 0 to 7, and the first one past the end falls back to p.
    EXPECT_EQ(getTagName(8), QStringLiteral("p"));
    EXPECT_EQ(getAssetType(QStringLiteral("Photo.JPG")), QStringLiteral("image"));
    // The dot in the folder name must not be taken for the start of the extension. A video returns
    // its own extension, while the image formats share one word.
    EXPECT_EQ(getAssetType(QStringLiteral("/a.b/clip.MP4")), QStringLiteral("mp4"));
    EXPECT_EQ(getAssetType(QStringLiteral("x.webp")), QStringLiteral("image"));
    EXPECT_EQ(assetSmartSearchGroupCheck(QStringLiteral("hosted")), QStringLiteral("zundsapp-hosted-assets"));
    EXPECT_EQ(assetSmartSearchGroupCheck(QStringLiteral("all")), QStringLiteral("all"));
    EXPECT_EQ(checkLinkTarget(QStringLiteral("_blank")), QStringLiteral("1"));
    EXPECT_EQ(checkLinkTarget(QStringLiteral("nofollow noopener noreferrer")), QStringLiteral("1"));
    EXPECT_EQ(checkLinkTarget(QStringLiteral("_self")), QStringLiteral("0"));
    EXPECT_EQ(checkVideoSnippet(QStringLiteral("<iframe-t src=x></iframe-t>")),
              QStringLiteral("<iframe src=x></iframe>"));
    // Only the parameter itself is cut out; the ampersand behind it stays.
    EXPECT_EQ(preventAutoPlayInEmbeds(QStringLiteral("v?autoplay=1&x=1")), QStringLiteral("v?&x=1"));
    // The result is the escape spelled out with backslashes, not the control characters. A Windows
    // line end contains both other separators, so it has to win, even in a text that also has a
    // bare newline.
    EXPECT_EQ(getBulkImportSeperator(QStringLiteral("a\r\nb\nc")), QStringLiteral("\\r\\n"));
    EXPECT_EQ(getBulkImportSeperator(QStringLiteral("a\nb")), QStringLiteral("\\n"));
    EXPECT_EQ(getBulkImportSeperator(QStringLiteral("a\rb")), QStringLiteral("\\r"));
    EXPECT_EQ(getBulkImportSeperator(QStringLiteral("ab")), QString());
}

TEST(DisplayTexts, VideoIdentifiers)
{
    // An empty address gives a fixed identifier instead of no value. The scheme may be missing,
    // and queries behind the identifier are cut off.
    const std::pair<const char *, const char *> found[] = {
        {"", "1034154477"},
        {"youtu.be/abc?t=10", "abc"},
        {"https://www.youtube.com/watch?v=xyz&t=5", "xyz"},
        {"https://m.youtube.com/shorts/sh1", "sh1"},
        {"https://youtube.com/embed/em1?x=1", "em1"},
        {"https://vimeo.com/76979871", "76979871"},
        {"https://player.vimeo.com/video/123?h=9", "123"},
        {"https://vimeo.com/manage/videos/555", "555"},
    };
    for (const auto &[address, id] : found) {
        const std::optional<QString> result = videoIDFromURLString(QString::fromUtf8(address));
        // This has to be fatal, because the next line dereferences the optional.
        ASSERT_TRUE(result.has_value()) << address;
        EXPECT_EQ(*result, QString::fromUtf8(id)) << address;
    }
    // In order: a foreign host with a fitting path, a watch page without v, an unknown kind of
    // page, a missing identifier, a Vimeo identifier that is not a number, no path at all, and no
    // host.
    for (const char *address : {"https://example.com/watch?v=1", "https://www.youtube.com/watch?t=5",
                                "https://youtube.com/channel/x", "https://youtu.be/", "https://vimeo.com/abc",
                                "https://vimeo.com/", "http://"})
        EXPECT_FALSE(videoIDFromURLString(QString::fromUtf8(address)).has_value()) << address;
}

TEST(DisplayTexts, UserDefaults)
{
    // The row count is read from the program's own defaults file, where the
    // section bar's menu stores it.
    Preferences prefs;
    // A value left behind by an earlier run would hide the default, so the key is removed first.
    prefs.remove(QStringLiteral("sectionBarRows"));
    EXPECT_EQ(checkAddBarHeight(QStringLiteral("sectionBarRows")), QStringLiteral("3"));
    prefs.setText(QStringLiteral("sectionBarRows"), QString());
    EXPECT_EQ(checkAddBarHeight(QStringLiteral("sectionBarRows")), QStringLiteral("3"));
    // A stored zero is a real choice and must not fall back to 3 as the empty text does.
    prefs.setNumber(QStringLiteral("sectionBarRows"), 0);
    EXPECT_EQ(checkAddBarHeight(QStringLiteral("sectionBarRows")), QStringLiteral("0"));
    prefs.setNumber(QStringLiteral("sectionBarRows"), 5);
    EXPECT_EQ(checkAddBarHeight(QStringLiteral("sectionBarRows")), QStringLiteral("5"));
    prefs.remove(QStringLiteral("sectionBarRows"));

    QSettings settings;

    // The word default selects the support folder, which this test takes from the environment
    // variable ZUNDS_SUPPORT_DIR.
    settings.setValue(QStringLiteral("backupVaultPath"), QStringLiteral("default"));
    EXPECT_EQ(getBackupVaultPath(),
              qEnvironmentVariable("ZUNDS_SUPPORT_DIR") + QStringLiteral("/backup-vault"));
    // A folder chosen by the user gets the same backup-vault subfolder appended.
    settings.setValue(QStringLiteral("backupVaultPath"), QStringLiteral("/media/backups"));
    EXPECT_EQ(getBackupVaultPath(), QStringLiteral("/media/backups/backup-vault"));
    settings.remove(QStringLiteral("backupVaultPath"));
}

} // namespace
} // namespace zunds
