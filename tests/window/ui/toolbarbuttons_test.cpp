// The toolbar's tool-window buttons and its preview button on the real
// document window, clicked as the user clicks them.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/shell/shellflags.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/wiretoolbarbuttons.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/hoverbuttons.h"
#include "platform/preferences.h"
#include "controls/ui/popoverbuttons.h"
#include "support/scriptedprompter.h"

#include <QAbstractButton>
#include <QDragLeaveEvent>
#include <QTest>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Compares the whole title and skips hidden windows, so a tool window that exists but has been
// closed does not count. Gives null when nothing matches, which the tests assert on before using
// the pointer.
appPanelWindow *visibleToolWindowNamed(const QString &title)
{
    for (appPanelWindow *window : toolWindowList())
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    return nullptr;
}

// Member order matters: members are destroyed in reverse, so the window goes first, while the
// prompter its document points to and the folder holding its project still exist.
struct ToolbarButtons : ::testing::Test
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;

    void SetUp() override
    {
        // Set before the project opens, so that anything asked during opening already goes to the
        // scripted prompter.
        window.document().setPrompter(&prompter);
        window.show();
        // A fatal failure here makes gtest skip the test body, though TearDown still runs.
        ASSERT_TRUE(openAndWait(window, copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Bay.zund"))));
    }
    // The openers are one shared instance that outlives each test. TearDown runs before the
    // fixture's members are destroyed, so the document window is still alive while its tool
    // windows close.
    void TearDown() override { ToolWindowOpeners::instance().closeAllWindows(false); }
    // Searches by object name through all of the window's descendants; null if there is no button
    // of that name.
    QAbstractButton *button(const char *name) { return window.findChild<QAbstractButton *>(QLatin1String(name)); }
};

TEST_F(ToolbarButtons, EachButtonTogglesItsWindowAndIsOnWhileItShows)
{
    struct Case
    {
        const char *button;
        QString id;
        const char *title;
        // Only the start of the tooltip, up to the opening bracket; what stands inside the
        // brackets is not compared.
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
        // Opening may take some turns of the event loop, so it is waited for. The closings below
        // are checked at once and must be finished when the key press or click returns.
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
        // The button is on at this point, so this click closes. Each case thus ends with its
        // window hidden and its button off before the next begins.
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
    // Read without waiting: the flag has to change within the click itself. The second click also
    // leaves the mode off when the test ends.
    EXPECT_TRUE(shellFlags().previewModeActive);
    QTest::mouseClick(preview, Qt::LeftButton);
    EXPECT_FALSE(shellFlags().previewModeActive);

    // The left sidebar's tabs name their keys.
    SidebarPanel *left = window.shell()->leftSidebar();
    EXPECT_TRUE(left->tabButton(QStringLiteral("layers"))->toolTip().startsWith(QStringLiteral("Layer Navigator (")));
    EXPECT_TRUE(left->tabButton(QStringLiteral("pages"))->toolTip().startsWith(QStringLiteral("Page Navigator (")));
}

// A drag leaving the asset or colour manager's grid ends the dimming of the
// other tool windows, so the one it is heading for can take the drop.
TEST_F(ToolbarButtons, ADragLeavingAManagersGridUndimsTheToolWindows)
{
    // Preferences without a path is not the test folder's own store, so the value would outlast
    // this object; it is set to 0 once both managers have been checked.
    Preferences().setNumber(QStringLiteral("windowDimming"), 1);
    ToolWindowOpeners &openers = ToolWindowOpeners::instance();
    // This window stays open through both rounds as the one whose dimming is watched.
    openers.openToolWindow(toolwindow::classManager);
    appPanelWindow *classes = visibleToolWindowNamed(QStringLiteral("Class Manager"));
    ASSERT_NE(classes, nullptr);
    // std::pair deduces its types by value, so titles of different lengths both become const char*
    // and the two pairs share the one type the list needs.
    for (const auto &[id, title] : {std::pair{toolwindow::assetManager, "Asset Manager"},
                                    std::pair{toolwindow::colorManager, "Colour Manager"}}) {
        SCOPED_TRACE(title);
        openers.openToolWindow(id);
        appPanelWindow *manager = visibleToolWindowNamed(QLatin1String(title));
        ASSERT_NE(manager, nullptr);
        auto *grid = manager->findChild<appAssetCollectionView *>();
        ASSERT_NE(grid, nullptr);
        // Dimmed directly and asserted in each round, because the previous round has just undimmed
        // it; otherwise the final check could pass without the drag doing anything.
        classes->dimWindow();
        ASSERT_TRUE(classes->isDimmed());
        // A drag comes over the grid (a file from outside), then leaves it.
        QMimeData data;
        // Only the address is needed: filePath builds a path and creates no file. The events hold
        // a pointer to this data, so it must live until they have been delivered.
        data.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("pic.png")))});
        QDragEnterEvent enter(grid->viewport()->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Item views receive drag events on their viewport. sendEvent delivers before it returns,
        // so the dimming can be checked straight after the leave event.
        QApplication::sendEvent(grid->viewport(), &enter);
        QDragLeaveEvent leave;
        QApplication::sendEvent(grid->viewport(), &leave);
        EXPECT_FALSE(classes->isDimmed());
    }
    Preferences().setNumber(QStringLiteral("windowDimming"), 0);
}

} // namespace
