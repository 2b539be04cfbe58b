#pragma once

#include "model/archive/keyedarchive.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace zunds::test {

// Writes `name` into `dir`: the full project fixture (every key set, written
// by an independent archiver) with its root changed by `change`. "" when it
// cannot be read or written.
inline QString writeFullProjectVariant(const QTemporaryDir &dir, const QString &name,
                                       const std::function<void(archive::Value &root)> &change)
{
    QFile in(QStringLiteral(ZUNDS_TEST_FIXTURES "/archive/full.zund"));
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    auto root = archive::decodeKeyedArchive(in.readAll(), archive::ClassPolicy::any(), nullptr);
    if (!root)
        return QString();
    change(*root);
    const QString path = dir.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(archive::encodeKeyedArchive(*root)) < 0)
        return QString();
    return path;
}

inline archive::Value archiveText(const QString &value)
{
    return archive::Value::string(value);
}

} // namespace zunds::test
