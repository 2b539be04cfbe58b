// The toolbar's tool-window buttons and its preview button on the real
// document window, clicked as the user clicks them.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/shell/shellflags.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/wiretoolbarbuttons.h"
#include "controls/ui/hoverbuttons.h"
#include "controls/ui/popoverbuttons.h"
#include "support/scriptedprompter.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

appPanelWindow *visibleToolWindowNamed(const QString &title)
{
    for (appPanelWindow *window : toolWindowList())
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    return nullptr;
}

struct ToolbarButtons : ::testing::Test
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;

    void SetUp() override
    {
        window.document().setPrompter(&prompter);
        window.show();
        ASSERT_TRUE(openAndWait(window, copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Bay.zund"))));
    }
    void TearDown() override { ToolWindowOpeners::instance().closeAllWindows(false); }
    QAbstractButton *button(const char *name) { return window.findChild<QAbstractButton *>(QLatin1String(name)); }
};

TEST_F(ToolbarButtons, EachButtonTogglesItsWindowAndIsOnWhileItShows)
{
    struct Case
    {
        const char *button;
        QString id;
        const char *title;
        const char *tip;
    };
    const Case cases[] = {
        {"classManagerWindowButton", toolwindow::classManager, "Class Manager", "Class Manager ("},
        {"assetManagerWindowButton", toolwindow::assetManager, "Asset Manager", "Asset Manager ("},
        {"colorManagerWindowButton", toolwindow::colorManager, "Colour Manager", "Colour Manager ("},
        {"menuManagerWindowButton", toolwindow::menuManager, "Menu Manager", "Menu Manager ("},
        {"notesWindowButton", toolwindow::notes, "Project Notes", "Project Notes ("},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        QAbstractButton *b = button(c.button);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->toolTip().startsWith(QLatin1String(c.tip))) << b->toolTip().toStdString();
        ASSERT_TRUE(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return ToolWindowOpeners::instance().isToolWindowVisible(c.id); }));
        EXPECT_TRUE(b->isChecked());
        appPanelWindow *panel = visibleToolWindowNamed(QLatin1String(c.title));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->launchBtn(), b);
        // Escape in the window hides it and sets its button off.
        QTest::keyClick(panel, Qt::Key_Escape);
        EXPECT_FALSE(ToolWindowOpeners::instance().isToolWindowVisible(c.id));
        EXPECT_FALSE(b->isChecked());
        // Opened from the menu's opener, the button follows; a second click closes it.
        ToolWindowOpeners::instance().openToolWindow(c.id);
        ASSERT_TRUE(waitUntil([&] { return ToolWindowOpeners::instance().isToolWindowVisible(c.id); }));
        EXPECT_TRUE(b->isChecked());
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_FALSE(ToolWindowOpeners::instance().isToolWindowVisible(c.id));
        EXPECT_FALSE(b->isChecked());
    }
}

TEST_F(ToolbarButtons, ThePreviewButtonOpensAndLeavesThePreviewMode)
{
    auto *preview = window.findChild<previewControlBtn *>(QStringLiteral("previewBtn"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->toolTip().startsWith(QStringLiteral("Preview Mode ("))) << preview->toolTip().toStdString();
    QTest::mouseClick(preview, Qt::LeftButton);
    EXPECT_TRUE(shellFlags().previewModeActive);
    QTest::mouseClick(preview, Qt::LeftButton);
    EXPECT_FALSE(shellFlags().previewModeActive);

    // The left sidebar's tabs name their keys.
    SidebarPanel *left = window.shell()->leftSidebar();
    EXPECT_TRUE(left->tabButton(QStringLiteral("layers"))->toolTip().startsWith(QStringLiteral("Layer Navigator (")));
    EXPECT_TRUE(left->tabButton(QStringLiteral("pages"))->toolTip().startsWith(QStringLiteral("Page Navigator (")));
}

} // namespace
