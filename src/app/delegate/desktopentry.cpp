/*
 * Turns the program's path into a desktop entry and makes that entry the handler for the builder's
 * links. The path is checked and escaped first, then the wanted text is compared with the entry on
 * disk, and the default handler is looked at only once the entry in place is current. Each step
 * that fails ends the registration with a message. Commands run through the caller's runner;
 * runCommandWithTimeout fits that role only inside a small wrapper, because its timeout is a third
 * parameter.
 */
#include "app/delegate/desktopentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace zunds {

namespace {

// A percent sign is not in the set because quotes do not protect it; desktopEntryExecValue doubles
// it in quoted and plain paths alike.
bool needsQuoting(const QString &path)
{
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    for (const QChar c : path) {
        if (reserved.contains(c))
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> desktopEntryExecValue(const QString &executable)
{
    if (!QDir::isAbsolutePath(executable))
        return std::nullopt;
    // A line break in the path would end the Exec line and let the rest be read as another key of
    // the entry.
    for (const QChar c : executable) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    QString argument;
    if (needsQuoting(executable)) {
        // Inside double quotes ", `, $ and \ take a backslash; the value is
        // then a string value, whose own escaping doubles every backslash.
        argument = QStringLiteral("\"");
        // For /opt/a$b the value is "/opt/a\\$b": one backslash for the quoting, and one more
        // because the string value is unescaped first. A backslash in the path therefore becomes
        // four.
        for (const QChar c : executable) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
                argument += QStringLiteral("\\\\") + c;
            else if (c == QLatin1Char('\\'))
                argument += QStringLiteral("\\\\\\\\");
            else
                argument += c;
        }
        argument += QLatin1Char('"');
    } else {
        argument = executable;
    }
    // This has to come before " %u" is added, or the field code would be doubled too. A path
    // /opt/50%/z gives /opt/50%%/z %u.
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return argument + QStringLiteral(" %u");
}

std::optional<QString> zundsDesktopEntryText(const QString &executable)
{
    const auto exec = desktopEntryExecValue(executable);
    if (!exec)
        return std::nullopt;
    // The three values go in with a single arg call, which replaces all places at once. With
    // chained calls, a path containing %2 would have the MIME type put into it.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Zunds\n"
                          "Comment=Desktop website builder\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "Categories=Development;WebDevelopment;\n"
                          "MimeType=%2;\n"
                          "%3\n")
        .arg(*exec, kURLSchemeMimeType, kDesktopEntryMark);
}

std::optional<CommandResult> runCommandWithTimeout(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // The limit applies to starting and to finishing separately, so a call can take about twice
    // timeoutMs, plus the second allowed after a kill.
    if (!process.waitForStarted(timeoutMs))
        return std::nullopt;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return CommandResult{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

SchemeRegistration registerZundsURLScheme(const QString &dataHome, const QString &executable,
                                          const CommandRunner &run)
{
    SchemeRegistration result;
    const auto text = zundsDesktopEntryText(executable);
    if (!text || dataHome.isEmpty()) {
        result.message = QStringLiteral("No desktop entry can name the program at %1").arg(executable);
        return result;
    }
    const QString folder = QDir(dataHome).filePath(QStringLiteral("applications"));
    const QString path = QDir(folder).filePath(kDesktopEntryName);
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            result.message = QStringLiteral("%1 cannot be read; left as it is").arg(path);
            return result;
        }
        const QString current = QString::fromUtf8(existing.read(64 * 1024));
        // The mark must be a whole line by itself within the first 64 KiB; the same text inside a
        // longer line does not count.
        if (!current.split(QLatin1Char('\n')).contains(kDesktopEntryMark)) {
            result.message = QStringLiteral("%1 was not written by Zunds; left as it is").arg(path);
            return result;
        }
        // The full text is compared, so an entry of ours is rewritten when the program has moved
        // or the entry was edited.
        result.entryIsOurs = current == *text;
    }
    if (!result.entryIsOurs) {
        QDir().mkpath(folder);
        // QSaveFile writes beside the target and replaces it only in commit, so a failed write
        // leaves the old entry whole.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text->toUtf8()) < 0 || !file.commit()) {
            result.message = QStringLiteral("%1 could not be written").arg(path);
            return result;
        }
        result.entryWritten = result.entryIsOurs = true;
        run(QStringLiteral("update-desktop-database"), {folder});
    }
    const auto query = run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                       kURLSchemeMimeType});
    if (!query) {
        result.message = QStringLiteral("xdg-mime did not run; the link handler is not set");
        return result;
    }
    const QString handler = query->output.trimmed();
    // Any handler ends the work here, our own entry included, so madeDefault is true only in the
    // run that sets it.
    if (!handler.isEmpty()) {
        result.message = QStringLiteral("Links open with %1").arg(handler);
        return result;
    }
    const auto set = run(QStringLiteral("xdg-mime"), {QStringLiteral("default"), kDesktopEntryName,
                                                     kURLSchemeMimeType});
    result.madeDefault = set && set->exitCode == 0;
    result.message = result.madeDefault ? QStringLiteral("Links now open with %1").arg(kDesktopEntryName)
                                        : QStringLiteral("xdg-mime could not set the link handler");
    return result;
}

} // namespace zunds
