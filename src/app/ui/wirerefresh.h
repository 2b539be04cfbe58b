#pragma once

namespace zunds {

class mainAppWindow;

// The window's controls back to their empty state whenever the document's
// files refresh it (a new project, the last project closed): the project
// settings on their general tab, the page settings sheet's remembered tab
// forgotten, the default white swatch and colour sets, the page menu
// rebuilt, and writer mode left.
void wireAppRefresh(mainAppWindow &window);

} // namespace zunds
