#pragma once

namespace zunds {

// Program-wide state of the document window that other subsystems read:
// preview mode sets `previewModeActive`, the window's full-screen transitions
// set `fullScreenActive`, and so on. Main thread only.
struct ShellFlags
{
    bool documentWindowOpen = false;
    bool sheetModeActive = false;
    bool previewModeActive = false;
    bool fullScreenActive = false;
    bool newPageSheetOpen = false;
    bool newProjectInProgress = false;
    bool fontMenuOpen = false;
    bool findMatchesShown = false;
    bool duplicateWindowOpen = false;
    // Set by every window resize; preview mode reads and clears it.
    bool windowResizedInPreview = false;
    // The canvas split view's width at the last sidebar resize in multi-view
    // mode (0 after multi-view mode changes).
    double lastMultiViewWidth = 0;
};

ShellFlags &shellFlags();

} // namespace zunds
