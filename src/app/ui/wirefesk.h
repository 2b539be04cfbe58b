#pragma once

#include <QString>

namespace zunds {

struct MainMenuHandlers;
class ComponentDocument;
class mainAppWindow;
class sidebar;

// The window's component side without widgets: the installed components,
// the store search and the installer as the program's component hooks, and
// the document's component messages (the canvas asks for them while a
// project loads and an export reads the installed components).
void wireComponents(mainAppWindow &window);
// The component side wireComponents made; null before it.
ComponentDocument *windowComponents(mainAppWindow &window);

// The custom component panel: what it reads of the active project, the
// component's page in the hidden script view, the canvas's answers, the help
// button, and the store panel's button.
void wireFeskPanel(mainAppWindow &window, sidebar &bar);
// Window > Dev Tools > Fesk Builder.
void addComponentMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);
// The window's component builder (made on first use), on that component.
void openFeskBuilderWindow(mainAppWindow &window, const QString &feskID);

} // namespace zunds
