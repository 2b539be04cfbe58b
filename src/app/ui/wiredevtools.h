#pragma once

namespace zunds {

class mainAppWindow;
struct MainMenuHandlers;

// Window > Dev Tools: the component debug console (one for the program),
// the developer sandbox of this window (the component API web view with its
// inspector, sync and a script field), and the code editor on the selected
// element's HTML or on one of the canvas's style elements.
void addDevToolMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);

} // namespace zunds
