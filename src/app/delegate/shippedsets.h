#pragma once

#include "platform/preferences.h"

#include <QString>
#include <QVariantList>

namespace zunds {

// A resource set shipped with the program and installed into the support
// folder, with the version it carries.
struct ShippedSet
{
    QString resourceFolder; // below the resource root, e.g. "zunds"
    QString targetFolder;   // below the support folder, e.g. "core-zunds"
    QString versionKey;     // preference holding the installed version
    double version;
};

const ShippedSet &coreSectionSet(); // zunds -> core-zunds, 3.4
const ShippedSet &coreThemeSet();   // themes -> themes-core, 1.1 (packed .zundstheme files)
const ShippedSet &iconSetSet();     // icons -> icons, 2.2

// Versions are compared after cutting both to two decimals, so a version kept
// as a float (3.4 read back as 3.4000001) is not older than the shipped 3.4.
float twoDecimalVersion(double version);
bool shippedVersionIsNewer(double shipped, double stored);

enum class SetAction
{
    None,
    Install,
    Replace
};

// Install when the target is missing; replace when the shipped version is
// newer or the caller forces it (an icon folder left with one entry).
SetAction shippedSetAction(double stored, double shipped, bool targetExists, bool forceReplace = false);

// Copies a folder tree; false on the first failure.
bool copyFolderRecursively(const QString &source, const QString &target);

// Puts a copy of source in place of target: the copy is made beside the
// target first and swapped in, so a failure leaves the old target untouched.
bool replaceFolder(const QString &source, const QString &target, QString *error = nullptr);

// Installs a shipped folder: copies it into a temporary folder beside the
// target, swaps that in, and only then stores the version, so a failed copy
// leaves the old set (or nothing) in place and is tried again next start.
bool installShippedFolder(const QString &source, const QString &target, Preferences &prefs,
                          const QString &versionKey, double version, QString *error = nullptr);

} // namespace zunds

namespace zunds {

// Merges shipped entries into a library by "id": only shipped entries whose
// flag (e.g. "core-icon") is true count; an entry whose id the library held
// before the merge replaces the entry at that place, any other is appended.
// Answers how many entries replaced existing ones.
int mergeCoreEntries(QVariantList &library, const QVariantList &shipped, const QString &flagKey);

} // namespace zunds
