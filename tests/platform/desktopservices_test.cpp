#include "platform/browsers.h"
#include "platform/systemnotifier.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
