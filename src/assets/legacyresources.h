#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace zunds {

// The image resources that versions before the current one shipped inside
// the program, which old projects still name as "img/...". They are offered
// as a download from a configured address (empty by default: then the
// feature says it is not set up).

// "<support>/legacy/legacy-resources".
QString legacyResourceFolder(const QString &supportFolder);
// The configured download address (the setting "legacyResourcesURL").
QString legacyResourcesAddress();
QString legacyResourcesNotSetUpMessage();

// Whether every entry name of an archive listing may be unpacked: relative,
// without "..", and (from the long listing) none of them a link.
bool legacyArchiveEntriesSafe(const QStringList &names, const QStringList &longListing);

// Unpacks the archive bytes (a zip holding "legacy-resources/") into the
// support folder's "legacy" folder, through a private temporary folder.
// Refuses archives with unsafe entries and leaves an existing folder alone.
bool unpackLegacyArchive(const QByteArray &zip, const QString &supportFolder, QString *error);

// Downloads (https only) and unpacks in the background; `done` runs on the
// context's thread.
void downloadLegacyResource(const QString &address, const QString &supportFolder, QObject *context,
                            std::function<void(bool ok, QString error)> done);

} // namespace zunds
