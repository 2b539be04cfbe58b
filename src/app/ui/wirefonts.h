#pragma once

namespace zunds {

class mainAppWindow;

// Fonts in the document window: the document's font state, the font menus'
// view of the project, the font manager (Window ▸ Font Manager) and the
// missing font manager, and what they ask of the window.
void wireFontWindows(mainAppWindow &window);

} // namespace zunds
