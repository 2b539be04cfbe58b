#pragma once

namespace zunds {

class mainAppWindow;

// Puts the inspector sidebar into the right sidebar's "inspector" pane: it
// follows the active project's canvas selection, sends its edits through the
// document, shows the colour well and answers the inspector's hooks.
void wireInspector(mainAppWindow &window);

} // namespace zunds
