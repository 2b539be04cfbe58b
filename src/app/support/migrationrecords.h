#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace zunds {

// The stored records a migration carries over from an earlier version's
// folder. Each reads through the archive reader's allow-list and writes
// atomically; an unreadable archive is left as it is.

// Rewrites the package-bundle records (pacs/*.data) that this run added:
// each item's path is moved into the current folder and kept only when it
// exists there. Nothing when the current pacs folder cannot be listed; else
// how many records were rewritten.
std::optional<int> migratePacRecords(const QString &currentRoot, const QStringList &added,
                                     const QString &oldName, const QString &currentName);

// Carries the user-library membership of the shipped core sections over: a
// section whose old `library` names more than one library gets that list,
// where the current section's data file is still the one shipped.
int migrateCoreZundLibrary(const QString &oldRoot, const QString &currentRoot, const QString &resourceRoot,
                           const QString &oldName, const QString &currentName);

// Appends the user's own icons (whose files are in the current icon
// library) and icon sets of the old version to the current lists.
bool migrateIconLibrary(const QString &oldRoot, const QString &currentRoot);

} // namespace zunds
