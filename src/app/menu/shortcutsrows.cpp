/*
 * Holds the fixed content of the keyboard shortcuts overlay and picks its width. Rows are data
 * only: each carries a command id instead of a key, so a shortcut changed in the menu table needs
 * no edit here. The width depends on the language code alone and not on the rows.
 */
#include "app/menu/shortcutsrows.h"

#include "app/menu/menucommands.h"

#include <QStringList>

namespace zunds {

namespace mc = menucommand;

const std::vector<ShortcutRow> &shortcutsWindowRows()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<ShortcutRow> rows = [] {
        // Leaving out the command makes the row a section title, because isTitle() tests nothing
        // else; a label given without one would turn into a heading.
        auto row = [](const char *outlet, const char *text, const char *command = "") {
            return ShortcutRow{QString::fromUtf8(outlet), QString::fromUtf8(text),
                               QString::fromUtf8(command)};
        };
        // The order here is the order of the overlay, so a label belongs to the nearest title
        // above it. Command ids must match those of the menu items exactly.
        return std::vector<ShortcutRow>{
            row("generalTitle", "General"),
            row("layerTreeLabel", "Layer Tree", mc::toggleLayerTree),
            row("pageNavigatorLabel", "Page Navigator", mc::togglePageNavigator),
            row("previewModeLabel", "Preview Mode", mc::togglePreviewMode),
            row("zoomInLabel", "Zoom In", mc::zoomIn),
            row("zoomOutLabel", "Zoom Out", mc::zoomOut),
            row("projectSettingsLabel", "Project Settings", mc::openProjectSettings),
            row("pageSettingsLabel", "Page Settings", "openPageSettings"),
            row("newPageLabel", "New Page", "newPage"),
            row("nextPageLabel", "Select Next Page", "selectNextPage"),
            row("prevPageLabel", "Select Previous Page", "selectPreviousPage"),
            row("pageGuidesLabel", "Page Guides", "togglePageGuides"),
            row("showInsertBarAboveLabel", "Show Zund/Fesk Bar (above)", "addFeskAbove"),
            row("showInsertBarBelowLabel", "Show Zund/Fesk Bar (below)", "addFeskBelow"),
            row("duplicateLabel", "Duplicate Element", "duplicateFesk"),
            row("deleteLabel", "Delete Element", "deleteFesk"),
            row("breakpointsTitle", "Breakpoints"),
            row("largeBreakpointLabel", "LG Breakpoint", "breakpointLG"),
            row("mediumBreakpointLabel", "MD Breakpoint", "breakpointMD"),
            row("smallBreakpointLabel", "SM Breakpoint", "breakpointSM"),
            row("extraSmallBreakpointLabel", "XS Breakpoint", "breakpointXS"),
            row("windowsTitle", "Windows"),
            row("classManagerLabel", "Class Manager", "openClassManager"),
            row("assetManagerLabel", "Asset Manager", "openAssetManager"),
            row("swatchManagerLabel", "Colour Manager", "openColourManager"),
            row("menuManagerLabel", "Menu Manager", "openMenuManager"),
            row("projectNotesLabel", "Project Notes", "openProjectNotes"),
            row("exportTitle", "Export"),
            row("quickExportLabel", "Quick Export", mc::quickExport),
            row("exportLabel", "Export", mc::exportProject),
            row("saveLabel", "Save", mc::saveDoc),
            row("saveAsLabel", "Save As", mc::saveAsDoc),
        };
    }();
    return rows;
}

int shortcutsWindowWidth(const QString &languageCode)
{
    if (languageCode == QLatin1String("fr"))
        return 800;
    // Codes are compared whole: "de" gives 740 and "en" gives 603, but "de_DE" also falls through
    // to 603, so pass the bare language code.
    static const QStringList wide = {QStringLiteral("es"), QStringLiteral("de"), QStringLiteral("nl"),
                                     QStringLiteral("pt"), QStringLiteral("it")};
    return wide.contains(languageCode) ? 740 : 603;
}

} // namespace zunds
