/*
 * Turns plain facts about windows, keys and the pointer into the image names, tints and actions
 * that widgets apply. No state is kept between calls, so a result depends on the arguments alone.
 * An empty optional tells the caller to keep what it has, and an action struct with its flags all
 * false asks for nothing.
 */
#include "app/shell/windowcontrols.h"

namespace zunds {

EscapeActions documentEscapeActions(const EscapeFacts &facts)
{
    EscapeActions actions;
    // A sheet that belongs to a new project falls through, so Escape can still act on the overlay
    // and the canvas settings.
    if (facts.newPageSheetOpen && !facts.newProjectInProgress) {
        actions.closeNewPageSheet = true;
        return actions;
    }
    actions.hideShortcutsOverlay = facts.shortcutsOverlayVisible;
    actions.endCanvasSettingsSheet = facts.canvasSettingsVisible;
    return actions;
}

QPoint centredOverlayOrigin(const QSize &window, const QSize &overlay)
{
    // An 800 by 600 window with a 300 by 200 overlay gives (250, 200). An overlay larger than the
    // window gives a negative origin and sticks out on both sides.
    return {(window.width() - overlay.width()) / 2, (window.height() - overlay.height()) / 2};
}

FrameButtonImages frameButtonImages(bool pointerInside, bool optionHeld)
{
    if (!pointerInside)
        return {QStringLiteral("close"), QStringLiteral("minimize"), QStringLiteral("zoom")};
    return {QStringLiteral("close-active"), QStringLiteral("minimize-active"),
            optionHeld ? QStringLiteral("fillscreen-active") : QStringLiteral("zoom-active")};
}

std::optional<QString> zoomImageForKeyEvent(bool pointerInside, bool isOptionKey, bool isModifierChange,
                                            bool anyModifierHeld)
{
    if (!pointerInside || !isOptionKey)
        return std::nullopt;
    return isModifierChange && anyModifierHeld ? QStringLiteral("fillscreen-active")
                                               : QStringLiteral("zoom-active");
}

FullScreenButtonAction fullScreenButtonAction(bool optionHeld)
{
    return optionHeld ? FullScreenButtonAction::Zoom : FullScreenButtonAction::ToggleFullScreen;
}

std::optional<QColor> toggleButtonTint(bool on, bool darkTheme, const QColor &accent)
{
    if (!on)
        return std::nullopt;
    return darkTheme ? QColor(Qt::white) : accent;
}

PopoverFocusTarget popoverFocusTarget(const QVariant &object)
{
    bool isNumber = false;
    // The conversion also accepts text that reads as a number: "3" gives ComponentBarGrid, while
    // "abc" or an invalid variant fails it and gives None.
    const int value = object.toInt(&isNumber);
    if (!isNumber)
        return PopoverFocusTarget::None;
    switch (value) {
    case 1:
        return PopoverFocusTarget::SectionBarGrid;
    case 2:
        return PopoverFocusTarget::SectionLibrarySearch;
    case 3:
        return PopoverFocusTarget::ComponentBarGrid;
    case 4:
        return PopoverFocusTarget::ComponentPopoverSearch;
    default:
        return PopoverFocusTarget::None;
    }
}

ToolWindowInputActions toolWindowInputActions(ToolWindowKind kind, ToolWindowInput input, bool windowIsActive)
{
    ToolWindowInputActions actions;
    switch (kind) {
    case ToolWindowKind::Assistant:
        // Any click or key press in it, and losing the focus, ends dictation.
        actions.endDictation = true;
        break;
    case ToolWindowKind::SubWindow:
        // An active window is not raised again, and a middle click or a key press does not bring
        // an inactive one forward.
        actions.makeKeyAndOrderFront = !windowIsActive && (input == ToolWindowInput::LeftMouseDown ||
                                                           input == ToolWindowInput::RightMouseDown);
        break;
    case ToolWindowKind::Panel:
        break;
    }
    return actions;
}

} // namespace zunds
