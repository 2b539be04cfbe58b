/*
 * Starts the program again as a detached copy and lets that copy wait for the process it follows.
 * The two sides share only the argument prefix: startRelaunchedCopy() puts the pid behind it, and
 * waitForEarlierRun() finds it among the arguments and polls that pid until it is gone or the time
 * is up.
 */
#include "app/delegate/relaunch.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace zunds {

Q_LOGGING_CATEGORY(lcRelaunch, "zunds.relaunch")

namespace {
const QString kPrefix = QStringLiteral("--relaunch-after=");
}

QString relaunchAfterArgument(qint64 pid)
{
    return kPrefix + QString::number(pid);
}

bool startRelaunchedCopy(const QString &program, qint64 pid, const DetachedStarter &start)
{
    const QStringList arguments{relaunchAfterArgument(pid)};
    const bool started = start ? start(program, arguments) : QProcess::startDetached(program, arguments);
    if (!started)
        qCWarning(lcRelaunch) << "The program could not be started again:" << program;
    return started;
}

void waitForEarlierRun(const QStringList &arguments, int timeoutMs)
{
    qint64 pid = 0;
    for (const QString &argument : arguments) {
        if (argument.startsWith(kPrefix)) {
            bool ok = false;
            pid = argument.mid(kPrefix.size()).toLongLong(&ok);
            if (!ok)
                pid = 0;
        }
    }
    // kill() reads zero and negative numbers as process groups, so only a positive pid may reach
    // the loop.
    if (pid <= 0)
        return;
    QDeadlineTimer deadline(timeoutMs);
    // kill(pid, 0) probes the process without signalling it: ESRCH once it is gone.
    while (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) {
        if (deadline.hasExpired()) {
            qCWarning(lcRelaunch) << "The earlier run" << pid << "has not ended; starting anyway";
            return;
        }
        QThread::msleep(50);
    }
}

} // namespace zunds
