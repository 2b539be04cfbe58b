#pragma once

#include "platform/preferences.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace zunds {

struct ShippedSet;

// Lays out the support folder and installs the shipped resource sets into it.
class SupportFolder
{
public:
    SupportFolder(QString supportPath, QString resourceRoot, Preferences &prefs);

    // Runs when data/fonts.dat already exists (the fonts subsystem adds newly
    // shipped fonts to the user's list); nothing runs while unset.
    std::function<void()> installMissingGoogleFonts;

    // Creates every folder and file of the tree and installs the shipped sets
    // whose version is newer than the installed one.
    void createAppsRequiredDirectories();

    // The folders that must exist after createAppsRequiredDirectories, below
    // the support folder.
    static QStringList requiredFolders();

    // An empty-array property list written atomically when no file exists.
    static bool createResourceDataFile(const QString &path);
    // The bytes createResourceDataFile writes.
    static QByteArray emptyResourceDataFile();

    // The keyed archive of an empty array (binary property list).
    static QByteArray emptyArrayArchive();

    QString path(const QString &relative) const { return m_support + QLatin1Char('/') + relative; }
    QString resource(const QString &relative) const { return m_resources + QLatin1Char('/') + relative; }

private:
    void installSet(const ShippedSet &set, bool forceReplace);
    void copyIfMissing(const QString &resourceFile, const QString &target);
    void refreshCodeFolder();

    QString m_support;
    QString m_resources;
    Preferences &m_prefs;
};

} // namespace zunds
