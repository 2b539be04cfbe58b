/*
 * Reads and changes a property list of installed components, found by their `feskID`. Entry
 * changes and the creation of an empty file go through one helper that takes the lock, reads the
 * list anew, lets a callback edit it in memory and writes the whole list back. A callback that
 * answers false ends the round with nothing written. Plain reads take no lock and rely on the file
 * being replaced in one step.
 */
#include "components/feskindexstore.h"

#include "components/feskrecord.h"
#include "components/installedfesks.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <functional>

namespace zunds {

namespace {

// Another writer holds the lock for the time of one write.
constexpr int kIndexLockWaitMs = 5000;

FeskIndexStore::Result changeIndex(const QString &path, QString *error,
                                   const std::function<bool(QVariantList &list)> &change)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return FeskIndexStore::Result::Failed;
    };
    // The lock file lies beside the index, so the folder has to exist before the lock is tried.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("The components folder can't be created."));
    // Held until the function returns, so reading, changing and writing are one step for other
    // users of this lock.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(kIndexLockWaitMs))
        return fail(QStringLiteral("The list of installed components is in use."));
    QVariantList list;
    if (QFileInfo::exists(path)) {
        const std::optional<QVariantList> read = readPropertyListArray(path);
        // A damaged index is never overwritten by a write that would lose it.
        if (!read)
            return fail(QStringLiteral("The list of installed components can't be read."));
        list = *read;
    }
    if (!change(list))
        return FeskIndexStore::Result::Missing;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed open or
    // write leaves the old index as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(propertyListXml(list, feskIndexKeys())) < 0 || !file.commit())
        return fail(QStringLiteral("The list of installed components can't be written."));
    return FeskIndexStore::Result::Written;
}

qsizetype indexOfFesk(const QVariantList &list, const QString &feskID)
{
    // An entry without a feskID would otherwise match an empty id. appendEntry passes an empty id
    // and relies on this to reach the append branch.
    if (feskID.isEmpty())
        return -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).toMap().value(QStringLiteral("feskID")).toString() == feskID)
            return i;
    return -1;
}

} // namespace

FeskIndexStore::FeskIndexStore(QString feskRoot) : m_root(std::move(feskRoot))
{
}

QString FeskIndexStore::indexPath() const
{
    return m_root + QStringLiteral("/installedFesks.plist");
}

QVariantList FeskIndexStore::entries() const
{
    return readPropertyListArray(indexPath()).value_or(QVariantList());
}

bool FeskIndexStore::ensureExists() const
{
    // Tested outside the lock. If another writer creates the file in between, changeIndex reads
    // that list and writes it back unchanged.
    if (QFileInfo::exists(indexPath()))
        return true;
    return changeIndex(indexPath(), nullptr, [](QVariantList &) { return true; }) == Result::Written;
}

FeskIndexStore::Result FeskIndexStore::putEntry(const QString &matchID, const QVariantMap &entry,
                                                bool appendIfMissing, QString *error) const
{
    return changeIndex(indexPath(), error, [&](QVariantList &list) {
        const qsizetype at = indexOfFesk(list, matchID);
        // The stored entry is replaced whole; keys missing from `entry` are not carried over.
        if (at >= 0)
            list[at] = entry;
        else if (appendIfMissing)
            list << entry;
        else
            return false;
        return true;
    });
}

FeskIndexStore::Result FeskIndexStore::removeEntry(const QString &feskID, QString *error) const
{
    return changeIndex(indexPath(), error, [&](QVariantList &list) {
        const qsizetype at = indexOfFesk(list, feskID);
        if (at < 0)
            return false;
        list.removeAt(at);
        return true;
    });
}

} // namespace zunds
