// Decisions behind the document window: sidebars and the Interface menu,
// tool-window dimming, mouse-down routing, modifier keys and frame memory.
#include "app/shell/canvascontrols.h"
#include "app/shell/eventrouting.h"
#include "app/shell/framememory.h"
#include "app/shell/tooldimming.h"
#include "app/shell/windowlayout.h"
#include "model/text/jsliteral.h"
#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zunds;

TEST(WindowLayout, InterfaceMenuTitlesAndHideInterface)
{
    struct Case
    {
        bool left, right;
        const char *layers, *inspector, *interface;
        bool targetBoth;
    };
    const Case cases[] = {
        {true, true, "Hide Layer Tree", "Hide Inspector", "Hide Interface", false},
        {true, false, "Hide Layer Tree", "Show Inspector", "Hide Interface", false},
        {false, true, "Show Layer Tree", "Hide Inspector", "Hide Interface", false},
        {false, false, "Show Layer Tree", "Show Inspector", "Show Interface", true},
    };
    for (const Case &c : cases) {
        const InterfaceMenuTitles titles = interfaceMenuTitles(c.left, c.right);
        EXPECT_EQ(titles.layerTree, c.layers);
        EXPECT_EQ(titles.inspector, c.inspector);
        EXPECT_EQ(titles.interface, c.interface);
        // The item does what its title says: one pane shown still hides both.
        const PaneVisibility target = hideInterfaceTarget(c.left, c.right);
        // Both sides are compared with the same value because the target is never one pane: with
        // just the left shown, the answer is both hidden, and only from both hidden is it both
        // shown.
        EXPECT_EQ(target.left, c.targetBoth);
        EXPECT_EQ(target.right, c.targetBoth);
    }
    EXPECT_EQ(sidebarPaneForTag(1), SidebarPane::Right);
    EXPECT_EQ(sidebarPaneForTag(0), SidebarPane::Left);
    EXPECT_EQ(sidebarPaneForTag(7), SidebarPane::Left);
    EXPECT_FALSE(sidebarWidthNeedsReset(260, 260.0));
    EXPECT_TRUE(sidebarWidthNeedsReset(300, 260.0));
    EXPECT_EQ(projectSelectionButtonX(true), 20);
    EXPECT_EQ(projectSelectionButtonX(false), 86);
    // The screen's own origin is added to the margins: 1920 + (1280 - 1000) / 2 = 2060 and 0 +
    // (800 - 600) / 2 = 100. Without it the window would land at x 140, outside this screen.
    EXPECT_EQ(centredWindowFrame(QRect(1920, 0, 1280, 800), 1000, 600), QRect(2060, 100, 1000, 600));
}

TEST(ToolWindowDimming, SettingsFullScreenAndOverlapTable)
{
    const QRectF document(0, 0, 1000, 800);
    // Overlap is the share of the tool window's own area. Here x runs from 900 to 1100 and the
    // document ends at 1000, so 100 of 200 are inside, 50 %; the next one has 102 of 200, 51 %.
    const QRectF half(900, 0, 200, 100);     // exactly 50 % over the window
    const QRectF more(898, 0, 200, 100);     // 51 %
    const QRectF inside(100, 100, 200, 300); // 100 %
    const QRectF outside(1200, 0, 200, 100); // 0 %
    struct Case
    {
        long long setting;
        bool fullScreen;
        QRectF tool;
        bool dims;
    };
    // Setting 0 is off, 1 dims in either mode, 2 needs full screen, and values outside that range,
    // 3 and -1, count as off. The overlap has to be above 50 %, so half does not dim and more
    // does. An empty rectangle has no area to take a share of and does not dim.
    const Case cases[] = {
        {0, false, inside, false}, {0, true, inside, false},    {1, false, inside, true},
        {1, true, inside, true},   {2, false, inside, false},   {2, true, inside, true},
        {3, true, inside, false},  {-1, true, inside, false},   {1, false, half, false},
        {1, false, more, true},    {1, false, outside, false},  {2, true, more, true},
        {2, false, more, false},   {1, false, QRectF(), false},
    };
    for (const Case &c : cases) {
        DimTimerInputs in;
        in.dimmingOn = dimmingEnabled(c.setting, c.fullScreen);
        in.toolWindow = c.tool;
        in.documentWindow = document;
        EXPECT_EQ(startsDimTimer(in), c.dims) << c.setting << " " << c.fullScreen << " " << c.tool.x();
    }
    EXPECT_DOUBLE_EQ(overlapPercent(half, document), 50.0);
    // Nothing dims while the font picker or the window's own sheet is up.
    DimTimerInputs in{true, true, false, inside, document};
    EXPECT_FALSE(startsDimTimer(in));
    in = {true, false, true, inside, document};
    EXPECT_FALSE(startsDimTimer(in));

    EXPECT_DOUBLE_EQ(dimTimings(ToolWindowKind::Panel).blurSeconds, 0.5);
    EXPECT_DOUBLE_EQ(dimTimings(ToolWindowKind::Panel).unblurSeconds, 0.3);
    EXPECT_DOUBLE_EQ(dimTimings(ToolWindowKind::SubWindow).blurSeconds, 0.3);
    EXPECT_DOUBLE_EQ(dimTimings(ToolWindowKind::SubWindow).unblurSeconds, 0.5);
    EXPECT_TRUE(hidesOnDeactivate(false));
    EXPECT_FALSE(hidesOnDeactivate(true));
    EXPECT_TRUE(fileDragUndimsToolWindows(true, false, true));
    EXPECT_FALSE(fileDragUndimsToolWindows(true, true, true)); // preview mode
    EXPECT_FALSE(fileDragUndimsToolWindows(false, false, true));
}

