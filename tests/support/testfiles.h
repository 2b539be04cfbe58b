#pragma once

#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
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

} // namespace zunds::test
