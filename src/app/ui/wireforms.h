#pragma once

namespace zunds {

class mainAppWindow;
class sidebar;

// The form, field and option-select panels: what they read of the program
// and the active project, the option-select editor window and the canvas
// context menu's form items.
void wireFormPanels(mainAppWindow &window, sidebar &bar);

} // namespace zunds
