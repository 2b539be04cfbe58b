// Tool windows open only when their subsystem registered them; their
// visibility is remembered for the next project.
#include "app/shell/toolwindowopeners.h"
#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace zunds;

namespace {
// Drives a registry of tool window openers through fake windows and reads their flags to see what
// the registry called. Each FakeWindow hands over open, close and is-visible callbacks that
// capture its address, so it has to stay where it was built while a registry may call them. One
// test follows an id from unknown to registered to removed, one closes windows as a group, and the
// last stores visibility through one registry and restores it through a second that shares the
// same Preferences.
struct FakeWindow
{
    bool visible = false;
    int opened = 0;
    ToolWindowOpeners::Hooks hooks()
    {
        return {[this] {
                    visible = true;
                    ++opened;
                },
                [this] { visible = false; }, [this] { return visible; }};
    }
};
} // namespace

TEST(ToolWindowOpeners, UnavailableUntilRegistered)
{
    ToolWindowOpeners openers;
    // Attached before the refused calls below, so the count of 1 after registering also shows that
    // refusals emit nothing.
    QSignalSpy changed(&openers, &ToolWindowOpeners::availabilityChanged);
    EXPECT_FALSE(openers.toolWindowAvailable(toolwindow::findAndReplace));
    EXPECT_FALSE(openers.openToolWindow(toolwindow::findAndReplace));
    EXPECT_FALSE(openers.toggleToolWindow(toolwindow::notes));

    FakeWindow find;
    openers.registerOpener(toolwindow::findAndReplace, find.hooks());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(openers.toolWindowAvailable(toolwindow::findAndReplace));
    EXPECT_TRUE(openers.openToolWindow(toolwindow::findAndReplace));
    EXPECT_TRUE(find.visible);
    // True means the toggle was carried out, not that the window is showing: it was open, so this
    // call closes it.
    EXPECT_TRUE(openers.toggleToolWindow(toolwindow::findAndReplace));
    EXPECT_FALSE(find.visible);
    openers.registerOpener("broken", {}); // no opener: stays unavailable
    EXPECT_FALSE(openers.toolWindowAvailable("broken"));
    openers.unregisterOpener(toolwindow::findAndReplace);
    EXPECT_FALSE(openers.openToolWindow(toolwindow::findAndReplace));
}

TEST(ToolWindowOpeners, CloseAllKeepsTheAssistantWhenAsked)
{
    ToolWindowOpeners openers;
    FakeWindow assets, assistant;
    openers.registerOpener(toolwindow::assetManager, assets.hooks());
    openers.registerOpener(toolwindow::aiAssistant, assistant.hooks());
    openers.openToolWindow(toolwindow::assetManager);
    openers.openToolWindow(toolwindow::aiAssistant);
    openers.closeAllWindows(true);
    EXPECT_FALSE(assets.visible);
    EXPECT_TRUE(assistant.visible);
    openers.closeAllWindows(false);
    EXPECT_FALSE(assistant.visible);
    EXPECT_EQ(ToolWindowOpeners::closingOrder().last(), toolwindow::aiAssistant);
}

TEST(ToolWindowOpeners, RemembersOpenWindowsForTheNextProject)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    // The key must survive storeCurrentWindowStates() although no opener answers for it; writing
    // false for unregistered windows would lose the choice.
    prefs.setBool("menuManagerWindowState", true); // a window without a subsystem yet keeps its state
    {
        ToolWindowOpeners openers;
        FakeWindow classes, notes, colours;
        openers.registerOpener(toolwindow::classManager, classes.hooks());
        openers.registerOpener(toolwindow::notes, notes.hooks());
        openers.registerOpener(toolwindow::colorManager, colours.hooks());
        openers.openToolWindow(toolwindow::classManager);
        openers.openToolWindow(toolwindow::notes);
        // Has to come before closeAllWindows(): afterwards the is-visible hooks answer false and
        // the open windows would be stored as closed.
        openers.storeCurrentWindowStates(prefs);
        openers.closeAllWindows(false);
    }
    EXPECT_TRUE(prefs.boolValue("classManagerWindowState"));
    EXPECT_TRUE(prefs.boolValue("notesWindowState"));
    EXPECT_FALSE(prefs.boolValue("swatchManagerWindowState"));
    EXPECT_TRUE(prefs.boolValue("menuManagerWindowState"));

    ToolWindowOpeners next;
    FakeWindow classes, notes, colours, assistant;
    next.registerOpener(toolwindow::classManager, classes.hooks());
    next.registerOpener(toolwindow::notes, notes.hooks());
    next.registerOpener(toolwindow::colorManager, colours.hooks());
    next.registerOpener(toolwindow::aiAssistant, assistant.hooks());
    // The first registry had no assistant whose state it could store, so this preference is what
    // brings it in, at the end of the list.
    prefs.setBool("autoLaunchAssistant", true);
    EXPECT_EQ(next.restoreAdditionalWindowState(prefs),
              (QStringList{toolwindow::classManager, toolwindow::notes, toolwindow::aiAssistant}));
    EXPECT_TRUE(classes.visible && notes.visible && assistant.visible);
    EXPECT_FALSE(colours.visible);
}
