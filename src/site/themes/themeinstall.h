#pragma once

#include <QString>

namespace zunds {

class Prompter;

enum class ThemeInstallOutcome
{
    Installed,
    Replaced,
    Cancelled, // the user kept the installed theme
    Refused,   // not a sound theme file, or it names a shipped theme
};

// Installs a `.zundstheme` file into the user's theme folder: the file is read
// as every theme is (a refused one is named to the user), a theme whose id is
// installed is replaced only after "Replace Theme" (unless it comes from a
// package, `pacPath`), a shipped theme's id is never taken, and the copy goes
// in under "<id>.zundstheme" in one rename. The list is read again after.
ThemeInstallOutcome installZundsTheme(const QString &path, bool showAlert, const QString &pacPath,
                                      Prompter *prompter, QString *error = nullptr);

} // namespace zunds
