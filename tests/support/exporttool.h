#pragma once
// The export tool of this build (tools/zund-export), run on a project file
// the way a user runs it, in the test's own home and support folder.
#include <QFile>
#include <QProcess>
#include <QString>

namespace zunds::test {

// Its path; empty when this build has none (the sanitizer tree builds no
// web engine, so no export tool).
inline QString exportToolPath()
{
    const QString tool = QStringLiteral(ZUNDS_BINARY_DIR) + QStringLiteral("/tools/zund-export");
    return QFile::exists(tool) ? tool : QString();
}

struct ExportToolRun
{
    bool finished = false;
    int exitCode = -1;
    QString said; // what it wrote to standard error
};

// Exports `project` into `out` (a folder the tool may replace).
inline ExportToolRun runExportTool(const QString &project, const QString &out)
{
    ExportToolRun run;
    QProcess tool;
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.start(exportToolPath(), {project, out});
    run.finished = tool.waitForFinished(90000);
    run.exitCode = tool.exitCode();
    run.said = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

} // namespace zunds::test
