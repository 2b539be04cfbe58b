#pragma once

#include "classes/classrecord.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace zunds {

class ClassStore;

// The private clipboard type of copied classes (our binary property list).
inline constexpr char kClassClipboardType[] = "com.pelmora.zunds.pasteboard.classes";

// The payload of copied classes: {project_ID, paste_classes: 1, classes:
// [{name: ".card", data: [records over its states and breakpoints]}],
// asset_classes, color_classes: [{class, id}], assets, colours, temp_assets}.
QVariantMap classClipboardPayload(ClassStore &store, const QStringList &bareNames);

// The asset addresses in the rules of the payload's classes, as
// asset_classes entries {class: the record's selector, path}: every
// url(...) value, quoted or not, once per record.
QVariantList classClipboardAssetClasses(const QVariantMap &payload);

// Points the url(...) values of every record of the entries, states
// included, at the pasted assets' new places: a whole address that equals an
// old path is replaced; anything else stays as it is.
QVariantList replacePastedAssetPaths(const QVariantList &entries, const QHash<QString, QString> &newPaths);

// A plain binary property list of texts, numbers, lists and dictionaries.
QByteArray encodeClassClipboard(const QVariantMap &payload);
// Reads a payload back with a bounded reader: only those kinds of values,
// limited depth, count and size; the payload must hold project_ID and
// paste_classes. Nothing, with the reason, otherwise.
std::optional<QVariantMap> decodeClassClipboard(const QByteArray &bytes, QString *reason = nullptr);

// Pasted class entries made safe: names cleaned and reserve-checked, every
// record's selector the entry's class or one of its states, rules read and
// written again, breakpoints 1–4. Entries that cannot be taken are left out.
QVariantList cleanPastedClasses(const QVariantList &entries);

// Renumbers swatches in every record of every pasted class, states included:
// whole `var(--swatch-var-N)` tokens only ({old, new} pairs, one pass).
QVariantList renumberPastedSwatches(const QVariantList &entries, const QVariantList &mapping);

// Merges pasted class entries into the project. A class the project lacks
// is added; one it has with the same records adds nothing; one whose rules
// all exist under another class maps to that class; any other gets the next
// free "-copy-N" name. Answers the rename list [{old, new}] of base names.
QVariantList insertPastedClasses(ClassStore &store, const QVariantList &entries);

} // namespace zunds
