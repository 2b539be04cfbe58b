#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace zunds {

// The shared libraries kept as keyed archives of an array of dictionaries
// (class library, icon library, icon sets). Reading accepts arrays,
// dictionaries, strings and numbers only; anything else, a missing file or a
// damaged one reads as nothing.
std::optional<QVariantList> readArchivedArray(const QString &path);

// Writes the list as a keyed archive, atomically.
bool writeArchivedArray(const QString &path, const QVariantList &list);

} // namespace zunds

namespace zunds {

// The Google fonts a new version adds to the user's font list once.
QStringList newGoogleFonts();

// Appends each of newGoogleFonts() the stored list (data/fonts.dat, a keyed
// archive of strings) lacks, saves the list sorted case-insensitively when
// anything was added, and answers whether the list could be read.
bool addMissingGoogleFonts(const QString &fontsFile);

// A stored section (data.znd) or component (data.fesk): a keyed archive of a
// dictionary; nothing when the file is missing or does not decode.
std::optional<QVariantMap> readCustomZundData(const QString &path);
std::optional<QVariantMap> readCustomFeskData(const QString &path);
// The data.fesk of a component folder.
std::optional<QVariantMap> getFeskData(const QString &componentFolder);

} // namespace zunds
