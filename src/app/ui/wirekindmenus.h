#pragma once

namespace zunds {

class mainAppWindow;

// The owners of the canvas menu's section, text, image, icon, row,
// component and grid-control items: each sends the call its inspector
// control sends, or opens what the window's own command opens.
void wireKindMenuActions(mainAppWindow &window);

} // namespace zunds
