#pragma once

namespace zunds {

class appPanelWindow;
class iconFontManager;
class iconManager;
class mainAppWindow;

// The icon manager tool window of the document window: made on first
// opening (Window > Icon Manager, the canvas's "iconManager" message with
// "new", a click on the inspector's SVG icon picture), its choice given to
// the selected SVG icon element of the canvas or the code page.
void wireIcons(mainAppWindow &window);

// The window and its content; null until first opened.
appPanelWindow *iconManagerWindow(mainAppWindow &window);
iconManager *iconManagerView(mainAppWindow &window);
// The icon font manager's content; null until first opened (the canvas's
// "iconManager" message other than "new", a click on the inspector's
// preview of a font icon).
iconFontManager *iconFontManagerView(mainAppWindow &window);

} // namespace zunds
