#include "desktopsupport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>

namespace zunds::test {

QString xdotoolProgram()
{
    return QStringLiteral(ZUNDS_E2E_XDOTOOL);
}

QString zundDumpProgram()
{
    return QStringLiteral(ZUNDS_BINARY_DIR) + QStringLiteral("/tools/zund-dump");
}

std::optional<QString> runHelper(const QString &program, const QStringList &arguments, QString *error,
                                 int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        if (error)
            *error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                     QString::fromUtf8(process.readAllStandardError()).trimmed();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<QString> xdotool(const QStringList &arguments, QString *error)
{
    return runHelper(xdotoolProgram(), arguments, error);
}

QList<ScreenWindow> visibleWindowsOf(qint64 processId)
{
    QList<ScreenWindow> windows;
    // No match is an exit code of 1: simply no window yet.
    const std::optional<QString> ids =
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(processId)});
    if (!ids)
        return windows;
    for (const QString &id : ids->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const std::optional<QString> shell =
            xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id.trimmed()});
        if (!shell)
            continue;
        QRect frame;
        for (const QString &line : shell->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString key = line.section(QLatin1Char('='), 0, 0);
            const int value = line.section(QLatin1Char('='), 1).toInt();
            if (key == QLatin1String("X"))
                frame.moveLeft(value);
            else if (key == QLatin1String("Y"))
                frame.moveTop(value);
            else if (key == QLatin1String("WIDTH"))
                frame.setWidth(value);
            else if (key == QLatin1String("HEIGHT"))
                frame.setHeight(value);
        }
        if (frame.width() > 1 && frame.height() > 1)
            windows.append({id.trimmed(), frame});
    }
    std::sort(windows.begin(), windows.end(), [](const ScreenWindow &a, const ScreenWindow &b) {
        return a.frame.width() * a.frame.height() > b.frame.width() * b.frame.height();
    });
    return windows;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

} // namespace zunds::test
