#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

// Copied canvas objects travel with what they depend on (classes with their
// state rules, swatches, assets, interactions and code widgets) as one
// dictionary of eleven keys, stored as a binary property list under our
// private type. Nothing else is put on the clipboard for it.
inline const QString kObjectClipboardType = QStringLiteral("com.pelmora.zunds.pasteboard.zunddata");
// The drag type of an element dragged from one project's canvas into another's:
// the source project's identifier as plain text.
inline const QString kWebElementDragType = QStringLiteral("com.pelmora.zunds.web-element");
inline const QString kInteractionClipboardType = QStringLiteral("com.pelmora.zunds.pasteboard.interaction");
inline const QString kPagesClipboardType = QStringLiteral("com.pelmora.zunds.pasteboard.pages");

// The eleven keys, in the order they are written.
const QStringList &objectClipboardKeys();

// What the copy needs of the project it copies from, as plain values.
struct ObjectClipboardSource
{
    QString projectID;
    QVariantList classRecords; // {name, rules, breakpoint}
    QVariantList swatches;     // dictionary representations
    bool embedAssets = false;
    QVariantList embeddedAssets; // {data, name, path, modDate}
    QVariantList assetRecords;   // the project's asset records ({path, id, ...})
    QStringList tempAssetStoragePaths; // working copies, escaped
    QStringList externalDrivePaths;    // their originals, same index
    // Used instead of the two lists when set: the original of a working copy.
    std::function<QString(const QString &)> tempAssetOriginalPath;
    QVariantList interactions; // custom interaction records
    QVariantList widgets;      // code widget snippet records
};

// The assets the copy uses, {used, temp}: entries of the project's asset list
// (embedded entries when it embeds) for each path, working copies mapped back
// to their originals as {temp, original}; hosted paths from the records.
QVariantMap gatherClipboardAssets(const QStringList &paths, const ObjectClipboardSource &source);

// Builds the clipboard dictionary from the page's copy payload ({items,
// classes, assets, colours, interactions, widgets, framework}); nothing when
// the payload is not a plain dictionary of texts, numbers, lists and
// dictionaries, or there is no source project.
std::optional<QVariantMap> createZundsObjPasteBoardData(const QVariantMap &payload,
                                                        const ObjectClipboardSource &source);

// The dictionary as a binary property list; empty on failure.
QByteArray encodeObjectClipboard(const QVariantMap &dictionary);
// Reads clipboard bytes (outside input) with the bounded reader: only plain
// value kinds, limited size, depth and count, and each of the eleven keys of
// its expected kind with a project identifier in `project_ID`. Nothing, with
// the reason, for anything else.
std::optional<QVariantMap> decodeObjectClipboard(const QByteArray &bytes, QString *reason = nullptr);
// The key checks of decodeObjectClipboard on a dictionary already read
// with the bounded reader (one entry of a pages copy).
std::optional<QVariantMap> checkObjectClipboard(const QVariantMap &dictionary, QString *reason = nullptr);

// "Zunds Element" for fewer than two items, else "Zunds Multi Element".
QString objectClipboardKind(const QVariantMap &dictionary);

} // namespace zunds
