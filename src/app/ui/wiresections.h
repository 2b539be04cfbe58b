#pragma once

namespace zunds {

struct MainMenuHandlers;
class SectionDocument;
class SectionWindows;
class mainAppWindow;

// The section library on a document window: its document side (libraries,
// inserts, saves, packages), the bars and windows, the canvas dispatcher's
// operations, the hooks other subsystems reach it through, the canvas's
// right-click items for a selected section, and ".zex" files opened.
void wireSections(mainAppWindow &window);
// The Zund menu's commands and the section editor's Window menu item.
void addSectionMenuHandlers(MainMenuHandlers &handlers, mainAppWindow &window);

SectionDocument *documentSections(mainAppWindow &window);
SectionWindows *sectionWindows(mainAppWindow &window);

} // namespace zunds
