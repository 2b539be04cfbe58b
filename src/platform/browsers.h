#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

// A web browser found installed through its desktop entry.
struct InstalledBrowser
{
    QString id;           // the browser's identifier in the program's browser list
    QString name;         // the entry's Name
    QString icon;         // the entry's Icon (a theme icon name or a path)
    QString desktopEntry; // full path of the .desktop file
};

// Desktop-entry ids that stand for a browser identifier on Linux, most common
// first. Empty for browsers without a Linux program. The system browser
// identifier "com.apple.Safari" has no entry of its own: it stands for the
// desktop's default web browser.
QStringList desktopEntryIdsForBrowser(const QString &browserID);

// Folders that hold desktop entries: $XDG_DATA_HOME/applications, then each
// $XDG_DATA_DIRS entry's applications folder.
QStringList applicationDirectories();

// The Name of the first desktop entry with that id (a file name such as
// "org.example.App.desktop") in dirs; "" when none has one.
QString desktopEntryName(const QString &entryId, const QStringList &dirs);

// The Name, Icon and path of the first desktop entry with that id in dirs;
// all empty when no folder has a usable one (no Exec, no Name, or Hidden).
struct DesktopEntryInfo
{
    QString name, icon, path;
};
DesktopEntryInfo findDesktopEntryInfo(const QString &entryId, const QStringList &dirs);

// The desktop entry id of the default web browser (x-scheme-handler/http in
// the mimeapps.list files), or "" when none is set.
QString defaultBrowserEntryId();

// The browsers of the list that are installed, in list order. The system
// browser slot is listed only when the default browser is not already one of
// the other identifiers of the list, so no program appears twice.
QList<InstalledBrowser> findInstalledBrowsers(const QStringList &browserIDs,
                                              const QStringList &applicationDirs,
                                              const QString &defaultEntryId);

} // namespace zunds
