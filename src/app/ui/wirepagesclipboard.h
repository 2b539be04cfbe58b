#pragma once

#include <QStringList>

namespace zunds {

class mainAppWindow;
class PagesClipboard;

// Copy and Paste in the page navigator: pages travel between the open
// projects through the clipboard.
void wirePagesClipboard(mainAppWindow &window);
PagesClipboard *pagesClipboard(mainAppWindow &window);
// The navigator's selected pages, in row order, to the clipboard.
void copySelectedPages(mainAppWindow &window);
// The pages on the clipboard into the active project (the canvas's paste
// hands over to this when the clipboard holds pages).
void pastePagesIntoActiveProject(mainAppWindow &window);

} // namespace zunds
