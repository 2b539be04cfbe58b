#pragma once

namespace zunds {

struct MainMenuHandlers;
class mainAppWindow;
class ExtensionInstaller;
class ExtensionManagerWindow;
class PacInstaller;

// The program's one extension installer and bundle installer (made on first use).
ExtensionInstaller &programExtensionInstaller();
PacInstaller &programPacInstaller();
// Window ▸ Extension Manager, the opener of packages, bundles and themes for
// File ▸ Open and the command line, and the installer's hooks into the
// window (sections, icon sets, the canvas reselect).
void wireExtensions(mainAppWindow &window);
// Window ▸ Dev Tools: Create Zunds Extension…, Create Extension Pack…, Magic Install Link….
void addExtensionMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);
// The manager's content, made on first open; null before.
ExtensionManagerWindow *extensionManagerWindow(mainAppWindow &window);

} // namespace zunds
