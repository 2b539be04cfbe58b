#pragma once

namespace zunds {

class mainAppWindow;

// The SMTP server manager of the document window: its tool window (Window ▸
// Mail Server Manager and the form panel's add and edit buttons, through
// PreviewHooks); every change rebuilds the forms' delivery menus.
void wireMailServerManager(mainAppWindow &window);

} // namespace zunds
