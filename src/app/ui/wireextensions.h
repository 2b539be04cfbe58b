#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace zunds {

struct MainMenuHandlers;
class mainAppWindow;
class ExtensionInstaller;
class ExtensionManagerWindow;
class PacInstaller;
class FeskStartupCheck;

// The program's one extension installer and bundle installer (made on first use).
ExtensionInstaller &programExtensionInstaller();
PacInstaller &programPacInstaller();
// Installs a bundle (.zexpac), a site theme (.zundstheme) or an extension
// package (.zex, .zip; with `anyAsExtension` any other file too), each
// after asking. False when the file is none of these.
bool openInstallableFile(const QString &path, bool anyAsExtension);
// Window ▸ Extension Manager, the opener of packages, bundles and themes for
// File ▸ Open and the command line, and the installer's hooks into the
// window (sections, icon sets, the canvas reselect).
void wireExtensions(mainAppWindow &window);
// Window ▸ Dev Tools: Create Zunds Extension…, Create Extension Pack…, Magic Install Link….
void addExtensionMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);
// The start-up update check (at most every two days by `now`, the clock):
// when a component's feed is newer, an alert, then the manager opens and
// checks. The check object ends by itself.
FeskStartupCheck *runFeskStartupCheck(mainAppWindow &window, std::function<QDateTime()> now = {});
// The manager's content, made on first open; null before.
ExtensionManagerWindow *extensionManagerWindow(mainAppWindow &window);

} // namespace zunds
