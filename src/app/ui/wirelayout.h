#pragma once

namespace zunds {

class mainAppWindow;
class sidebar;

// The section, row, column and layout panels: the sidebar's visibility and
// alignment setters and the canvas menu's size, width and alignment items.
void wireLayoutPanels(mainAppWindow &window, sidebar &bar);

} // namespace zunds
