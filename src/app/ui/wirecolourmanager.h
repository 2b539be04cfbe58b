#pragma once

namespace zunds {

class ColourManagerModel;
class appPanelWindow;
class colorManager;
class mainAppWindow;

// The colour manager tool window of the document window: its model over the
// document's colours (made at once, so the canvas's swatch reports and the
// project changes reach it), the window made on first opening, its opener
// (Window > Colour Manager, the canvas's "swatches" message) and its
// refresh when the active project changes.
void wireColourManager(mainAppWindow &window);

ColourManagerModel *colourManagerModel(mainAppWindow &window);
// The window and its content; null until first opened.
appPanelWindow *colourManagerWindow(mainAppWindow &window);
colorManager *colourManagerView(mainAppWindow &window);

} // namespace zunds
