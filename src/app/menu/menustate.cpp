// The enabled state of the main menu as ordered tables: document menus
// closed before a project is open, reduced while a sheet is open on the
// document window and while preview mode runs.
#include "app/menu/menustate.h"

#include <QStringList>

#include <limits>

namespace zunds {

namespace {

using Kind = MenuStep::Kind;

// The flag step names no menu and no title, because applyMenuSteps sends it to setSheetModeActive
// and not to the target.
MenuStep sheetFlag(bool value)
{
    return {Kind::SheetFlag, QString(), QString(), value};
}

// With translate false the title is matched exactly as written here, whatever the language.
MenuStep mainItem(const char *title, bool value, bool translate = true)
{
    return {Kind::MainItem, QString(), QString::fromUtf8(title), value, translate};
}

MenuStep autoEnable(const char *menu, bool value)
{
    return {Kind::AutoEnable, QString::fromUtf8(menu), QString(), value};
}

MenuStep item(const char *menu, const char *title, bool value)
{
    return {Kind::Item, QString::fromUtf8(menu), QString::fromUtf8(title), value};
}

// Adds one Item step per title, in list order, all with the same menu and value.
void addItems(std::vector<MenuStep> &steps, const char *menu, std::initializer_list<const char *> titles,
              bool value)
{
    for (const char *title : titles)
        steps.push_back(item(menu, title, value));
}

} // namespace

// Only builds the list; nothing changes until applyMenuSteps runs it. The titles are the English
// keys of the menu table, so a key renamed there has to be renamed here.
std::vector<MenuStep> enableMenuItemsSteps()
{
    std::vector<MenuStep> steps;
    for (const char *title : {"Edit", "Zund", "Fesk", "Page", "Mode", "View", "Window"})
        steps.push_back(mainItem(title, true));
    steps.push_back(autoEnable("fileMenu", true));
    steps.push_back(item("fileMenu", "Export", true));
    return steps;
}

std::vector<MenuStep> toggleMainMenuForSheetModeSteps(bool enable)
{
    std::vector<MenuStep> steps;
    // The flag is the inverse of enable: closing the menus (enable false) marks a sheet as open.
    // It comes first, so listeners hear of the sheet before the menus change.
    steps.push_back(sheetFlag(!enable));
    for (const char *title : {"Page", "Zund", "Fesk", "Mode", "View"})
        steps.push_back(mainItem(title, enable));
    // Reopening uses its own list and returns early. The closing list below is separate, so a
    // change to one doesn't carry over to the other.
    if (enable) {
        for (const char *menu : {"fileMenu", "pageMenu", "exportMenu", "windowMenu"})
            steps.push_back(autoEnable(menu, true));
        steps.push_back(item("pageMenu", "Select", true));
        steps.push_back(item("windowMenu", "Dev Tools", true));
        steps.push_back(item("fileMenu", "Export", true));
        addItems(steps, "windowMenu",
                 {"Asset Manager", "Class Manager", "Menu Manager", "Colour Manager", "Code Editor",
                  "SEO Helper", "Project Notes", "Wordpress Custom Data Manager", "Extension Manager"},
                 true);
        steps.push_back(item("windowMenu", "Dev Tools", true));
        return steps;
    }
    // Self-validation goes off before the items are disabled, since a menu that validates its own
    // items could switch them back on. The Page and Window menus below follow the same order.
    steps.push_back(autoEnable("fileMenu", false));
    addItems(steps, "fileMenu", {"Import Assets", "Project Settings", "Export"}, false);
    steps.push_back(autoEnable("pageMenu", false));
    addItems(steps, "pageMenu", {"Page Guides", "Select"}, false);
    steps.push_back(autoEnable("windowMenu", false));
    addItems(steps, "windowMenu",
             {"Asset Manager", "Class Manager", "Class Library Manager", "Menu Manager", "Colour Manager",
              "Code Editor", "SEO Helper", "Project Notes", "Wordpress Custom Data Manager",
              "Extension Manager"},
             false);
    return steps;
}

std::vector<MenuStep> toggleMainMenuForPreviewModeSteps(bool previewModeActive)
{
    // Preview mode active gives false here, so these menus and items close; leaving it gives true
    // and the same list opens them again. The top-level View and Window items are not in the list
    // and keep their state.
    const bool on = !previewModeActive;
    std::vector<MenuStep> steps;
    for (const char *title : {"Page", "Mode", "Zund", "Fesk"})
        steps.push_back(mainItem(title, on));
    steps.push_back(autoEnable("fileMenu", on));
    addItems(steps, "fileMenu", {"Import Assets", "Project Settings"}, on);
    steps.push_back(autoEnable("editMenu", on));
    addItems(steps, "editMenu", {"Find and Replace", "Copy Classes", "Paste Classes", "Remove Classes"}, on);
    steps.push_back(autoEnable("windowMenu", on));
    addItems(steps, "windowMenu",
             {"Asset Manager", "Class Manager", "Icon Manager", "Interaction Manager",
              "Class Library Manager", "Menu Manager", "Colour Manager", "Code Editor", "SEO Helper",
              "Project Notes", "Wordpress Custom Data Manager", "Extension Manager"},
             on);
    return steps;
}

std::vector<MenuStep> delegateEnableMenuItemsSteps()
{
    std::vector<MenuStep> steps;
    // Zund and Fesk have no title key in the menu table, so localisation leaves their titles alone
    // and they are matched untranslated.
    steps.push_back(mainItem("Zund", true, false));
    steps.push_back(mainItem("Fesk", true, false));
    for (const char *title : {"Page", "Mode", "View", "Window"})
        steps.push_back(mainItem(title, true));
    steps.push_back(autoEnable("fileMenu", true));
    addItems(steps, "fileMenu", {"Export", "Publish"}, true);
    return steps;
}

// Closes what the start window has no use for. Window is left out, so its top-level item keeps its
// state.
std::vector<MenuStep> hideMenuItemsSteps()
{
    std::vector<MenuStep> steps;
    steps.push_back(mainItem("Zund", false, false));
    steps.push_back(mainItem("Fesk", false, false));
    for (const char *title : {"Page", "Mode", "View"})
        steps.push_back(mainItem(title, false));
    steps.push_back(autoEnable("fileMenu", false));
    addItems(steps, "fileMenu", {"Project Settings", "Import Assets", "Export", "Publish"}, false);
    return steps;
}

void applyMenuSteps(const std::vector<MenuStep> &steps, MenuStateTarget &target,
                    const MenuTitleTranslator &translate)
{
    // Falls back to the English title when the step opts out of translation or when no translator
    // was given.
    auto title = [&](const MenuStep &step) {
        return step.translate && translate ? translate(step.title) : step.title;
    };
    for (const MenuStep &step : steps) {
        switch (step.kind) {
        case Kind::SheetFlag:
            // This step changes program state and never reaches the target, so a recording target
            // sees no call for it.
            setSheetModeActive(step.value);
            break;
        case Kind::MainItem:
            target.setMainItemEnabled(title(step), step.value);
            break;
        case Kind::AutoEnable:
            target.setAutoEnablesItems(step.menu, step.value);
            break;
        case Kind::Item:
            target.setItemEnabled(step.menu, title(step), step.value);
            break;
        }
    }
}

namespace {
// A plain bool without a lock, so reads and writes belong on one thread.
bool g_sheetModeActive = false;
}

bool sheetModeActive()
{
    return g_sheetModeActive;
}

void setSheetModeActive(bool active)
{
    // Setting the current value again emits nothing, so listeners hear real changes only.
    if (g_sheetModeActive == active)
        return;
    // Stored before the signal goes out, so a slot that calls sheetModeActive() already gets the
    // new value.
    g_sheetModeActive = active;
    Q_EMIT SheetModeNotifier::instance().sheetModeActiveChanged(active);
}

SheetModeNotifier &SheetModeNotifier::instance()
{
    // Created on first use, which lets code connect to it at any point of startup.
    static SheetModeNotifier notifier;
    return notifier;
}

QRectF positionSheet(const QRectF &proposed)
{
    // Down means a smaller y here: a proposed y of 800 becomes 747. The size is unchanged.
    return QRectF(proposed.x(), proposed.y() - sheetTopBarHeight, proposed.width(), proposed.height());
}

QRectF positionSheetTopDown(const QRectF &proposed)
{
    // Down means a larger y here: a proposed y of 0 becomes 53.
    return QRectF(proposed.x(), proposed.y() + sheetTopBarHeight, proposed.width(), proposed.height());
}

int makeIntegerEven(int value)
{
    if (value == std::numeric_limits<int>::max())
        return value - 1;
    // For example 7 gives 8, 8 stays 8, and -3 gives -2, because the lowest bit of a negative odd
    // number is also 1.
    return value + (value & 1);
}

} // namespace zunds
