#include "site/themes/themeinstall.h"

#include "platform/prompter.h"
#include "site/sitelog.h"
#include "site/themes/themefile.h"
#include "site/themes/themelibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace zunds {

namespace {

QString installText(const char *text)
{
    return QCoreApplication::translate("ThemeInstall", text);
}

ThemeInstallOutcome refuse(Prompter *prompter, QString *error, const QString &why)
{
    if (error)
        *error = why;
    if (prompter)
        prompter->basicAlert(installText("Theme Issue"), why);
    return ThemeInstallOutcome::Refused;
}

// Copies the file beside the target and renames it into place.
bool copyIntoPlace(const QString &source, const QString &target, QString *why)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile in(source);
    QTemporaryFile out(QFileInfo(target).absolutePath() + QStringLiteral("/.install-XXXXXX"));
    if (!in.open(QIODevice::ReadOnly) || !out.open()) {
        *why = installText("The theme could not be copied into %1.").arg(QFileInfo(target).absolutePath());
        return false;
    }
    if (out.write(in.readAll()) != in.size() || !out.flush()) {
        *why = installText("The theme could not be copied into %1.").arg(QFileInfo(target).absolutePath());
        return false;
    }
    out.close();
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        *why = installText("%1 could not be replaced.").arg(target);
        return false;
    }
    out.setAutoRemove(false);
    return true;
}

} // namespace

ThemeInstallOutcome installZundsTheme(const QString &path, bool showAlert, const QString &pacPath,
                                      Prompter *prompter, QString *error)
{
    QString why;
    ThemeReadNotes notes;
    const std::optional<SiteTheme> theme = readSiteThemeFile(path, &why, &notes);
    if (!theme) {
        qCWarning(lcSite).noquote() << "Theme install refused:" << path << "-" << why;
        return refuse(prompter, error, installText("%1 can't be installed: %2.").arg(QFileInfo(path).fileName(), why));
    }
    for (const QString &dropped : std::as_const(notes.dropped))
        qCWarning(lcSite).noquote() << "Theme" << path << "left out" << dropped;
    SiteThemeLibrary &library = SiteThemeLibrary::instance();
    const SiteTheme *installed = library.themeWithID(theme->id);
    if (installed && installed->core)
        return refuse(prompter, error,
                      installText("The theme \"%1\" has the identifier of a theme that ships with Zunds, so it can't be "
                         "installed.")
                          .arg(theme->name));
    if (installed && pacPath.isEmpty() && prompter
        && !prompter->question(installText("A theme with the same theme identifier is already installed. Would you like to "
                                  "replace it?"),
                               installText("Theme Issue"), installText("Replace Theme"), installText("Cancel")))
        return ThemeInstallOutcome::Cancelled;
    if (!copyIntoPlace(path, library.writableThemePath(theme->id), &why))
        return refuse(prompter, error, why);
    library.loadAllSiteThemes();
    qCInfo(lcSite).noquote() << "Theme installed:" << theme->id << "from" << path;
    if (showAlert && prompter)
        prompter->basicAlert(installText("Zunds"), installText("A Zunds theme has been installed."));
    return installed ? ThemeInstallOutcome::Replaced : ThemeInstallOutcome::Installed;
}

} // namespace zunds
