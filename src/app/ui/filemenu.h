#pragma once

#include <QStringList>

class QWidget;

namespace zunds {

class AppDelegate;
class mainAppWindow;

// Gives the document window its file road: the project files object with a
// canvas factory and the save panel, the backup vault and the file watcher.
// The File menu's commands are the main menu's (documentmenu.cpp).
void installFileMenu(mainAppWindow &window);

// The Open panel: several ".zund" files, no folders. Empty when cancelled.
QStringList selectZundsProjects(QWidget *parent);

// Opens a project of the recent list (Open Recent, the tab bar's Recents);
// a file that is gone gets the "Missing File" alert and stays listed.
void openRecentProject(mainAppWindow &window, const QString &path);

// Connects the application delegate's requests (New, Open, files handed over
// on the command line or by a second start) to the document window.
void connectDelegateToDocumentWindow(AppDelegate &delegate);

} // namespace zunds
