#pragma once

class QString;

namespace zunds {

class mainAppWindow;

// The SMTP server manager of the document window: its tool window (Window ▸
// Mail Server Manager and the form panel's add and edit buttons, through
// PreviewHooks); every change rebuilds the forms' delivery menus.
void wireMailServerManager(mainAppWindow &window);
// What the forms ask of the manager (answered through PreviewHooks): open it
// (false when it can't be), add a server, edit the server with an id.
bool openMailServerManager(mainAppWindow &window);
void addMailServer(mainAppWindow &window);
void editMailServer(mainAppWindow &window, const QString &serverID);

} // namespace zunds
