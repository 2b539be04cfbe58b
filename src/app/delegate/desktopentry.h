#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zunds {

// The desktop entry through which the desktop hands `zundsapp:` links to the
// builder, and its registration as the scheme's handler.

inline const QString kDesktopEntryName = QStringLiteral("zunds.desktop");
inline const QString kURLSchemeMimeType = QStringLiteral("x-scheme-handler/zundsapp");
// The line that marks an entry as ours; an entry without it is never replaced.
inline const QString kDesktopEntryMark = QStringLiteral("X-Zunds-Generated=true");

// The Exec= value for the program: its path, quoted and escaped as desktop
// entries require, followed by " %u". Nothing for a relative path or one
// with control characters, which an entry cannot carry.
std::optional<QString> desktopEntryExecValue(const QString &executable);

// The whole entry for the program at `executable`.
std::optional<QString> zundsDesktopEntryText(const QString &executable);

// Runs a program with arguments (never through a shell): exit code and
// standard output, or nothing when it could not run or timed out.
struct CommandResult
{
    int exitCode = -1;
    QString output;
};
using CommandRunner = std::function<std::optional<CommandResult>(const QString &program, const QStringList &args)>;
std::optional<CommandResult> runCommandWithTimeout(const QString &program, const QStringList &args, int timeoutMs = 10'000);

struct SchemeRegistration
{
    bool entryWritten = false; // written now (it was missing or stale)
    bool entryIsOurs = false;  // the entry in place is ours and current
    bool madeDefault = false;  // xdg-mime now names it; no other handler was set
    QString message;           // what happened, for the log
};

// Writes `<dataHome>/applications/zunds.desktop` when it is missing or an
// older entry of ours, refreshes the desktop database, and makes it the
// scheme's default handler only when no handler is set. An entry someone
// else wrote is left alone, and then nothing is registered.
SchemeRegistration registerZundsURLScheme(const QString &dataHome, const QString &executable,
                                          const CommandRunner &run);

} // namespace zunds
