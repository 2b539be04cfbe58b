#pragma once

#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace zunds::test {

// Writes a fixture file (making its folder) or fails the running test.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(writeTestFile(path, bytes)) << path.toStdString();
}

} // namespace zunds::test
