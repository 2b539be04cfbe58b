#pragma once

namespace zunds {

class mainAppWindow;
class sidebar;

// The container, button, link, icon, list and card panels: what they read of
// the active project and canvas, and their branches of the sidebar fill.
void wireElementPanels(mainAppWindow &window, sidebar &bar);

} // namespace zunds
