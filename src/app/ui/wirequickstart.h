#pragma once

namespace zunds {

class mainAppWindow;
class smartStartWindow;

// The quick start in the document window: made on first use as a floating
// panel, kept for the window's life; the "quickStart" tool-window opener and
// `openSmartStart` show it.
void wireQuickStart(mainAppWindow &window);
// Shows the quick start centred over the window, reset to its first slide.
void showSmartStartWindow(mainAppWindow &window);
// The window's quick start, when it has been made.
smartStartWindow *existingSmartStartWindow(mainAppWindow &window);

} // namespace zunds
