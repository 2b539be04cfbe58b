#pragma once

#include <QString>

namespace zunds {

// The folder that holds the installed custom components ("fesks" in the
// support folder) and their list, installedFesks.plist. Not created here.
QString getFeskRootPath();

// A component's folder name from its record (`feskRootDirName`) or an icon
// name: exactly one path component (no separator, not "." or "..").
bool isFeskDirName(const QString &name);
// The folder of an installed component: getFeskRootPath()/<dir>, or "" when
// the name is not one path component.
QString feskFolderPath(const QString &rootDirName);

} // namespace zunds
