#pragma once

namespace zunds {

class mainAppWindow;
class sidebar;

// The custom component panel: what it reads of the active project, the
// component's page in the hidden script view, the canvas's answers, the help
// button, and the store panel's button.
void wireFeskPanel(mainAppWindow &window, sidebar &bar);

} // namespace zunds
