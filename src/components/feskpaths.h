#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

namespace zunds {

// The support folder's roots. None is created here.
QString getPromisedFileDir();     // assets/: files other programs drop in
QString getCoreZundRootPath();    // core-zunds/: the core section library
QString getZundRootPath();        // zunds/: the user's sections
// fesks/: installedFesks.plist and one folder per installed component.
QString getFeskRootPath();
QString getCustomThemeRootPath(); // themes/
QString getPacRootPath();         // pacs/: records of installed package bundles
// <support folder>/<name>: "site-templates", "templates".
QString getTemplateRootPath(const QString &name);

// A component's folder name from its record (`feskRootDirName`) or an icon
// name: exactly one path component (no separator, not "." or "..").
bool isFeskDirName(const QString &name);
// The folder of an installed component: getFeskRootPath()/<dir>, or "" when
// the name is not one path component.
QString feskFolderPath(const QString &rootDirName);

// The folder name a new component gets from its title: path separators and
// control characters become "-"; apostrophes and other characters stay.
// Empty when the name cannot be a folder of its own (".", "..", a leading dot,
// nothing left).
QString feskFolderNameForTitle(const QString &title);

// Installed components by id, over the index entries (`installedFeskList`):
// the first entry with the id counts.
// The component's folder in `root`, or "" when it is not installed (or its
// entry names no folder of the root).
QString getCustomFeskDir(const QVariantList &installed, const QString &feskID, const QString &root);
// The entry's value under `key`: "" when not installed, nothing when the
// entry lacks the key.
std::optional<QString> getCustomFeskAttr(const QVariantList &installed, const QString &feskID, const QString &key);

// A file of a component folder, wherever the support folder lay when the
// path was stored: the text after "/fesks/" (the component folder and the
// file inside it) when the path lies in the current component root, in
// another support folder beside the current one ("…/Zunds 6/fesks/…"), or in
// a macOS support folder ("…/Application Support/<x>/fesks/…"); nothing
// for any other path.
std::optional<QString> feskPathTail(const QString &path);
// That file in the current component root; the path itself when it is no
// component file.
QString currentFeskPath(const QString &path);

// The title of the component a project attachment comes from: the record
// of the named folder in the current root, else the folder's name; "" for
// a path of no component.
QString getCustomFeskNameFromPath(const QString &path);

// The builder's control-list icon for a control type.
QString getFeskTypeImage(const QString &type);

// A typed component id as an id stem: blanks and "_" to "-", lower case,
// nothing but ASCII letters, digits and "-"; "my-mac" when nothing is left.
QString cleanMacName(const QString &text);
// A user's full name as the stem of a proposed id.
QString cleanMacNameForFesk(const QString &text);

} // namespace zunds
