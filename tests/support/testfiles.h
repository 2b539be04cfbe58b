#pragma once

#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

namespace zunds::test {

// Writes a fixture file (making its folder) or fails the running test.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(writeTestFile(path, bytes)) << path.toStdString();
}

// A file's bytes (empty when it cannot be read).
inline QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The PNG bytes of a picture of one colour.
inline QByteArray pngOfColour(QColor colour, QSize size = QSize(24, 16))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture of one colour written to `path` (its folder made), by the path's
// extension; the path.
inline QString writePicture(const QString &path, QColor colour, QSize size = QSize(24, 16))
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

} // namespace zunds::test
