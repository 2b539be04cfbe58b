// What the document window leaves behind when it closes, and the
// preferences window's reset of notifications.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/delegate/appdelegate.h"
#include "app/notices/noticememory.h"
#include "app/prefs/prefskeys.h"
#include "app/prefs/ui/prefswindow.h"
#include "app/shell/toolwindowopeners.h"
#include "app/ui/mainappwindow.h"
#include "platform/preferences.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(DocumentWindowClose, RemembersAndClosesTheToolWindows)
{
    ToolWindowOpeners &tools = ToolWindowOpeners::instance();
    bool classManagerShown = true;
    bool assistantShown = true;
    {
        Preferences prefs;
        prefs.setBool(QStringLiteral("classManagerWindowState"), false);
    }

    auto *window = new mainAppWindow;
    window->show();
    // Stand-ins record the closing (the window registered its own class manager first).
    tools.registerOpener(toolwindow::classManager,
                         {[&] { classManagerShown = true; }, [&] { classManagerShown = false; },
                          [&] { return classManagerShown; }});
    tools.registerOpener(
        toolwindow::aiAssistant,
        {[&] { assistantShown = true; }, [&] { assistantShown = false; }, [&] { return assistantShown; }});
    // Without a project the close chain lets the window go at once.
    window->requestClose();
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }, 5000));
    EXPECT_FALSE(classManagerShown);
    EXPECT_FALSE(assistantShown); // a closing document window takes the assistant too
    Preferences prefs;
    EXPECT_TRUE(prefs.boolValue(QStringLiteral("classManagerWindowState")));
    // The next project in this run would open it again.
    prefs.remove(QStringLiteral("classManagerWindowState"));
    tools.clear();
    delete window;
}

// The tool windows that were open when the document window last closed come
// back with the next project read from its file.
TEST(DocumentWindowClose, TheToolWindowsOpenAtTheLastCloseComeBackWithTheNextProject)
{
    QTemporaryDir dir;
    const QString path = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Harbour.zund"));
    ASSERT_FALSE(path.isEmpty());
    {
        Preferences prefs;
        prefs.setBool(QStringLiteral("classManagerWindowState"), true);
        prefs.setBool(QStringLiteral("notesWindowState"), true);
        prefs.setBool(QStringLiteral("assetManagerWindowState"), false);
        prefs.sync();
    }
    ToolWindowOpeners &tools = ToolWindowOpeners::instance();
    {
        mainAppWindow window;
        window.show();
        ASSERT_TRUE(tools.toolWindowAvailable(toolwindow::classManager));
        EXPECT_FALSE(tools.isToolWindowVisible(toolwindow::classManager));
        ASSERT_TRUE(openAndWait(window, path));
        EXPECT_TRUE(waitUntil(
            [&] {
                return tools.isToolWindowVisible(toolwindow::classManager) &&
                       tools.isToolWindowVisible(toolwindow::notes);
            },
            5000));
        EXPECT_FALSE(tools.isToolWindowVisible(toolwindow::assetManager));
        tools.closeAllWindows(false);
    }
    Preferences prefs;
    prefs.remove(QStringLiteral("classManagerWindowState"));
    prefs.remove(QStringLiteral("notesWindowState"));
    prefs.remove(QStringLiteral("assetManagerWindowState"));
}

TEST(PrefsWindowNotifications, ResetBringsBackHintsAndDismissedNotices)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    for (const QString &key : notificationHintKeys())
        prefs.setText(key, "1");
    ASSERT_TRUE(setNoticeDismissed(prefs, QStringLiteral("canvas-tip"), true));
    AppDelegate delegate(prefs);
    PrefsWindow window(delegate);
    window.resetNotifications();
    for (const QString &key : notificationHintKeys())
        EXPECT_EQ(prefs.stringValue(key), "0") << key.toStdString();
    EXPECT_FALSE(noticeDismissed(prefs, QStringLiteral("canvas-tip")));
}
