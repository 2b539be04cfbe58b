/*
 * Works out two folder paths from the environment and the executable's place, anew on each call.
 * An environment override wins in both and is cleaned but not checked for existence.
 */
#include "platform/supportpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zunds {

QString supportFolderPath()
{
    const QString overridden = qEnvironmentVariable("ZUNDS_SUPPORT_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset. With the home folder /home/u the result is then
    // /home/u/.local/share/Zunds 7.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Zunds 7"));
}

QString resourceRootPath()
{
    const QString overridden = qEnvironmentVariable("ZUNDS_RESOURCE_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    // The executable's folder is known only through the application object. For /opt/z/bin,
    // /opt/z/share/zunds is tried first, then /opt/z/bin/share/zunds.
    if (QCoreApplication::instance()) {
        const QString besideBinary =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zunds"));
        if (QFileInfo(besideBinary).isDir())
            return besideBinary;
        const QString sameFolder =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/share/zunds"));
        if (QFileInfo(sameFolder).isDir())
            return sameFolder;
    }
    return QStringLiteral(ZUNDS_BUILD_RESOURCE_DIR);
}

} // namespace zunds
