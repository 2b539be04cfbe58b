#pragma once

namespace zunds {

class mainAppWindow;

// The Layer Tree pane of the left sidebar on the document's layer tree: the
// page menu, the options and the outline.
void setUpLayersUI(mainAppWindow &window);
// Edit ▸ Find and Replace: the tool window "findAndReplace" over the
// document's find and replace.
void setUpFindUI(mainAppWindow &window);

} // namespace zunds
