#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

// An outside image editor installed on this machine.
struct InstalledImageEditor
{
    QString identifier;   // the editor's identifier in the program's list
    QString title;        // the menu title
    QString icon;         // the desktop entry's Icon (a theme name or a path)
    QString desktopEntry; // full path of the .desktop file
};

// The editors of `editors` (identifier, title) that are installed, in list
// order. On Linux an identifier names the desktop entry "<identifier>.desktop";
// an editor without one is not installed (none of the usual ones has a
// Linux program, so they show only where such an entry exists).
QList<InstalledImageEditor> findInstalledImageEditors(const QList<std::pair<QString, QString>> &editors,
                                                      const QStringList &applicationDirs);

} // namespace zunds
