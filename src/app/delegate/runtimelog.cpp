/*
 * Creates a fresh log file below the support folder and, when asked, points the process's standard
 * error at it.
 */
#include "app/delegate/runtimelog.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace zunds {

QString RuntimeLog::logPath(const QString &supportFolder)
{
    return supportFolder + QStringLiteral("/logs/runtime.log");
}

bool RuntimeLog::startRuntimeLogging(const QString &supportFolder, bool captureStandardError)
{
    const QString path = logPath(supportFolder);
    QDir().mkpath(supportFolder + QStringLiteral("/logs"));
    QFile::remove(path);
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (captureStandardError) {
        ::fflush(stderr);
        // The duplicate does not carry O_CLOEXEC, so child processes inherit it, and it stays open
        // when fd is closed.
        if (::dup2(fd, STDERR_FILENO) < 0) {
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

} // namespace zunds
