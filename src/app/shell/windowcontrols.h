#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariant>
#include <optional>

#include "app/shell/tooldimming.h"

namespace zunds {

// Decisions behind the document window's own controls and keys, kept apart
// from the widgets so they are tested without a screen.

// What Escape does in the document window. A new-page sheet opened by the
// user closes and nothing else happens; the one that belongs to creating a
// new project stays. Otherwise the shortcuts overlay hides, and then the
// canvas settings sheet ends.
struct EscapeFacts
{
    bool newPageSheetOpen = false;
    bool newProjectInProgress = false;
    bool shortcutsOverlayVisible = false;
    bool canvasSettingsVisible = false;
};
struct EscapeActions
{
    bool closeNewPageSheet = false;
    bool hideShortcutsOverlay = false;
    bool endCanvasSettingsSheet = false;

    bool operator==(const EscapeActions &) const = default;
};
EscapeActions documentEscapeActions(const EscapeFacts &facts);

// While the shortcuts overlay shows, the rest of the window fades to this.
inline constexpr double shortcutsOverlayUIAlpha = 0.4;
// The overlay's place: centred in the window.
QPoint centredOverlayOrigin(const QSize &window, const QSize &overlay);

// The images of the custom close, minimise and zoom buttons. With the
// pointer over the group they show their active artwork; the zoom button
// then shows "fillscreen-active" while Option (Alt here) is held.
struct FrameButtonImages
{
    QString close;
    QString minimize;
    QString zoom;

    bool operator==(const FrameButtonImages &) const = default;
};
FrameButtonImages frameButtonImages(bool pointerInside, bool optionHeld);
// A key event seen while the pointer may be over a button group: the zoom
// button's new image, or none when the event changes nothing (pointer
// outside, or not the Option key).
std::optional<QString> zoomImageForKeyEvent(bool pointerInside, bool isOptionKey, bool isModifierChange,
                                            bool anyModifierHeld);

// The green button zooms with Option held and toggles full screen otherwise.
enum class FullScreenButtonAction
{
    Zoom,
    ToggleFullScreen,
};
FullScreenButtonAction fullScreenButtonAction(bool optionHeld);

// A tool-window toggle button turned on takes the accent colour, or white in
// the dark theme; turning it off keeps whatever tint it had (none returned).
std::optional<QColor> toggleButtonTint(bool on, bool darkTheme, const QColor &accent);

// Which control takes the keyboard when the canvas asks for a popover's UI
// (the object of "activateFeskPopoverUI", 1 to 4).
enum class PopoverFocusTarget
{
    None,
    SectionBarGrid, // and its first item is selected
    SectionLibrarySearch,
    ComponentBarGrid,
    ComponentPopoverSearch,
};
PopoverFocusTarget popoverFocusTarget(const QVariant &object);

// What a click or key press in a tool window does before it is delivered
// (once). A sub-window that is not active comes forward on a left or right
// click, which undims it and marks it in use; the assistant's window ends
// dictation on any click or key press.
enum class ToolWindowInput
{
    LeftMouseDown,
    RightMouseDown,
    OtherMouseDown,
    KeyDown,
    Deactivated, // the window stopped being the active one
};
struct ToolWindowInputActions
{
    bool makeKeyAndOrderFront = false;
    bool endDictation = false;

    bool operator==(const ToolWindowInputActions &) const = default;
};
ToolWindowInputActions toolWindowInputActions(ToolWindowKind kind, ToolWindowInput input,
                                              bool windowIsActive);

} // namespace zunds
