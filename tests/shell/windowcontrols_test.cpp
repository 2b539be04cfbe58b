// Decisions behind the document window's keys and buttons and the tool
// windows' input handling.
#include "app/shell/windowcontrols.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(DocumentEscape, ClosesOnlyAUserOpenedNewPageSheetOtherwiseOverlayThenCanvasSettings)
{
    struct Case
    {
        EscapeFacts facts;
        EscapeActions expected;
    };
    // Facts are listed as sheet open, new project in progress, overlay visible, canvas settings
    // visible; actions are for the sheet, the overlay and the settings. In the second row the
    // sheet is kept for the new project, so the same Escape deals with both the overlay and the
    // settings.
    const Case cases[] = {
        // The new-page sheet wins and nothing else happens.
        {{true, false, true, true}, {true, false, false}},
        // ...but the one that belongs to a new project stays open.
        {{true, true, true, true}, {false, true, true}},
        {{false, false, true, false}, {false, true, false}},
        {{false, false, false, true}, {false, false, true}},
        {{false, true, false, false}, {false, false, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(documentEscapeActions(c.facts), c.expected)
            << c.facts.newPageSheetOpen << c.facts.newProjectInProgress << c.facts.shortcutsOverlayVisible
            << c.facts.canvasSettingsVisible;
}

TEST(DocumentEscape, OverlayIsCentredInTheWindow)
{
    EXPECT_EQ(centredOverlayOrigin(QSize(1200, 800), QSize(600, 400)), QPoint(300, 200));
    // An overlay wider than the window hangs over both edges equally.
    EXPECT_EQ(centredOverlayOrigin(QSize(500, 400), QSize(700, 400)), QPoint(-100, 0));
}

TEST(WindowFrameButtons, ImagesFollowThePointerAndTheOptionKey)
{
    EXPECT_EQ(frameButtonImages(false, false), (FrameButtonImages{"close", "minimize", "zoom"}));
    // Option has no effect until the pointer is over the buttons; then it changes the zoom image
    // alone.
    EXPECT_EQ(frameButtonImages(false, true), (FrameButtonImages{"close", "minimize", "zoom"}));
    EXPECT_EQ(frameButtonImages(true, false),
              (FrameButtonImages{"close-active", "minimize-active", "zoom-active"}));
    EXPECT_EQ(frameButtonImages(true, true),
              (FrameButtonImages{"close-active", "minimize-active", "fillscreen-active"}));

    // Key events change the zoom image only over the group and only for Option.
    EXPECT_EQ(zoomImageForKeyEvent(false, true, true, true), std::nullopt);
    EXPECT_EQ(zoomImageForKeyEvent(true, false, true, true), std::nullopt);
    EXPECT_EQ(zoomImageForKeyEvent(true, true, true, true), QString("fillscreen-active"));
    EXPECT_EQ(zoomImageForKeyEvent(true, true, true, false), QString("zoom-active"));
    EXPECT_EQ(zoomImageForKeyEvent(true, true, false, true), QString("zoom-active"));

    EXPECT_EQ(fullScreenButtonAction(true), FullScreenButtonAction::Zoom);
    EXPECT_EQ(fullScreenButtonAction(false), FullScreenButtonAction::ToggleFullScreen);
}

TEST(WindowToggleButtons, OnTakesTheAccentOrWhiteOffKeepsTheTint)
{
    const QColor accent(10, 132, 255);
    EXPECT_EQ(toggleButtonTint(true, false, accent), accent);
    EXPECT_EQ(toggleButtonTint(true, true, accent), QColor(Qt::white));
    // nullopt is not a colour: it leaves the tint as it is, whatever the second argument says.
    EXPECT_EQ(toggleButtonTint(false, false, accent), std::nullopt);
    EXPECT_EQ(toggleButtonTint(false, true, accent), std::nullopt);
}

TEST(PopoverFocus, OnlyOneToFourPickAControl)
{
    // The bounds are tried from both sides, 0 and 5 next to 1 and 4. An empty QVariant and text
    // that is not a number give None as well, so a sender without a usable value moves no focus.
    const std::pair<QVariant, PopoverFocusTarget> cases[] = {
        {QVariant(0), PopoverFocusTarget::None},
        {QVariant(1), PopoverFocusTarget::SectionBarGrid},
        {QVariant(2), PopoverFocusTarget::SectionLibrarySearch},
        {QVariant(3), PopoverFocusTarget::ComponentBarGrid},
        {QVariant(4), PopoverFocusTarget::ComponentPopoverSearch},
        {QVariant(5), PopoverFocusTarget::None},
        {QVariant(-1), PopoverFocusTarget::None},
        {QVariant(), PopoverFocusTarget::None},
        {QVariant(QStringLiteral("grid")), PopoverFocusTarget::None},
    };
    for (const auto &[object, target] : cases)
        EXPECT_EQ(popoverFocusTarget(object), target) << object.toString().toStdString();
}

TEST(ToolWindowInput, SubWindowsComeForwardAndTheAssistantEndsDictation)
{
    using K = ToolWindowKind;
    using I = ToolWindowInput;
    struct Case
    {
        K kind;
        I input;
        bool active;
        ToolWindowInputActions expected;
    };
    // Expected actions are bring forward, then end dictation. A sub-window comes forward on a left
    // or right press while inactive, but not when already active. The assistant ends dictation in
    // its rows whether active or not, also when it is deactivated.
    const Case cases[] = {
        {K::SubWindow, I::LeftMouseDown, false, {true, false}},
        {K::SubWindow, I::RightMouseDown, false, {true, false}},
        {K::SubWindow, I::OtherMouseDown, false, {false, false}},
        {K::SubWindow, I::KeyDown, false, {false, false}},
        {K::SubWindow, I::LeftMouseDown, true, {false, false}},
        // A panel's click is simply delivered (once).
        {K::Panel, I::LeftMouseDown, false, {false, false}},
        {K::Assistant, I::LeftMouseDown, true, {false, true}},
        {K::Assistant, I::OtherMouseDown, false, {false, true}},
        {K::Assistant, I::KeyDown, true, {false, true}},
        {K::Assistant, I::Deactivated, false, {false, true}},
        {K::Panel, I::Deactivated, false, {false, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toolWindowInputActions(c.kind, c.input, c.active), c.expected)
            << int(c.kind) << " " << int(c.input) << " " << c.active;
}
