#include "platform/browsers.h"
#include "platform/desktopapps.h"
#include "platform/systemnotifier.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zunds {
namespace {

TEST(DesktopServices, DefaultBrowserComesFromTheUsersMimeapps)
{
    // The test main points XDG_CONFIG_HOME at a fresh folder.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.isEmpty());
    QDir().mkpath(config);
    QFile list(config + "/mimeapps.list");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Added Associations]\nx-scheme-handler/http=other.desktop;\n"
               "[Default "
               "Applications]\ntext/html=firefox.desktop\nx-scheme-handler/"
               "http=chromium.desktop;firefox.desktop;\n");
    list.close();
    EXPECT_EQ(defaultBrowserEntryId(), "chromium.desktop");
    QFile::remove(config + "/mimeapps.list");
}

// What a browser's or editor's Exec line is given: a path as a path or a
// file: URL, a web address and a file: address as the field code asks.
TEST(DesktopServices, ExecFieldCodesTakePathsAndAddresses)
{
    QTemporaryDir dir;
    for (const char *code : {"u", "f"}) {
        QFile entry(dir.filePath(QStringLiteral("b%1.desktop").arg(QLatin1String(code))));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QByteArray("[Desktop Entry]\nExec=browser %") + code + "\n");
    }
    const struct
    {
        const char *entry, *given, *passed;
    } cases[] = {
        {"bu.desktop", "/tmp/a b.html", "file:///tmp/a b.html"},
        {"bu.desktop", "http://127.0.0.1:8080/about.html", "http://127.0.0.1:8080/about.html"},
        {"bu.desktop", "file:///tmp/site/index.html", "file:///tmp/site/index.html"},
        {"bf.desktop", "/tmp/a b.html", "/tmp/a b.html"},
        {"bf.desktop", "file:///tmp/site/index.html", "/tmp/site/index.html"},
        {"bf.desktop", "http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
    };
    for (const auto &c : cases) {
        const auto command = desktopEntryCommand(QString::fromLatin1(c.entry), QString::fromUtf8(c.given), {dir.path()});
        ASSERT_TRUE(command) << c.entry;
        EXPECT_EQ(*command, (QStringList{QStringLiteral("browser"), QString::fromUtf8(c.passed)}))
            << c.entry << " " << c.given;
    }
}

TEST(DesktopServices, BrowsersWithoutALinuxProgramHaveNoEntries)
{
    EXPECT_TRUE(desktopEntryIdsForBrowser("company.thebrowser.Browser").isEmpty());
    EXPECT_TRUE(desktopEntryIdsForBrowser("com.apple.Safari").isEmpty());
    EXPECT_TRUE(desktopEntryIdsForBrowser("org.mozilla.firefox").contains("firefox-esr.desktop"));
}

TEST(DesktopServices, NotificationsAreSkippedWithoutANotificationService)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zunds-test-bus");
    EXPECT_FALSE(FreedesktopNotifier::serviceAvailable());
    FreedesktopNotifier notifier;
    notifier.requestSystemNotification("Copied to clipboard"); // returns quietly
}

} // namespace
} // namespace zunds
