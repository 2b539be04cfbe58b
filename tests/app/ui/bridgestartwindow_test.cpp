// The bridge's project route while only the start window shows: `recents`
// answers with the start window's own rows, and `create` closes the start
// window as File ▸ New does.
#include "ai/bridge/projectroutes.h"
#include "app/delegate/appdelegate.h"
#include "app/delegate/recentprojects.h"
#include "app/delegate/ui/startwindow.h"
#include "app/delegate/ui/widgetdelegatewindows.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/windowbridgehost.h"
#include "platform/preferences.h"
#include "support/bridgeroutetest.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QTemporaryDir>

namespace zunds {
namespace {

using test::runBridgeRoute;
using test::waitUntil;

// Sends JSON bodies straight to the project route's handler, with the document window's bridge
// host behind it, and reads the JSON answers. The test first fills the preferences with two recent
// files and the flags for a later start, then launches the delegate so that the start window is
// the one showing. The route's rows are compared with a fresh populate() over the same
// preferences, before and after a project is created.
QJsonObject projectRoute(const QByteArray &body)
{
    return runBridgeRoute(
        [](const BridgeRequest &request) { return handleProjectRoute(&documentWindowBridgeHost(), request); },
        body);
}

TEST(BridgeStartWindow, RecentsAreTheStartWindowsRowsAndCreateClosesIt)
{
    QTemporaryDir dir;
    const QString alpha = dir.path() + "/alpha.zund";
    const QString beta = dir.path() + "/beta.zund";
    // One byte is enough, because the files are only listed here and not opened.
    test::writeFile(alpha, "x");
    test::writeFile(beta, "x");
    Preferences prefs;
    // Agreed terms and a finished setup take the launch straight to the start window. The bridge
    // can stay off because the route is called directly.
    prefs.setBool("termsConditionsAgreeV8", true);
    prefs.setBool("ZundsAlreadyBeenLaunched", true);
    prefs.setBool("useMCPServer", false);
    RecentProjects recents(prefs);
    recents.noteProject(alpha);
    recents.noteProject(beta);

    AppDelegate delegate(prefs);
    WidgetDelegateWindows windows(delegate);
    delegate.setWindows(&windows);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return windows.startWindow() && windows.startWindow()->isVisible(); }));
    // Makes sure the first answer comes from the start window's state and not from an open
    // document.
    ASSERT_EQ(mainAppWindow::currentDocumentWindow(), nullptr);

    const QJsonObject listed = projectRoute(R"({"action":"recents"})");
    EXPECT_TRUE(listed.value("ok").toBool()) << QJsonDocument(listed).toJson().constData();
    EXPECT_EQ(listed.value("recentProjectCount").toInt(), 2);
    const QJsonArray rows = listed.value("recents").toArray();
    // Fatal, as is the size check on the other list, because the loop below indexes both.
    ASSERT_EQ(rows.size(), 2);
    // The same rows, in the same order and form, as the start window lists.
    const QList<RecentProject> shown = RecentProjects(prefs).populate();
    ASSERT_EQ(shown.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject row = rows[i].toObject();
        EXPECT_EQ(row.value("name").toString(), shown[i].name);
        EXPECT_EQ(row.value("path").toString(), shown[i].path);
        EXPECT_EQ(row.value("date").toString(), shown[i].date);
    }
    // Beta was noted last and comes first, and its name is the file name without the extension.
    EXPECT_EQ(rows[0].toObject().value("name").toString(), "beta");

    const QJsonObject created = projectRoute(R"({"action":"create","siteName":"From The Assistant"})");
    EXPECT_TRUE(created.value("projectCreated").toBool()) << QJsonDocument(created).toJson().constData();
    // The window object outlives its closing, so it can still be asked whether it is visible.
    EXPECT_FALSE(windows.startWindow()->isVisible()) << "create closes the start window";
    mainAppWindow *window = mainAppWindow::currentDocumentWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // With the document window open the rows are still the start window's.
    EXPECT_EQ(projectRoute(R"({"action":"recents"})").value("recents").toArray(), rows);
    // The route created this window, and nothing else in the test removes it.
    delete window;
}

} // namespace
} // namespace zunds
