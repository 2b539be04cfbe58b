#pragma once

class QMenu;

namespace zunds {

class AppDelegate;

// Fills the preview-browser menu from the delegate's installed browsers: one
// item per browser, its identifier as the item's data; the default browser
// is titled "<name> - Default" and gets Alt+Ctrl+B. The document window
// connects the items to its preview.
void fillBrowserMenu(QMenu *menu, const AppDelegate &delegate);

} // namespace zunds
