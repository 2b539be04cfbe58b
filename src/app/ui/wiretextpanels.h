#pragma once

namespace zunds {

class mainAppWindow;

// The text panels' document side: the canvas's data-feed requests and the
// page values of bound elements.
void wireTextPanels(mainAppWindow &window);
// Fills every page binding of the active page of the window's active project.
void setAllTextDataFeed(mainAppWindow &window);

} // namespace zunds