TEST(EventRouting, MouseDownActions)
{
    // Facts left unset are false, windowIsKey among them, so this is a first click into a window
    // that is not key: it has to activate the window and its project.
    MouseDownFacts inactiveCanvas;
    inactiveCanvas.leftButton = true;
    inactiveCanvas.hitIsWebView = inactiveCanvas.hitIsCanvas = true;
    MouseDownActions a = routeMouseDown(inactiveCanvas);
    EXPECT_TRUE(a.makeDocumentWindowKey);
    EXPECT_TRUE(a.makeMainWindowProjectActive);

    // Multi-view: another project's canvas is selected first; the active one is plain.
    MouseDownFacts other = inactiveCanvas;
    other.windowIsKey = true;
    other.multiViewMode = true;
    other.hitProjectID = "B1B2B3B4";
    other.activeProjectID = "A1A2A3A4";
    EXPECT_EQ(routeMouseDown(other).selectProjectID, "B1B2B3B4");
    other.hitIsActiveCanvas = true;
    // The ids still differ at this point, but the active-canvas flag decides for a canvas, and the
    // result is an entirely default action set. For the code page below, that flag is cleared and
    // the comparison of the two ids decides.
    EXPECT_EQ(routeMouseDown(other), MouseDownActions{});
    MouseDownFacts code = other;
    code.hitIsCanvas = code.hitIsActiveCanvas = false;
    code.hitIsCodePage = true;
    EXPECT_EQ(routeMouseDown(code).selectProjectID, "B1B2B3B4");
    code.hitProjectID = code.activeProjectID;
    EXPECT_TRUE(routeMouseDown(code).selectProjectID.isEmpty());
    other.multiViewMode = false;
    other.hitIsActiveCanvas = false;
    EXPECT_TRUE(routeMouseDown(other).selectProjectID.isEmpty());

    // Pop-ups: kept when the click is on them; breakpoint options also close on right clicks.
    MouseDownFacts popups;
    popups.leftButton = true;
    popups.windowIsKey = true;
    popups.classAutoCompleteVisible = popups.breakpointOptionsVisible = true;
    // No hit flag is set, so the click is outside both pop-ups and both have to close. A duplicate
    // window being open is what asks for the refusal sound.
    popups.findMatchesShown = popups.dictationActive = popups.duplicateWindowOpen = true;
    a = routeMouseDown(popups);
    EXPECT_TRUE(a.hideClassAutoComplete && a.hideBreakpointOptions && a.resetFindMatches && a.endDictation &&
                a.playRefusalSound);
    popups.hitInClassAutoComplete = true;
    EXPECT_FALSE(routeMouseDown(popups).hideClassAutoComplete);
    popups.leftButton = false;
    popups.rightButton = true;
    popups.hitInBreakpointOptions = false;
    a = routeMouseDown(popups);
    EXPECT_TRUE(a.hideBreakpointOptions);
    EXPECT_FALSE(a.hideClassAutoComplete || a.resetFindMatches || a.endDictation || a.playRefusalSound);
    popups.hitInBreakpointOptions = true;
    EXPECT_FALSE(routeMouseDown(popups).hideBreakpointOptions);
}

TEST(EventRouting, ModifierScripts)
{
    // Shift pressed and released with the canvas focused.
    EXPECT_EQ(modifierKeyScripts(false, false, true, false),
              (QStringList{"commandKeyDown = false;", "optionKeyDown = false;", "toggleFreehandMode(true);",
                           "shiftKeyDown = true;"}));
    EXPECT_EQ(modifierKeyScripts(false, false, false, false),
              (QStringList{"commandKeyDown = false;", "optionKeyDown = false;", "toggleFreehandMode(false);",
                           "shiftKeyDown = false;"}));
    // A text field has the focus: freehand mode is only ever switched off.
    EXPECT_FALSE(modifierKeyScripts(true, true, true, true).contains("toggleFreehandMode(true);"));
    EXPECT_EQ(modifierKeyScripts(true, true, true, true).first(), "commandKeyDown = true;");
}

