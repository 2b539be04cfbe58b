/*
 * Copies selected keys from one Preferences object to another, leaving keys that are not named
 * here alone. Plain keys go through the `copy` lambda; list entries that may hold paths go through
 * rewrittenEntry, which relies on rewriteSupportPath. The section libraries are also handed back
 * in the result, since the caller needs them after the preferences are written.
 */
#include "app/support/migrationprefs.h"

#include "app/support/previousversion.h"
#include "platform/preferences.h"

namespace zunds {

namespace {

// Accepts two shapes of entry: a map with a `path`, or a value read as a plain string. Other keys
// of a map stay as they are, and a map without `path` comes back unchanged.
QVariant rewrittenEntry(const QVariant &entry, const QString &oldName, const QString &currentName)
{
    if (entry.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = entry.toMap();
        if (map.contains(QStringLiteral("path")))
            map.insert(QStringLiteral("path"),
                       rewriteSupportPath(map.value(QStringLiteral("path")).toString(), oldName, currentName));
        return map;
    }
    return rewriteSupportPath(entry.toString(), oldName, currentName);
}

} // namespace

PreferenceMigration migratePreferences(const Preferences &old, Preferences &current, const QString &oldName,
                                       const QString &currentName)
{
    PreferenceMigration result;
    // A key missing from the old preferences is skipped, so the current value survives.
    auto copy = [&](std::initializer_list<const char *> keys) {
        for (const char *name : keys) {
            const QString key = QString::fromLatin1(name);
            if (old.contains(key))
                current.setValue(key, old.value(key));
        }
    };
    copy({"useMCPServer", "MCPBridgeServerPort", "previewBtnAction"});
    copy({"link_preview", "preview_sync_scroll", "preview_sync_clicks", "preview_sync_input"});
    // The old version's own built-in editor is not an outside editor here.
    if (old.contains(QStringLiteral("appCodeEditor")) &&
        !old.stringValue(QStringLiteral("appCodeEditor")).contains(QLatin1String("com.pelmora.Zunds")))
        copy({"appCodeEditor"});
    copy({"codeTextTypeFace", "codeTextSize", "autoCompressAssets", "compressMaxImgSize", "startCloseQuitApp"});
    if (old.contains(QStringLiteral("windowDimming")))
        current.setNumber(QStringLiteral("windowDimming"), old.integerValue(QStringLiteral("windowDimming")));
    copy({"subWindowsVisibleWhenZundsNotActive"});
    // An empty old list still counts as copied: the caller then passes it to its hook but leaves
    // the core sections alone.
    if (old.contains(QStringLiteral("zundLibraries"))) {
        copy({"zundLibraries"});
        result.zundLibrariesCopied = true;
        result.zundLibraryList = old.arrayValue(QStringLiteral("zundLibraries"));
    }
    copy({"mailServerArray", "serverConnectionArray", "maxBackups", "timeBetweenBackups", "backupVaultPath",
          "recentFiles"});
    if (old.contains(QStringLiteral("installedProducts"))) {
        QVariantList products;
        for (const QVariant &product : old.arrayValue(QStringLiteral("installedProducts")))
            products << rewrittenEntry(product, oldName, currentName);
        current.setArray(QStringLiteral("installedProducts"), products);
    }
    // Unlike the other keys, absence is carried over too: without old favourites the current ones
    // are removed.
    if (old.contains(QStringLiteral("feskBarFavourites")))
        current.setValue(QStringLiteral("feskBarFavourites"), old.value(QStringLiteral("feskBarFavourites")));
    else
        current.remove(QStringLiteral("feskBarFavourites"));
    if (old.contains(QStringLiteral("zundBarFavourites"))) {
        const QVariantList favourites = old.arrayValue(QStringLiteral("zundBarFavourites"));
        QVariantList both = favourites;
        for (const QVariant &favourite : favourites)
            both << rewrittenEntry(favourite, oldName, currentName);
        current.setArray(QStringLiteral("zundBarFavourites"), both);
    }
    return result;
}

} // namespace zunds
