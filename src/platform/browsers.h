#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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

// The Linux program that stands for an application identifier (the AI
// assistants and the code editors): the desktop-entry ids its
// packages install and the commands it puts on PATH, most common first, and
// the name it goes by when only a command is found. Identifiers whose
// program does not exist on Linux have no row and are never listed.
struct LinuxProgram
{
    QString name;
    QStringList desktopEntryIds;
    QStringList commands;
};
std::optional<LinuxProgram> linuxProgramForApp(const QString &appId);

// An application of the table found on this machine: by its first usable
// desktop entry (name from the entry), else by a command on the search path.
struct InstalledApp
{
    QString id;
    QString name;
    QString path; // the desktop entry or the program file
};
std::optional<InstalledApp> findInstalledApp(const QString &appId, const QStringList &applicationDirs,
                                             const QString &searchPath);
// The identifiers of the list that are installed, in list order.
QList<InstalledApp> findInstalledApps(const QStringList &appIds, const QStringList &applicationDirs,
                                      const QString &searchPath);
// A desktop entry id ("name.desktop") used as an application identifier:
// an editor the user picked by hand. findInstalledApp finds it by itself.
bool isDesktopEntryAppId(const QString &appId);
// The program and arguments that open a file with an application of the
// table (or a picked desktop entry): the entry's Exec line with its field
// codes expanded, or the program found on the search path and the file.
// Nothing when the application is not installed. No shell is involved.
std::optional<QStringList> commandToOpenWithApp(const QString &appId, const QString &filePath,
                                                const QStringList &applicationDirs, const QString &searchPath);
// $PATH, the search path the lookups above are given in the program.
QString programSearchPath();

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
