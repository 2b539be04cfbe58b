#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace zunds::test {

// A TrueType font of a Debian font package (fonts-dejavu-core).
inline QString debianTestFont()
{
    return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

// Copies the Debian font into `folder` as `name` (e.g. "Sample.ttf").
inline bool copyTestFont(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    return QFile::copy(debianTestFont(), folder + QLatin1Char('/') + name);
}

// Makes `<folder>/<base>.woff2` from `<folder>/<base>.ttf` with woff2_compress.
inline bool makeWoff2(const QString &folder, const QString &base)
{
    QProcess tool;
    tool.start(QStringLiteral("woff2_compress"), {folder + QLatin1Char('/') + base + QStringLiteral(".ttf")});
    return tool.waitForFinished(60000) && tool.exitCode() == 0 &&
           QFile::exists(folder + QLatin1Char('/') + base + QStringLiteral(".woff2"));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace zunds::test
