#pragma once

#include <QProcess>
#include <QString>

namespace zunds::test {

// What `tools/zund-dump` prints for a project file (its keys as JSON); "" when
// it fails.
inline QString zundDump(const QString &path)
{
    QProcess dump;
    dump.start(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-dump"), {path});
    if (!dump.waitForFinished(30000) || dump.exitCode() != 0)
        return QString();
    return QString::fromUtf8(dump.readAllStandardOutput());
}

} // namespace zunds::test
