/*
 * Builds attachment records, finds them by path, decides by suffix which files qualify and
 * reorders a list of them in place.
 */
#include "pages/pageattachments.h"

#include <QFile>
#include <QFileInfo>

namespace zunds {

namespace {

bool hasResourceSuffix(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("css") || suffix == QLatin1String("js") || suffix == QLatin1String("json");
}

} // namespace

QVariantMap pageAttachmentRecord(const QString &path, bool embed)
{
    QVariantMap record{{QStringLiteral("Name"), QFileInfo(path).fileName()}, {QStringLiteral("Path"), path}};
    if (embed) {
        // If the file can't be opened, the record has no Data key, yet modDate is still added.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            record.insert(QStringLiteral("Data"), file.readAll());
        record.insert(QStringLiteral("modDate"), QVariantMap{{QStringLiteral("NSFileModificationDate"),
                                                              QFileInfo(path).lastModified()}});
    }
    return record;
}

bool hasAttachmentWithPath(const QVariantList &attachments, const QString &path)
{
    for (const QVariant &entry : attachments)
        if (entry.toMap().value(QStringLiteral("Path")).toString() == path)
            return true;
    return false;
}

bool isAttachableResource(const QString &path)
{
    return hasResourceSuffix(path);
}

bool isEditableAttachment(const QString &path)
{
    return hasResourceSuffix(path) && QFileInfo(path).isFile();
}

int moveAttachment(QVariantList &attachments, int from, int row)
{
    if (from < 0 || from >= attachments.size())
        return from;
    // Taking the record out shifts later rows up: in a list of four, moving 1 to row 3 gives
    // target 2, while 3 to row 1 gives 1. The early return also covers the empty list, so the
    // clamp range is never reversed.
    int target = from < row ? row - 1 : row;
    target = std::clamp(target, 0, int(attachments.size()) - 1);
    attachments.move(from, target);
    return target;
}

} // namespace zunds
