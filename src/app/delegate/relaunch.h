#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zunds {

// Starting the program again (after the interface language changed). The
// new copy is started as a program with an argument list, never through a
// shell, and told which run it follows: it waits until that process has
// ended before it starts up, so it never meets the old run's single-instance
// socket or files still in use.

// The argument that names the run a relaunched copy follows.
QString relaunchAfterArgument(qint64 pid);

// Starts `program` detached with the relaunch argument for `pid`; true when
// it started. `start` replaces QProcess::startDetached (tests).
using DetachedStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
bool startRelaunchedCopy(const QString &program, qint64 pid, const DetachedStarter &start = {});

// In a relaunched copy: waits (at most `timeoutMs`) until the run named by
// the relaunch argument has ended. Answers at once without that argument.
void waitForEarlierRun(const QStringList &arguments, int timeoutMs = 15000);

} // namespace zunds
