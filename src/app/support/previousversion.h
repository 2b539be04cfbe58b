#pragma once

#include "app/support/supportmerge.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zunds {

// An earlier major version's support folder, found beside the current one.
struct PreviousVersion
{
    QString folderName; // "Zunds 6"
    QString number;     // "6"
    QString path;
};

// The earlier versions' folder names, newest first.
const QStringList &previousVersionFolderNames();

// The newest earlier version whose folder (a real folder, not a link) sits
// beside `supportFolder`.
std::optional<PreviousVersion> findPreviousVersion(const QString &supportFolder);

// Every "/<old folder name>/" in a stored path becomes "/<current name>/".
QString rewriteSupportPath(const QString &path, const QString &oldName, const QString &currentName);

// What is taken from an earlier folder, in order: whole add-on folders, three
// files of `data`, and the bytes start-up installs at the files it may replace.
MergeItems previousVersionMergeItems(const QString &resourceRoot);

// The earlier version's preferences: the INI settings of application
// "Zunds-<number>" (organisation "pelmora") beside ours. Only read.
QString previousVersionPreferencesFile(const QString &number);

} // namespace zunds
