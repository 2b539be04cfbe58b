/*
 * Makes identifiers by drawing random numbers until one is not in the caller's list. The page and
 * code widget variants differ only in where the used list comes from and in the prefix; UUIDs are
 * made independently of any list.
 */
#include "model/identifiers.h"

#include "model/recordslog.h"

#include <QRandomGenerator>
#include <QSet>
#include <QUuid>

namespace zunds {

namespace {

// bounded() excludes its argument, so the numbers run from 0 to 7999.
constexpr int kIdentifierRange = 8000;

QString drawUnused(const QStringList &usedIDs, const QString &prefix)
{
    const QSet<QString> used(usedIDs.cbegin(), usedIDs.cend());
    const auto make = [&](int n) { return prefix + QString::number(n); };
    // Drawing again until a free one turns up would never end on a full list.
    if (used.size() >= kIdentifierRange) {
        // The list may hold texts that are not such numbers, so its size alone does not prove it
        // full. With fewer than 8000 distinct entries a number must be free, and the loop below
        // ends.
        bool anyFree = false;
        for (int n = 0; n < kIdentifierRange && !anyFree; ++n)
            anyFree = !used.contains(make(n));
        if (!anyFree) {
            qCWarning(lcModelRecords, "All %d identifiers are in use", kIdentifierRange);
            return QString();
        }
    }
    QString id;
    do {
        id = make(static_cast<int>(QRandomGenerator::global()->bounded(kIdentifierRange)));
    } while (used.contains(id));
    return id;
}

} // namespace

QString generateUniqueID(const QStringList &usedIDs)
{
    return drawUnused(usedIDs, QString());
}

QString generateUniqueCodeWidgetID(const QStringList &usedIDs)
{
    return drawUnused(usedIDs, QStringLiteral("cw-"));
}

QString generateUniquePageID(const QList<pageObjPtr> &pageData)
{
    QStringList used;
    used.reserve(pageData.size());
    for (const pageObjPtr &page : pageData) {
        if (page)
            used.append(page->pageId());
    }
    return generateUniqueID(used);
}

QString generateUUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace zunds
