#pragma once

namespace zunds {

class mainAppWindow;
struct MainMenuHandlers;

// Copy, paste and drops on the canvases of the document window: the
// canvases' clipboard delegate, the dispatcher's clipboard operations and
// the element drag between canvases.
void wireCanvasClipboard(mainAppWindow &window);
// Paste and Replace Content, Copy Classes and Paste Classes of the Edit menu.
void addCanvasClipboardMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);

} // namespace zunds
