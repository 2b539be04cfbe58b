#pragma once

// The command ids of the main menu's items. A window or the application
// delegate answers a command by registering a handler under its id
// (MainMenuHandlers); an item whose command has no handler stays disabled.
namespace zunds::menucommand {

// Application menu
inline constexpr char showAbout[] = "showAbout";
inline constexpr char openPreferences[] = "openPreferences";
inline constexpr char checkForUpdates[] = "checkForUpdates";
inline constexpr char hideApplication[] = "hideApplication";
inline constexpr char hideOtherApplications[] = "hideOtherApplications";
inline constexpr char unhideAllApplications[] = "unhideAllApplications";
inline constexpr char terminate[] = "terminate";

// File
inline constexpr char newProject[] = "newProject";
inline constexpr char openDoc[] = "openDoc";
// Open Recent is filled when it opens: see MainMenuHandlers::recentDocuments.
inline constexpr char openBackupVault[] = "openBackupVault";
inline constexpr char performClose[] = "performClose";
inline constexpr char saveDoc[] = "saveDoc";
inline constexpr char saveAsDoc[] = "saveAsDoc";
inline constexpr char importAssets[] = "importAssets";
inline constexpr char openProjectSettings[] = "openProjectSettings";
inline constexpr char publish[] = "publish";
inline constexpr char quickExport[] = "quickExport";
inline constexpr char exportProject[] = "exportProject";
inline constexpr char generatePackage[] = "generatePackage";

// Edit
inline constexpr char undo[] = "undo";
inline constexpr char redo[] = "redo";
inline constexpr char cut[] = "cut";
inline constexpr char copy[] = "copy";
inline constexpr char paste[] = "paste";
inline constexpr char pasteAndReplaceContent[] = "pasteAndReplaceContent";
inline constexpr char selectAll[] = "selectAll";
inline constexpr char findAndReplace[] = "findAndReplace";
inline constexpr char copyClasses[] = "copyClasses";
inline constexpr char pasteClasses[] = "pasteClasses";
inline constexpr char removeClasses[] = "removeClasses";

// View
inline constexpr char togglePreviewMode[] = "togglePreviewMode";
inline constexpr char zoomIn[] = "zoomIn";
inline constexpr char zoomOut[] = "zoomOut";
inline constexpr char zoom100[] = "zoom100";
inline constexpr char zoomOutMax[] = "zoomOutMax";
inline constexpr char toggleLayerTree[] = "toggleLayerTree";
inline constexpr char togglePageNavigator[] = "togglePageNavigator";

// Window
inline constexpr char minimize[] = "performMiniaturize";
inline constexpr char toggleFullScreen[] = "toggleFullScreen";
inline constexpr char zoomWindow[] = "performZoom";
inline constexpr char closeWindow[] = "closeWindow";
inline constexpr char webInspector[] = "webInspector";
inline constexpr char feskBuilder[] = "openFeskBuilder";

// Help
inline constexpr char showKeyboardShortcuts[] = "showKeyboardShortcuts";
inline constexpr char generateAppStatusReport[] = "generateAppStatusReport";

} // namespace zunds::menucommand
