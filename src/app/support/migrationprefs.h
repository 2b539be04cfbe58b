#pragma once

#include <QString>
#include <QVariantList>

namespace zunds {

class Preferences;

// Carries the chosen preferences of an earlier version over, in a fixed
// order; a key is copied only when the old version has a value for it
// (favourites of the component bar excepted). Paths that pointed into the
// old support folder are moved into the current one. The old preferences are
// only read. Answers the section libraries when they were carried over (the
// core sections' membership follows them).
struct PreferenceMigration
{
    bool zundLibrariesCopied = false;
    QVariantList zundLibraryList;
};

PreferenceMigration migratePreferences(const Preferences &old, Preferences &current, const QString &oldName,
                                       const QString &currentName);

} // namespace zunds
