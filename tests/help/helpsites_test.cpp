// Addresses of the help windows: settings with defaults, the tutorials
// window's host rule, search addresses and which links may open at all.
#include "app/help/helpsites.h"
#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zunds {
namespace {

// Checks the functions that choose and limit the addresses used by the help windows. Addresses are
// built from preferences with built-in fallbacks, and the navigation, search and link checks then
// work on plain URLs and host lists passed to them. The first test keeps changing one Preferences
// object, so each expectation depends on the values set before it and its steps cannot be
// reordered. The last test covers a separate pending flag that outlives a single call.
TEST(HelpSites, AddressesComeFromSettingsAndIgnoreNonWebValues)
{
    QTemporaryDir dir;
    Preferences prefs(dir.filePath(QStringLiteral("Zunds.conf")));
    EXPECT_EQ(userDocsHomeURL(prefs), QUrl(QStringLiteral("https://zunds.app/docs/")));
    EXPECT_EQ(academyHomeURL(prefs), QUrl(QStringLiteral("https://academy.zunds.app")));
    EXPECT_EQ(academyVideoHosts(prefs), (QStringList{"player.vimeo.com", "vimeo.com"}));

    prefs.setText(QStringLiteral("helpSiteBaseURL"), QStringLiteral("http://127.0.0.1:9"));
    EXPECT_EQ(userDocsHomeURL(prefs), QUrl(QStringLiteral("http://127.0.0.1:9/docs/")));
    EXPECT_EQ(helpSiteURL(prefs, QStringLiteral("support/")),
              QUrl(QStringLiteral("http://127.0.0.1:9/support/")));
    // A value that is not a web address is skipped, and the docs address falls back to the base
    // set above, not to the built-in site.
    prefs.setText(QStringLiteral("userDocsURL"), QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(userDocsHomeURL(prefs), QUrl(QStringLiteral("http://127.0.0.1:9/docs/")));
    prefs.setText(QStringLiteral("academySiteURL"), QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(academyHomeURL(prefs), QUrl(QStringLiteral("https://academy.zunds.app")));
    // Plain http and an explicit port are accepted, so a local server can stand in for the site.
    prefs.setText(QStringLiteral("academySiteURL"), QStringLiteral("http://localhost:8123"));
    EXPECT_EQ(academyHomeURL(prefs), QUrl(QStringLiteral("http://localhost:8123")));
    // The list is split at commas, then trimmed and lower-cased, and the empty piece between the
    // two commas is dropped, leaving two hosts.
    prefs.setText(QStringLiteral("academyVideoHosts"), QStringLiteral(" Video.Example ,, player.example"));
    EXPECT_EQ(academyVideoHosts(prefs), (QStringList{"video.example", "player.example"}));
}

TEST(HelpSites, TutorialsWindowLoadsOnlyItsSiteAndTheVideoHosts)
{
    const QStringList videos{"player.vimeo.com", "vimeo.com"};
    const struct
    {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://academy.zunds.app/lesson/1", true},
        {"http://ACADEMY.zunds.app/", true},
        {"https://player.vimeo.com/video/42", true},
        {"https://vimeo.com/42", true},
        {"https://evil.example/academy.zunds.app", false},
        {"https://academy.zunds.app.evil.example/", false},
        {"https://www.vimeo.com/42", false},
        {"https://zunds.app/", false},
        {"javascript:alert(1)", false},
        {"file:///academy.zunds.app/x", false},
        {"ftp://academy.zunds.app/", false},
        {"zundsapp://install?url=https://academy.zunds.app/x.zex", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(academyNavigationAllowed(QUrl(QString::fromLatin1(c.url)),
                                           QStringLiteral("academy.zunds.app"), videos),
                  c.allowed)
            << c.url;
}

TEST(HelpSites, SearchTextCannotAddParameters)
{
    const QUrl site(QStringLiteral("https://academy.zunds.app/"));
    EXPECT_EQ(academySearchURL(site, QStringLiteral("grid")).toString(),
              QStringLiteral("https://academy.zunds.app/?s=grid"));
    const QUrl tricky = academySearchURL(site, QStringLiteral(" a&b=c #frag "));
    EXPECT_EQ(tricky.host(), QStringLiteral("academy.zunds.app"));
    // Decoding turns %26 back into an ampersand, so this form cannot tell one parameter from two.
    // The encoded check below shows that the trimmed text stays inside the single value of s.
    EXPECT_EQ(tricky.query(QUrl::FullyDecoded), QStringLiteral("s=a&b=c #frag"));
    EXPECT_FALSE(tricky.hasFragment());
    EXPECT_EQ(tricky.query(QUrl::FullyEncoded), QStringLiteral("s=a%26b%3Dc%20%23frag"));
}

TEST(HelpSites, OnlyWebAddressesOpen)
{
    for (const char *yes : {"https://zunds.app/", "http://127.0.0.1:8080/x"})
        EXPECT_TRUE(isOpenableWebLink(QUrl(QString::fromLatin1(yes)))) << yes;
    for (const char *no : {"", "file:///etc/passwd", "javascript:alert(1)", "data:text/html,x",
                           "mailto:a@b.c", "zundsapp://open?panel=x", "https://", "/relative/path"})
        EXPECT_FALSE(isOpenableWebLink(QUrl(QString::fromLatin1(no)))) << no;
}

TEST(HelpSites, ExportSoundFlagIsTakenOnce)
{
    setExportCompletionSoundPending(true);
    EXPECT_TRUE(exportCompletionSoundPending());
    // Taking the flag returns it and clears it in one step, so a second take gets false.
    EXPECT_TRUE(takeExportCompletionSoundPending());
    EXPECT_FALSE(takeExportCompletionSoundPending());
    EXPECT_FALSE(exportCompletionSoundPending());
}

} // namespace
} // namespace zunds