TEST(FrameMemory, SavesAndRestoresOnlyOnAConnectedScreenWhereTheFrameFits)
{
    // Keeps the settings in a file of their own that disappears with the directory. dir is
    // declared first so that it outlives prefs.
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    EXPECT_EQ(frameRectString(QRect(10, 20, 300, 400)), "{{10, 20}, {300, 400}}");
    // Decimals and negative positions are read, and 400.4 becomes 400. The rejected texts below
    // lack numbers or braces, or have a width of 0, which is no usable frame.
    EXPECT_EQ(parseFrameRectString("{{10.0, -20}, {300, 400.4}}"), QRect(10, -20, 300, 400));
    for (const char *bad : {"", "{{1,2},{3}}", "{{1, 2}, {0, 5}}", "10 20 300 400"})
        EXPECT_FALSE(parseFrameRectString(bad)) << bad;

    EXPECT_FALSE(saveWindowFrame(prefs, "", QRect(0, 0, 10, 10), "HDMI-1"));
    EXPECT_FALSE(saveWindowFrame(prefs, "assets", QRect(0, 0, 10, 10), ""));
    ASSERT_TRUE(saveWindowFrame(prefs, "assets", QRect(1300, 100, 400, 500), "HDMI-1"));
    EXPECT_EQ(prefs.stringValue("assets_ScreenID"), "HDMI-1");

    const ScreenInfo primary{"eDP-1", QRect(0, 0, 1280, 800)};
    const ScreenInfo second{"HDMI-1", QRect(1280, 0, 1920, 1080)};
    EXPECT_EQ(restoredWindowFrame(prefs, "assets", {primary, second}), QRect(1300, 100, 400, 500));
    EXPECT_FALSE(restoredWindowFrame(prefs, "assets", {primary})); // screen gone
    // Same name, smaller size: this screen ends at y 500, while the frame runs from 100 to 600.
    // Its right edge, 1700, would still be inside 2080, so the vertical extent alone rules it out.
    const ScreenInfo smaller{"HDMI-1", QRect(1280, 0, 800, 500)};
    EXPECT_FALSE(restoredWindowFrame(prefs, "assets", {primary, smaller})); // no longer fits
    EXPECT_FALSE(restoredWindowFrame(prefs, "colours", {primary, second})); // nothing stored
}

TEST(CanvasControls, TogglesAndTheirScripts)
{
    struct Case
    {
        const char *className;
        CanvasToggleFlag flag;
        const char *key;
        bool unsaved;
    };
    const Case cases[] = {
        {"showLineReturns", CanvasToggleFlag::DisplayLineReturns, "displayLineReturns", false},
        {"wireframe-mode", CanvasToggleFlag::WireframeMode, "canvasWireframeMode", false},
        {"outline-mode", CanvasToggleFlag::OutlineMode, "canvasOutlineMode", false},
        {"site-dark-mode dark-theme", CanvasToggleFlag::DarkSiteMode, "", true},
    };
    for (const Case &c : cases) {
        const auto toggle = canvasControlToggleForClass(c.className);
        ASSERT_TRUE(toggle) << c.className;
        EXPECT_EQ(toggle->flag, c.flag);
        EXPECT_EQ(toggle->userDefaultKey, c.key);
        EXPECT_EQ(toggle->marksProjectUnsaved, c.unsaved);
    }
    EXPECT_FALSE(canvasControlToggleForClass("hideAddZundControls"));
    // Every name goes through the script-literal encoder.
    const QString hostile = QString::fromUtf8("a\"b'); alert(1); ('\u2028");
    EXPECT_EQ(canvasClassToggleScript(hostile), "$('#doc-root').toggleClass(" + jsLiteral(hostile) + ")");
    // One class per call on the code page: classList refuses spaces.
    EXPECT_EQ(codePageClassToggleScript("  wireframe-mode "),
              "document.documentElement.classList.toggle(\"wireframe-mode\");");
    // The set forms name the state the mode is in.
    EXPECT_EQ(canvasClassSetScript(hostile, false), "$('#doc-root').toggleClass(" + jsLiteral(hostile) + ", false)");
    EXPECT_EQ(codePageClassSetScript("site-dark-mode dark-theme", true),
              "document.documentElement.classList.toggle(\"site-dark-mode\", true);"
              "document.body.classList.toggle(\"dark-theme\", true);");
}
