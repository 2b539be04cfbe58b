#pragma once

namespace zunds {

class mainAppWindow;
class windowToggleButtons;

// The toolbar's Academy button (`academyWindowButton`): it opens the
// tutorials window, or closes it when it shows, and stays on while the
// window is open.
windowToggleButtons *wireAcademyButton(mainAppWindow &window);
// The Window menu's Academy and the button: the same toggle, the button
// following the window.
void openAcademyWindow(mainAppWindow &window);

} // namespace zunds
