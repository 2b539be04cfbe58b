#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace zunds::test {

// A user's hands on a real X display (Xvfb): the pointer and the keyboard
// through xdotool, which sends them as input devices would.
QString xdotoolProgram();
QString zundDumpProgram();

// Runs a helper program to its end; its standard output, or nothing (with
// `error` set) when it failed.
std::optional<QString> runHelper(const QString &program, const QStringList &arguments, QString *error,
                                 int timeoutMs = 30000);
std::optional<QString> xdotool(const QStringList &arguments, QString *error = nullptr);

// The visible top-level windows of a process on the display, largest first,
// with their places on the screen.
struct ScreenWindow
{
    QString id;
    QRect frame;
};
QList<ScreenWindow> visibleWindowsOf(qint64 processId);

// Polls `done` (a cheap look at outside state: a file, a bridge answer) until
// it holds or `timeoutMs` passed; true when it held.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 60000);

} // namespace zunds::test
