#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace zunds {

// Package bundles (".zexpac"): a zip of ".zex" and ".zundstheme" files at its
// top, with an optional "pac-info.txt". Each installed bundle leaves a record
// "pacs/<bundle name>.data": a keyed archive of one dictionary, the info's
// entries plus `items`, one {path, type} per installed item.

// "key: value" lines: the key before the first ":" trimmed and lower-cased,
// the value after it (later colons kept) trimmed; a later key wins.
QVariantMap parsePacInfo(const QString &text);
QVariantMap getPacInfoMeta(const QString &path);

// The record at `path`, decoded with dictionaries, arrays and strings only;
// nothing, with the reason, when it can't be read.
std::optional<QVariantMap> readPacRecord(const QString &path, QString *error = nullptr);
// Written atomically.
bool writePacRecord(const QString &path, const QVariantMap &record, QString *error = nullptr);
// Adds one item to a bundle's record, under that record's own lock (bundles
// installing at the same time don't share one).
bool logPacAddon(const QString &recordPath, const QString &itemPath, const QString &type);
// Takes every item with `itemPath` out of the records of `pacRoot`; true
// when a record was written. A record that can't be read is left alone.
bool checkForPacItemUninstall(const QString &pacRoot, const QString &itemPath);

// The record name of a bundle file: its base name reduced to a plain name, or "".
QString pacRecordName(const QString &bundleFileName);

} // namespace zunds
