#pragma once

namespace zunds {

class mainAppWindow;
struct MainMenuHandlers;

// Page templates and navigation menus in the document window: the template
// library behind the new-page sheet, Page > Add To Template Library with its
// options sheet, the canvas's menu requests and page events, and the menu
// manager tool window.
void wireTemplatesAndMenus(mainAppWindow &window);
// Page > Add To Template Library.
void addTemplateMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);

} // namespace zunds
