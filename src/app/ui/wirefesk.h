#pragma once

#include <QString>

namespace zunds {

struct MainMenuHandlers;
class mainAppWindow;
class sidebar;

// The custom component panel: what it reads of the active project, the
// component's page in the hidden script view, the canvas's answers, the help
// button, and the store panel's button.
void wireFeskPanel(mainAppWindow &window, sidebar &bar);
// Window > Dev Tools > Fesk Builder.
void addComponentMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);
// The window's component builder (made on first use), on that component.
void openFeskBuilderWindow(mainAppWindow &window, const QString &feskID);

} // namespace zunds
