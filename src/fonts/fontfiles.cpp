/*
 * Writes files so that readers see the old or the new content, and stores lists as keyed archives
 * on top of that.
 */
#include "fonts/fontfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zunds {

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Returning before commit discards QSaveFile's temporary file, so a short write leaves the
    // target untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

std::optional<QVariantList> readArchivedList(const QString &path, const archive::ClassPolicy &policy)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // Zero bytes are no archive, so this case must be answered before the decoder sees them.
    if (bytes.isEmpty())
        return QVariantList();
    QString error;
    const auto root = archive::decodeKeyedArchive(bytes, policy, &error);
    // An archive that decodes to something other than an array counts as damaged.
    if (!root || !root->isArray())
        return std::nullopt;
    return root->toVariant().toList();
}

bool writeArchivedList(const QString &path, const QVariantList &list)
{
    return writeFileAtomically(path, archive::encodeKeyedArchive(archive::Value::fromVariant(list)));
}

} // namespace zunds
