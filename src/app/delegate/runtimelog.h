#pragma once

#include <QString>

namespace zunds {

// The run's log: logs/runtime.log in the support folder, emptied at each
// start. When capturing, the process's standard error is sent there, so every
// warning and log line of the run lands in the file.
class RuntimeLog
{
public:
    static QString logPath(const QString &supportFolder);

    // Removes the old log and starts a fresh one. With captureStandardError
    // the file takes over standard error; without it (tests running in the
    // test program) the file is only created. False when it cannot be opened.
    static bool startRuntimeLogging(const QString &supportFolder, bool captureStandardError);
};

} // namespace zunds
