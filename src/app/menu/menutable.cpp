// The main menu bar as data: every menu, its items, their tags, outlets,
// commands and fixed key equivalents.
#include "app/menu/menutable.h"

#include "app/menu/menucommands.h"
#include "canvas/commands/selectioncommands.h"

#include <QCoreApplication>

namespace zunds {

namespace mc = menucommand;

namespace {

// Qt maps CTRL to the Command key on macOS by default, so one shortcut entry serves all platforms.
constexpr auto Ctrl = Qt::CTRL;
constexpr auto Shift = Qt::SHIFT;
constexpr auto Alt = Qt::ALT;

// The base builder for the table's entries. The tag identifies the item within its own menu for
// localizeByTag, so it must be unique there; -1 means the item has no tag. The key is both the
// English title and the translation key. An empty command marks an entry that findMenuItemSpec
// can't find.
MenuItemSpec item(int tag, const char *key, const char *command, QKeySequence shortcut = {},
                  unsigned flags = NoMenuItemFlags)
{
    MenuItemSpec spec;
    spec.tag = tag;
    spec.key = QString::fromUtf8(key);
    spec.command = QString::fromUtf8(command);
    spec.shortcut = shortcut;
    spec.flags = flags;
    return spec;
}

// An entry that opens another menu. The submenu argument is the outlet of a MenuSpec elsewhere in
// the table, and the two spellings have to match. The command stays empty, since opening a submenu
// runs nothing.
MenuItemSpec sub(int tag, const char *key, const char *submenu, unsigned flags = NoMenuItemFlags)
{
    MenuItemSpec spec = item(tag, key, "", {}, flags);
    spec.submenu = QString::fromUtf8(submenu);
    return spec;
}

// Takes the spec by value and hands it back changed, so it can wrap item() or sub() inside a
// menu's list. The outlet should be unique across the table, because keyOfOutlet stops at the
// first match.
MenuItemSpec withOutlet(MenuItemSpec spec, const char *outlet)
{
    spec.outlet = QString::fromUtf8(outlet);
    return spec;
}

// Wraps an entry in the same way as withOutlet. The table gives a role to the About, Settings and
// Quit items; the others keep the default.
MenuItemSpec withRole(MenuItemSpec spec, MenuItemRole role)
{
    spec.role = role;
    return spec;
}

// The tag is fixed at -1, so localizeByTag never touches such an item. Its translated title comes
// through the outlet instead, provided viewItemOutlets lists it.
MenuItemSpec viewItem(const char *outlet, const char *key, const char *command, QKeySequence shortcut = {},
                      unsigned flags = NoMenuItemFlags)
{
    return withOutlet(item(-1, key, command, shortcut, flags), outlet);
}

// The titleKey is what localisation translates, while builtTitle is the title the menu starts
// with. An empty titleKey means the built title stays, as for Zund, Fesk and Mode. The topLevel
// flag separates the menus of the bar from submenus.
MenuSpec menu(const char *outlet, const char *titleKey, const char *builtTitle, bool topLevel,
              std::vector<MenuItemSpec> items)
{
    return MenuSpec{QString::fromUtf8(outlet), QString::fromUtf8(titleKey), QString::fromUtf8(builtTitle),
                    topLevel, std::move(items)};
}

QKeySequence fullScreenKey()
{
#ifdef Q_OS_MACOS
    // In Qt's macOS mapping CTRL is Command and META is Control, so this is Control+Command+F.
    return QKeySequence(Qt::CTRL | Qt::META | Qt::Key_F);
#else
    return QKeySequence(Qt::Key_F11);
#endif
}

// Builds the whole table once, for mainMenuTable to keep. Menus refer to each other by outlet, so
// a submenu may come after the menu that opens it. The order still matters twice: the top-level
// menus stand in bar order, and findMenuItemSpec returns the first entry with a given command.
std::vector<MenuSpec> buildTable()
{
    // Short names for bit flags that can be combined, as in Mac | Sep for a macOS item with a
    // separator above it.
    constexpr unsigned Sep = SeparatorBefore;
    constexpr unsigned Check = CheckableItem;
    constexpr unsigned Mac = MacOnlyItem;
    std::vector<MenuSpec> t;

    // Top-level menus, in bar order.
    t.push_back(
        menu("zundsMainMenu", "", "Zunds", true,
             {withRole(item(0, "About Zunds", mc::showAbout), MenuItemRole::About),
              withRole(item(1, "Settings", mc::openPreferences, QKeySequence(Ctrl | Qt::Key_Comma), Sep),
                       MenuItemRole::Preferences),
              withOutlet(item(2, "Check for Updates...", mc::checkForUpdates, {}, Mac), "updateMenuItem"),
              item(3, "Services", "", {}, Mac | Sep),
              item(4, "Hide Zunds", mc::hideApplication, QKeySequence(Ctrl | Qt::Key_H), Mac | Sep),
              item(5, "Hide Others", mc::hideOtherApplications, QKeySequence(Ctrl | Alt | Qt::Key_H), Mac),
              item(6, "Show All", mc::unhideAllApplications, {}, Mac),
              withRole(item(7, "Quit Zunds", mc::terminate, QKeySequence(Ctrl | Qt::Key_Q), Sep),
                       MenuItemRole::Quit)}));
    // The entries tagged -1 keep their built titles during localisation and sit between tags 6 and
    // 7 without shifting them. The tables in menustate.cpp find Import Assets, Project Settings,
    // Export and Publish by these English keys, so renaming one here breaks that match.
    t.push_back(
        menu("fileMenu", "File", "File", true,
             {item(0, "New", mc::newProject, QKeySequence(Ctrl | Qt::Key_N)),
              item(1, "Open...", mc::openDoc, QKeySequence(Ctrl | Qt::Key_O)),
              sub(2, "Open Recent", "recentProjectsMenu"),
              withOutlet(item(3, "Open Backup Vault", mc::openBackupVault), "backupVaultMenuItem"),
              item(4, "Close", mc::performClose, QKeySequence(Ctrl | Qt::Key_W), Sep),
              item(5, "Save", mc::saveDoc, QKeySequence(Ctrl | Qt::Key_S)),
              item(6, "Save As...", mc::saveAsDoc, QKeySequence(Ctrl | Shift | Qt::Key_S)),
              item(-1, "Import Assets", mc::importAssets, {}, Sep), sub(-1, "Assets", "assetsMenu"),
              sub(-1, "Colours", "coloursMenu"), sub(-1, "Purge", "purgeMenu"),
              item(7, "Project Settings", mc::openProjectSettings, QKeySequence(Ctrl | Alt | Qt::Key_S), Sep),
              sub(8, "Export", "exportMenu"), item(9, "Publish", mc::publish)}));
    // Preview mode closes Find and Replace and the three class items by their keys. The paste
    // commands differ by modifier: Ctrl+V pastes, Ctrl+Alt+V pastes classes, and adding Shift to
    // that replaces content.
    t.push_back(menu("editMenu", "Edit", "Edit", true,
                     {item(0, "Undo", mc::undo, QKeySequence(Ctrl | Qt::Key_Z)),
                      item(1, "Redo", mc::redo, QKeySequence(Ctrl | Shift | Qt::Key_Z)),
                      item(2, "Cut", mc::cut, QKeySequence(Ctrl | Qt::Key_X), Sep),
                      item(3, "Copy", mc::copy, QKeySequence(Ctrl | Qt::Key_C)),
                      item(4, "Paste", mc::paste, QKeySequence(Ctrl | Qt::Key_V)),
                      item(5, "Paste and Replace Content", mc::pasteAndReplaceContent,
                           QKeySequence(Ctrl | Alt | Shift | Qt::Key_V)),
                      item(6, "Select All", mc::selectAll, QKeySequence(Ctrl | Qt::Key_A)),
                      item(7, "Find and Replace", mc::findAndReplace, QKeySequence(Ctrl | Qt::Key_F), Sep),
                      item(8, "Copy Classes", mc::copyClasses, QKeySequence(Ctrl | Alt | Qt::Key_C), Sep),
                      item(9, "Paste Classes", mc::pasteClasses, QKeySequence(Ctrl | Alt | Qt::Key_V)),
                      item(10, "Remove Classes", mc::removeClasses), sub(-1, "Text", "textMenu", Sep)}));
    // New has to keep tag 0, because the French title "Nouvelle" is set on that tag. Select and
    // Page Guides are switched by key around a sheet.
    t.push_back(
        menu("pageMenu", "Page", "Page", true,
             {item(0, "New", "newPage", QKeySequence(Ctrl | Shift | Qt::Key_N)),
              sub(1, "Select", "selectPageMenu"), sub(2, "Move", "movePageMenu"),
              item(3, "Settings", "openPageSettings", QKeySequence(Ctrl | Alt | Qt::Key_P), Sep),
              item(4, "Page Guides", "togglePageGuides", QKeySequence(Ctrl | Qt::Key_Semicolon), Check),
              item(5, "Duplicate", "duplicatePage", {}, Sep), item(6, "Delete", "deletePage"),
              item(7, "Multi Delete", "multiDeletePages"),
              item(8, "Add To Template Library", "addPageToTemplateLibrary", {}, Sep),
              // Library maintenance; the localisation's Page tags end at 8
              item(-1, "Update Page Template Library", "updatePageTemplateLibrary")}));
    // The menu has no title key, so its name reads Zund in every language, which the delegate's
    // untranslated steps rely on. Its items are still translated by tag.
    t.push_back(
        menu("zundMenu", "", "Zund", true,
             {sub(0, "Select", "selectZundMenu"), sub(1, "Move", "moveZundMenu"),
              item(2, "Duplicate", "duplicateZund", QKeySequence(Ctrl | Shift | Qt::Key_D), Sep),
              item(3, "Add To Zund Library", "addZundToLibrary"), item(4, "Delete", "deleteZund", {}, Sep)}));
    // Like Zund, the menu keeps its own name while its items are translated by tag. Duplicate is
    // Ctrl+D here and Ctrl+Shift+D for a Zund, so the two don't clash.
    t.push_back(menu("feskMenu", "", "Fesk", true,
                     {item(0, "Add Fesk Above", "addFeskAbove", QKeySequence(Ctrl | Shift | Qt::Key_Up)),
                      item(1, "Add Fesk Below", "addFeskBelow", QKeySequence(Ctrl | Shift | Qt::Key_Down)),
                      sub(2, "Select", "selectFeskMenu", Sep), sub(3, "Move", "moveFeskMenu"),
                      item(4, "Duplicate", "duplicateFesk", QKeySequence(Ctrl | Qt::Key_D)),
                      sub(5, "Scale", "feskScaleMenu"), sub(6, "Align", "feskAlignMenu"),
                      sub(7, "Opacity", "feskOpacityMenu"),
                      item(8, "Delete", "deleteFesk", QKeySequence(Ctrl | Qt::Key_Backspace)),
                      item(9, "Toggle Visibility on Canvas", "toggleFeskVisibility", {}, Sep),
                      item(10, "Toggle Custom Fesks on/off", "toggleCustomFesks")}));
    // The canvas display modes and breakpoints. Its items are outlets the
    // View row of the localisation reaches by name; Preview Mode stays in
    // the View menu, which preview mode leaves enabled.
    t.push_back(menu(
        "modeMenu", "", "Mode", true,
        {viewItem("outlineModeMenuItem", "Outline Mode", "toggleOutlineMode", {}, Check),
         viewItem("wireframeModeMenuItem", "Wireframe Mode", "toggleWireframeMode", {}, Check),
         viewItem("darkSiteMenuItem", "Dark Site Mode", "toggleDarkSiteMode", {}, Check),
         viewItem("breapointLGMenuItem", "Large", "breakpointLG", QKeySequence(Ctrl | Qt::Key_1),
                  Sep | Check),
         viewItem("breapointMDMenuItem", "Medium", "breakpointMD", QKeySequence(Ctrl | Qt::Key_2), Check),
         viewItem("breapointSMMenuItem", "Small", "breakpointSM", QKeySequence(Ctrl | Qt::Key_3), Check),
         viewItem("breapointXSMenuItem", "Extra Small", "breakpointXS", QKeySequence(Ctrl | Qt::Key_4),
                  Check),
         viewItem("multiViewModeItem", "Multi View Mode", "toggleMultiViewMode", {}, Sep | Check)}));
    // The items have no tags, so the localisation reaches them by outlet. The last two wrap sub()
    // in withOutlet, because they open a submenu and also need a title set from outside their
    // menu.
    t.push_back(
        menu("viewMenu", "View", "View", true,
             {viewItem("previewModeMenuItem", "Preview Mode", mc::togglePreviewMode,
                       QKeySequence(Ctrl | Qt::Key_P), Check),
              viewItem("zoomInMenuItem", "Zoom In", mc::zoomIn, QKeySequence(Ctrl | Qt::Key_Plus), Sep),
              viewItem("zoomOutMenuItem", "Zoom Out", mc::zoomOut, QKeySequence(Ctrl | Qt::Key_Minus)),
              viewItem("zoom100MenuItem", "Zoom 100%", mc::zoom100, QKeySequence(Ctrl | Qt::Key_0)),
              viewItem("zoom50MenuItem", "Zoom Out Max", mc::zoomOutMax),
              viewItem("layerTreeMenuItem", "Layer Tree", mc::toggleLayerTree,
                       QKeySequence(Ctrl | Shift | Qt::Key_L), Sep | Check),
              viewItem("pageNavigatorMenuItem", "Page Navigator", mc::togglePageNavigator,
                       QKeySequence(Ctrl | Shift | Qt::Key_P), Check),
              withOutlet(sub(-1, "Interface", "interfaceMenu"), "interfaceMenuItem"),
              withOutlet(sub(-1, "Preview In Browser", "browserMenu", Sep), "previewInBrowserMenuItem")}));
    // Tags need not be consecutive: 22 is followed by 24, and lookups go by number, not position.
    // Dev Tools has no tag, yet the sheet steps still reach it by its key. The manager shortcuts
    // use Ctrl+Alt with a digit, since Ctrl with 1 to 4 already selects the breakpoints in the
    // Mode menu.
    t.push_back(
        menu("windowMenu", "Window", "Window", true,
             {item(0, "Minimize", mc::minimize, QKeySequence(Ctrl | Qt::Key_M)),
              item(1, "Full Screen", mc::toggleFullScreen, fullScreenKey()),
              item(2, "Zoom", mc::zoomWindow),
              item(3, "Close", mc::closeWindow),
              sub(4, "Window Frame Size", "windowFrameSizeMenu"),
              item(5, "Class Manager", "openClassManager", QKeySequence(Ctrl | Alt | Qt::Key_1), Sep),
              withOutlet(item(6, "Class Library Manager", "openClassLibraryManager"), "classLibraryMenuItem"),
              item(7, "Asset Manager", "openAssetManager", QKeySequence(Ctrl | Alt | Qt::Key_2)),
              item(8, "Colour Manager", "openColourManager", QKeySequence(Ctrl | Alt | Qt::Key_3)),
              item(9, "Menu Manager", "openMenuManager", QKeySequence(Ctrl | Alt | Qt::Key_4)),
              item(10, "Code Editor", "openCodeEditor"),
              item(11, "Project Notes", "openProjectNotes", QKeySequence(Ctrl | Alt | Qt::Key_5)),
              item(12, "Font Manager", "openFontManager"),
              withOutlet(item(13, "SEO Helper", "openSEOHelper"), "SEOHelperMenuItem"),
              withOutlet(item(14, "Wordpress Custom Data Manager", "openWordpressDataManager"),
                         "wordpressDataManagerMenuItem"),
              item(15, "Mail Server Manager", "openMailServerManager"),
              item(16, "Extractor", "openExtractor"),
              item(17, "Academy", "openAcademy"),
              item(18, "Extension Manager", "openExtensionManager"),
              item(19, "Project Overview", "openProjectOverview"),
              item(20, "AI Assistant", "openAIAssistant"),
              item(21, "Icon Manager", "openIconManager"),
              item(22, "Interaction Manager", "openInteractionManager"),
              item(24, "Theme Manager", "openThemeManager"),
              sub(-1, "Dev Tools", "devToolMenu", Sep)}));
    // Position and tag are independent here too. Quick Start stands second with tag -1, so
    // Keyboard Shortcuts after it keeps tag 1, and no item uses tag 5.
    t.push_back(
        menu("helpMenu", "Help", "Help", true,
             {item(0, "User Documentation", "openUserDocumentation"), item(-1, "Quick Start", "openSmartStart"),
              item(1, "Keyboard Shortcuts", mc::showKeyboardShortcuts, QKeySequence(Ctrl | Qt::Key_Slash)),
              item(2, "Zunds Store", "openStore", {}, Sep), item(3, "Community Forum", "openCommunityForum"),
              item(4, "Follow Zunds on X", "followOnX"), item(6, "Get Support", "getSupport", {}, Sep),
              item(7, "Generate App Status Report", mc::generateAppStatusReport)}));

    // Submenus.
    t.push_back(menu("recentProjectsMenu", "", "Open Recent", false, {}));
    // Submenus from here on pass false for topLevel. This one is retitled by tag in the first
    // localisation pass, while exportAsMenu below is in neither list and keeps its built titles.
    t.push_back(menu("exportMenu", "", "Export", false,
                     {item(0, "Quick Export", mc::quickExport, QKeySequence(Ctrl | Qt::Key_E)),
                      item(1, "Export Project", mc::exportProject, QKeySequence(Ctrl | Shift | Qt::Key_E)),
                      sub(2, "Export As...", "exportAsMenu"),
                      item(3, "Generate Package", mc::generatePackage, {}, Sep)}));
    // Site templates
    t.push_back(menu("exportAsMenu", "", "Export As...", false,
                     {item(0, "Site Template (Library)", "exportSiteTemplateLibrary"),
                      item(1, "Site Template Package...", "exportSiteTemplatePackage")}));
    // The one submenu with a title key, so localisation sets the menu's title as well as its
    // items. Import Assets shares its command with the File menu entry, so one handler answers
    // both.
    t.push_back(menu("assetsMenu", "Assets", "Assets", false,
                     {item(0, "Import Assets", mc::importAssets),
                      item(1, "Embed All Assets In Project", "embedAllAssets"),
                      item(2, "Delete All Unused Assets", "deleteUnusedAssets")}));
    // Its items are translated by tag, but the menu has no title key and its entry in the File
    // menu has no tag, so the name Colours stays as built.
    t.push_back(menu("coloursMenu", "", "Colours", false,
                     {item(0, "Import Palettes...", "importPalettes"),
                      item(1, "Export Global Swatches", "exportGlobalSwatches"),
                      item(2, "Delete All Unused Global Colours", "deleteUnusedGlobalColours"),
                      item(3, "Generate Colour Palette From Image...", "generatePaletteFromImages")}));
    // Works like Colours: the six items are translated and the name Purge is not. The commands
    // differ only in what they clear, so keep each title paired with its own.
    t.push_back(menu("purgeMenu", "", "Purge", false,
                     {item(0, "Clear All Custom Classes", "clearAllCustomClasses"),
                      item(1, "Clear All Project Assets", "clearAllProjectAssets"),
                      item(2, "Clear All Duplicate Embedded Assets", "clearAllDuplicateEmbeddedAssets"),
                      item(3, "Clear All Global Swatches", "clearAllGlobalSwatches"),
                      item(4, "Clear All Background Images", "clearAllBackgroundImages"),
                      item(5, "Clear All Custom Project Data", "clearAllCustomProjectData")}));
    // Text opens Insert, which makes a third level below Edit. Neither menu is in the localisation
    // lists, which is why the entry carries no tag.
    t.push_back(menu("textMenu", "", "Text", false, {sub(-1, "Insert", "textInsertMenu")}));
    // The table holds no items for this menu, but the entry has to exist so that the outlet named
    // in textMenu can be found.
    t.push_back(menu("textInsertMenu", "", "Insert", false, {}));
    // Titles such as Select, Move, Up and Down recur for pages, Zunds and Fesks. The command ids
    // tell them apart, so a copied entry needs its own id.
    t.push_back(menu("selectPageMenu", "", "Select", false,
                     {item(0, "Next", "selectNextPage", QKeySequence(Ctrl | Alt | Qt::Key_Down)),
                      item(1, "Previous", "selectPreviousPage", QKeySequence(Ctrl | Alt | Qt::Key_Up))}));
    t.push_back(menu("movePageMenu", "", "Move", false,
                     {item(0, "Up", "movePageUp"), item(1, "Down", "movePageDown")}));
    t.push_back(menu("selectZundMenu", "", "Select", false,
                     {item(0, "Above", "selectZundAbove"), item(1, "Below", "selectZundBelow")}));
    // The first two tags match movePageMenu; the third item has no counterpart there.
    t.push_back(menu("moveZundMenu", "", "Move", false,
                     {item(0, "Up", "moveZundUp"), item(1, "Down", "moveZundDown"),
                      item(2, "To Another Page", "moveZundToAnotherPage")}));
    // Fesks are selected and moved in four directions, where pages and Zunds have two. Tags 0 to 3
    // run in the same order of directions here and in moveFeskMenu.
    t.push_back(menu("selectFeskMenu", "", "Select", false,
                     {item(0, "Above", "selectFeskAbove"), item(1, "Below", "selectFeskBelow"),
                      item(2, "Left", "selectFeskLeft"), item(3, "Right", "selectFeskRight")}));
    t.push_back(menu("moveFeskMenu", "", "Move", false,
                     {item(0, "Up", "moveFeskUp"), item(1, "Down", "moveFeskDown"),
                      item(2, "Left", "moveFeskLeft"), item(3, "Right", "moveFeskRight")}));
    t.push_back(menu("feskScaleMenu", "", "Scale", false,
                     {item(0, "Up", "scaleFeskUp"), item(1, "Down", "scaleFeskDown")}));
    // Each opacity item's title is the value the canvas receives.
    MenuSpec opacity = menu("feskOpacityMenu", "", "Opacity", false, {});
    // Adds one entry per title from opacityMenuTitles, in that order, so a changed list needs no
    // edit here. The menu is in neither localisation list, so the values stay as written.
    for (const QString &title : opacityMenuTitles()) {
        // The item count before the append serves as the tag, which numbers the entries 0, 1, 2
        // and so on. Key and command are filled in below because they are QStrings already.
        MenuItemSpec entry = item(int(opacity.items.size()), "", "");
        entry.key = title;
        // The value travels inside the command id after the colon: a title of 50 would give
        // setObjOpacity:50. Code that handles the command has to use the same prefix.
        entry.command = QStringLiteral("setObjOpacity:") + title;
        opacity.items.push_back(entry);
    }
    // The table gets a copy, so the menu must be complete before this line.
    t.push_back(opacity);
    MenuSpec frameSizes = menu("windowFrameSizeMenu", "", "Window Frame Size", false, {});
    // Follows the opacity pattern. The first size, 1024 by 768, gets tag 0, and its title and
    // command come from the two helpers below, so both describe the same size.
    for (const QSize &size : windowFrameSizes()) {
        MenuItemSpec entry = item(int(frameSizes.items.size()), "", "");
        entry.key = windowFrameSizeTitle(size);
        entry.command = windowFrameSizeCommand(size);
        frameSizes.items.push_back(entry);
    }
    t.push_back(frameSizes);
    // Both items are toggles by name and command, but they carry no CheckableItem flag.
    t.push_back(menu(
        "feskAlignMenu", "", "Align", false,
        {item(0, "Toggle Left", "toggleFeskAlignLeft"), item(1, "Toggle Right", "toggleFeskAlignRight")}));
    // Opened from the View menu through interfaceMenuItem. That entry is translated by outlet,
    // while the five items here are translated by tag in the last localisation pass.
    t.push_back(menu("interfaceMenu", "", "Interface", false,
                     {item(0, "Hide Layer Tree", "hideLayerTree"), item(1, "Hide Inspector", "hideInspector"),
                      item(2, "Hide Interface", "toggleHideInterface"),
                      item(3, "Toggle Add Zund Buttons", "toggleAddZundButtons"),
                      item(4, "Toggle Add Fesk Buttons", "toggleAddFeskButtons")}));
    // Empty here like recentProjectsMenu; the entry gives Preview In Browser in the View menu an
    // outlet to open.
    t.push_back(menu("browserMenu", "", "Preview In Browser", false, {}));
    // No item has a tag, and the menu is in neither localisation list, so these titles stay in
    // English. Code that needs one of them can find it by command through findMenuItemSpec.
    t.push_back(menu("devToolMenu", "", "Dev Tools", false,
                     {item(-1, "Web Inspector", mc::webInspector, QKeySequence(Ctrl | Alt | Qt::Key_I)),
                      item(-1, "Fesk Builder", mc::feskBuilder),
                      item(-1, "Create Zunds Extension...", "compileExtension"),
                      item(-1, "Create Extension Pack...", "createZexPackage"),
                      item(-1, "Magic Install Link...", "createMagicInstallLink"),
                      item(-1, "Console", "openDevConsole"), item(-1, "Developer Sandbox", "openDeveloperSandbox"),
                      item(-1, "Edit Element HTML", "editZundHTML"),
                      sub(-1, "Edit Canvas CSS", "canvasCSSMenu"),
                      item(-1, "Reset Install", "resetInstall"),
                      item(-1, "Reset Site Templates", "resetSiteTemplates")}));
    // The canvas's style elements, by the tag the code editor knows them by.
    t.push_back(menu("canvasCSSMenu", "", "Edit Canvas CSS", false,
                     {item(1, "Classes - Desktop", "editProjectCSS1"), item(2, "Classes - Tablet", "editProjectCSS2"),
                      item(3, "Classes - Mobile", "editProjectCSS3"),
                      item(4, "Classes - Small Mobile", "editProjectCSS4"), item(5, "Swatch Classes", "editProjectCSS5"),
                      item(6, "Backgrounds - Canvas", "editProjectCSS6"), item(7, "Backgrounds", "editProjectCSS7")}));
    return t;
}

} // namespace

// The order here fixes both the order and the tags of the Window Frame Size items, so a size
// inserted in the middle renumbers those after it. The list is built on first use and shared by
// reference.
const QList<QSize> &windowFrameSizes()
{
    static const QList<QSize> sizes = {{1024, 768},  {1280, 800},  {1366, 768},
                                       {1440, 900}, {1680, 1050}, {1920, 1080}};
    return sizes;
}

QString windowFrameSizeTitle(const QSize &size)
{
    // The title uses a multiplication sign with spaces, as in "1024 × 768". It is for display; the
    // command has its own form.
    return QStringLiteral("%1 \u00d7 %2").arg(size.width()).arg(size.height());
}

// Builds the id from the size with a plain letter x, as in setWindowFrameSize:1024x768. Building
// ids through this function keeps the menu and the code that registers handlers on one spelling.
QString windowFrameSizeCommand(const QSize &size)
{
    return QStringLiteral("setWindowFrameSize:%1x%2").arg(size.width()).arg(size.height());
}

const std::vector<MenuSpec> &mainMenuTable()
{
    // Built on the first call and constant afterwards, so the pointers handed out by the find
    // functions stay valid while the program runs. The table holds English keys, so a change of
    // language doesn't need a rebuild.
    static const std::vector<MenuSpec> table = buildTable();
    return table;
}

// Finds a menu by its exact, case-sensitive outlet. The result points into the shared table and
// must not be deleted; it is null for an unknown outlet.
const MenuSpec *findMenuSpec(const QString &outlet)
{
    for (const MenuSpec &spec : mainMenuTable())
        if (spec.outlet == outlet)
            return &spec;
    return nullptr;
}

// Returns the first item with this command in table order. For importAssets that is the entry in
// fileMenu, not the one in assetsMenu, because the File menu is added earlier.
const MenuItemSpec *findMenuItemSpec(const QString &command, QString *menuOutlet)
{
    // Submenu entries and Services have an empty command. Without this check an empty search would
    // return Services as if it were a real match.
    if (command.isEmpty())
        return nullptr;
    for (const MenuSpec &spec : mainMenuTable())
        for (const MenuItemSpec &item : spec.items)
            if (item.command == command) {
                // The outlet is optional and is written on a match only, so after a null result
                // the caller's string is unchanged.
                if (menuOutlet)
                    *menuOutlet = spec.outlet;
                return &item;
            }
    return nullptr;
}

// Looks the key up in the "Zunds" translation context, which the translation files have to use as
// well. Qt returns the source text when it finds no translation, so an untranslated key shows in
// English.
QString translateMenuKey(const QString &key)
{
    // The temporary UTF-8 buffer lives until the end of this statement, long enough for the call.
    // Don't split it into a stored pointer.
    return QCoreApplication::translate("Zunds", key.toUtf8().constData());
}

} // namespace zunds
