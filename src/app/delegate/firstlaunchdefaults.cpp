/*
 * Holds the default preferences in one table and writes them to the store, in full on a first
 * launch and selectively on later starts. The table is built on first use and then shared by both
 * writers. Each entry carries its value, the kind that picks the setter, and a rule for later
 * starts, so adding a default means adding a row. Row order matters, because it is also the order
 * of writing and of the reported keys.
 */
#include "app/delegate/firstlaunchdefaults.h"

#include "app/delegate/fixedlists.h"

namespace zunds {

namespace {

// Many switches and sizes in the table are text, such as "1" or "14". Moving one to flag or number
// changes the type that writeDefault stores, not just the notation.
DefaultEntry text(const char *key, const char *value, LaterStart later = LaterStart::Yes)
{
    return {QString::fromLatin1(key), PrefKind::Text, QString::fromLatin1(value), later, QString()};
}
DefaultEntry flag(const char *key, bool value, LaterStart later = LaterStart::Yes)
{
    return {QString::fromLatin1(key), PrefKind::Boolean, value, later, QString()};
}
DefaultEntry number(const char *key, qlonglong value, LaterStart later = LaterStart::Yes)
{
    return {QString::fromLatin1(key), PrefKind::Number, value, later, QString()};
}
// Arrays start empty, and a later start adds them when missing.
DefaultEntry array(const char *key)
{
    return {QString::fromLatin1(key), PrefKind::Array, QVariantList(), LaterStart::Yes, QString()};
}
// The group must be the exact key of an entry marked LaterStart::Yes, since
// writeLaterStartDefaults looks for members only after writing such a key. With another name the
// member would be written on the first launch and then never again.
DefaultEntry member(DefaultEntry entry, const char *group)
{
    entry.later = LaterStart::WithGroup;
    entry.group = QString::fromLatin1(group);
    return entry;
}

QList<DefaultEntry> buildTable()
{
    // Entries marked with this are written by the first launch only; if one disappears afterwards,
    // later starts do not bring it back. Of the others, fontManagerLeftSidebar is the single entry
    // marked Always, so it is set to true again at every start, whatever was stored meanwhile.
    const LaterStart no = LaterStart::No;
    return {
        text("AppWorkMode", "Basic", no),
        text("AppThemeStyle", "matchOS", no),
        text("SideBarLocation", "Right", no),
        text("AppNotifications", "1"),
        text("AutoZoomCanvas", "1", no),
        text("playSoundEffects", "1"),
        text("enableHapticFeedback", "1"),
        text("assetManagerLayoutType", "1"),
        text("enableDevMode", "0"),
        text("zundEdgeControlsHide", "0", no),
        text("zundMaskControlsHide", "0", no),
        text("wrapperControlsHide", "0", no),
        text("bsThemeControlsHide", "0", no),
        text("spacingControlsHide", "0", no),
        text("sizeControlsView", "0", no),
        text("noteControlsHide", "0", no),
        text("imageMaskControlsHide", "0", no),
        text("SidebarInteractionHide", "0", no),
        text("SidebarAnimationHide", "0", no),
        text("SidebarTooltipHide", "0", no),
        text("SidebarWordpressLoopHide", "0", no),
        text("SidebarWordpressZundHide", "0", no),
        text("SidebarTextDataLoopHide", "0", no),
        text("customInteractionsHide", "0", no),
        text("sidebarSpanTextControlsHide", "0", no),
        text("codeLinkHide", "0", no),
        text("previewPortNumber", "8080"),
        text("previewType", "0"),
        text("previewBtnAction", "0"),
        flag("link_preview", true),
        flag("preview_sync_scroll", true),
        flag("preview_sync_clicks", true),
        flag("preview_sync_input", true),
        text("appCodeEditor", kOwnBundleIdentifier),
        text("codeTextTypeFace", "FiraMono-Regular"),
        text("codeTextSize", "14"),
        flag("wrapLines", true),
        flag("useMCPServer", true),
        number("MCPBridgeServerPort", 40055),
        text("layerTreeScrollToLayer", "1"),
        text("layerTreeTitleIncludeID", "1"),
        text("layerTreeTitleIncludeClass", "1"),
        text("layerTreeSoloModeLayer", "0"),
        text("lockCanvasHorizontalScroll", "0"),
        number("zundBarRowCount", 0),
        number("feskBarRowCount", 3),
        array("zundBarFavourites"),
        array("zundLibraries"),
        array("feskBarFavourites"),
        text("embedAssetsByDefault", "1"),
        flag("autoCompressAssets", true),
        number("compressMaxImgSize", 1500),
        text("enableAutoBackups", "1"),
        member(number("maxBackups", 10), "enableAutoBackups"),
        member(number("timeBetweenBackups", 30), "enableAutoBackups"),
        member(text("backupVaultPath", "default"), "enableAutoBackups"),
        text("enableStoreSearch", "1"),
        flag("subWindowsVisibleWhenZundsNotActive", false),
        flag("displayLineReturns", false),
        flag("canvasOutlineMode", false),
        flag("canvasWireframeMode", false),
        number("appCoreThemeVersion", 0),
        number("appCoreFeskSetVersion", 0),
        number("appCoreProFeskSetVersion", 0),
        flag("mainAppLeftSidebar", true),
        member(flag("mainAppRightSidebar", true), "mainAppLeftSidebar"),
        flag("assetManagerLeftSidebar", true),
        member(flag("assetManagerRightSidebar", true), "assetManagerLeftSidebar"),
        flag("colorManagerLeftSidebar", true),
        member(flag("colorManagerRightSidebar", false), "colorManagerLeftSidebar"),
        flag("iconManagerLeftSidebar", true),
        member(flag("iconManagerRightSidebar", false), "iconManagerLeftSidebar"),
        flag("fontManagerLeftSidebar", true, LaterStart::Always),
        number("appCoreSiteTemplateSetVersion", 0),
        number("appIconVersion", 0),
        number("windowDimming", 2),
        number("startCloseQuitApp", 1),
        array("installedProducts"),
        array("dismissedPushNotifications"),
    };
}

} // namespace

const QList<DefaultEntry> &firstLaunchDefaults()
{
    // The table is built in the first call and lives until the program ends, so callers may keep
    // the reference.
    static const QList<DefaultEntry> table = buildTable();
    return table;
}

void writeDefault(Preferences &prefs, const DefaultEntry &entry)
{
    // The kind and the stored value have to agree, because the value is converted to whatever the
    // kind asks for. Real and Dictionary have no row in the table above but work for entries made
    // elsewhere.
    switch (entry.kind) {
    case PrefKind::Text:
        prefs.setText(entry.key, entry.value.toString());
        break;
    case PrefKind::Boolean:
        prefs.setBool(entry.key, entry.value.toBool());
        break;
    case PrefKind::Number:
        prefs.setNumber(entry.key, entry.value.toLongLong());
        break;
    case PrefKind::Real:
        prefs.setReal(entry.key, entry.value.toDouble());
        break;
    case PrefKind::Array:
        prefs.setArray(entry.key, entry.value.toList());
        break;
    case PrefKind::Dictionary:
        prefs.setDictionary(entry.key, entry.value.toMap());
        break;
    // An entry of this kind has nothing to store, so the key is left as it is.
    case PrefKind::Missing:
        break;
    }
}

void writeFirstLaunchDefaults(Preferences &prefs)
{
    // The later-start rule and the group play no part here. Calling this on a store in use would
    // reset every listed setting.
    for (const DefaultEntry &entry : firstLaunchDefaults())
        writeDefault(prefs, entry);
}

// Goes through the table twice: first for missing keys and their groups, then for the keys marked
// Always. The two passes cannot report a key twice, since an entry has one rule.
QStringList writeLaterStartDefaults(Preferences &prefs)
{
    const QList<DefaultEntry> &table = firstLaunchDefaults();
    QStringList written;
    for (const DefaultEntry &entry : table) {
        // Group members fail the first test and are skipped here, so a missing member stays
        // missing while its group's first key is present.
        if (entry.later != LaterStart::Yes || prefs.contains(entry.key))
            continue;
        writeDefault(prefs, entry);
        written << entry.key;
        // The rest of the group is reset with its first key, even where set.
        for (const DefaultEntry &other : table) {
            // With enableAutoBackups missing and maxBackups set to 25, maxBackups goes back to 10,
            // timeBetweenBackups to 30 and backupVaultPath to "default". All three are reported
            // right after enableAutoBackups.
            if (other.later == LaterStart::WithGroup && other.group == entry.key) {
                writeDefault(prefs, other);
                written << other.key;
            }
        }
    }
    // These keys are written without looking at the store, and they come last in the answer.
    for (const DefaultEntry &entry : table) {
        if (entry.later == LaterStart::Always) {
            writeDefault(prefs, entry);
            written << entry.key;
        }
    }
    return written;
}

} // namespace zunds
