#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

class Preferences;

// The components that ship with the program, in sets: a set installs when
// its version is newer than the one stored for it.
struct CoreFeskSet
{
    QString versionKey; // the user default of the set last installed
    double version = 0;
    QStringList names; // resources "fesks/<name>.zex", in install order
};
const QList<CoreFeskSet> &coreFeskSets();

// The silent install of one package into `supportFolder`/`folderName`: no
// question, no alert. A core add-on replaces its earlier copy; into "fesks"
// the index entry is put by the component's id (replacing one of a core
// add-on, else only added). The package passes the same checks as every
// outside package. Safe on a worker thread.
bool installExtensionInBackground(const QString &package, const QString &supportFolder, const QString &folderName,
                                  bool coreAddon, QString *error = nullptr);

// Installs every core set newer than its stored version; a set's version is
// stored only once all its components installed, so a failure is tried again
// at the next start. True when any set was installed.
bool installCoreCustomFesks(const QString &resourceRoot, const QString &supportFolder, Preferences &prefs);

} // namespace zunds
