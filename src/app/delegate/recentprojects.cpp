/*
 * Keeps the recently used project files in a preferences array, with m_entries as the copy in
 * memory. populate() reads the array, drops paths that are no longer files, rebuilds each row from
 * the file system and writes the result back, so reading the list also changes what is stored.
 * noteProject() runs populate() first, while remove() and clear() change the entries in memory and
 * then store them. Entries are equal when their paths match, and the duplicate handling rests on
 * that.
 */
#include "app/delegate/recentprojects.h"

#include "platform/preferences.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

namespace zunds {

namespace {
const QString kRecentFiles = QStringLiteral("recentFiles");
}

RecentProjects::RecentProjects(Preferences &prefs) : m_prefs(prefs)
{
}

RecentProject RecentProjects::entryForPath(const QString &path)
{
    const QFileInfo info(path);
    RecentProject entry;
    // Only the last suffix is cut off, so "shop.v2.zunds" is listed as "shop.v2".
    entry.name = info.completeBaseName();
    entry.path = info.absoluteFilePath();
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    entry.date = modified.isValid() ? modified.toString(QStringLiteral("dd/MM/yy HH:mm")) : QString();
    return entry;
}

QList<RecentProject> RecentProjects::readStored() const
{
    QList<RecentProject> list;
    for (const QVariant &item : m_prefs.arrayValue(kRecentFiles)) {
        // Entries are dictionaries; a bare path (hand-edited file) is accepted too.
        const QVariantMap map = item.toMap();
        const QString path = map.isEmpty() ? item.toString() : map.value(QStringLiteral("path")).toString();
        if (path.isEmpty())
            continue;
        RecentProject entry;
        // Name and date stay empty here because populate() works them out from the file again.
        entry.path = path;
        if (!list.contains(entry))
            list << entry;
    }
    return list;
}

QJsonArray recentProjectsJson(Preferences &prefs)
{
    QJsonArray rows;
    for (const RecentProject &entry : RecentProjects(prefs).populate())
        rows.append(QJsonObject{{QStringLiteral("name"), entry.name},
                                {QStringLiteral("path"), entry.path},
                                {QStringLiteral("date"), entry.date}});
    return rows;
}

QList<RecentProject> RecentProjects::populate()
{
    const QList<RecentProject> stored = readStored();
    m_entries.clear();
    for (const RecentProject &entry : stored) {
        // Entries past maximumCount are skipped, and the store() below then drops them from the
        // preferences too.
        if (QFileInfo(entry.path).isFile() && m_entries.size() < maximumCount)
            m_entries << entryForPath(entry.path);
    }
    store();
    return m_entries;
}

void RecentProjects::noteProject(const QString &path)
{
    if (path.isEmpty())
        return;
    // store() writes the whole of m_entries, so without this reload a list not yet read would be
    // replaced by the new entry alone.
    populate();
    const RecentProject entry = entryForPath(path);
    m_entries.removeAll(entry);
    m_entries.prepend(entry);
    while (m_entries.size() > maximumCount)
        m_entries.removeLast();
    store();
}

bool RecentProjects::remove(const QString &path)
{
    RecentProject probe;
    // Made absolute as in entryForPath(), since the comparison is on the path text.
    probe.path = QFileInfo(path).absoluteFilePath();
    if (m_entries.removeAll(probe) == 0)
        return false;
    store();
    return true;
}

void RecentProjects::clear()
{
    m_entries.clear();
    store();
}

void RecentProjects::store()
{
    QVariantList list;
    for (const RecentProject &entry : m_entries)
        list << QVariantMap{{QStringLiteral("name"), entry.name},
                            {QStringLiteral("path"), entry.path},
                            {QStringLiteral("date"), entry.date}};
    m_prefs.setArray(kRecentFiles, list);
    m_prefs.sync();
}

QString missingRecentFileMessage(const QString &path)
{
    return QObject::tr("This file (%1) can no longer be found. It may have been renamed or deleted.")
        .arg(QFileInfo(path).fileName());
}

} // namespace zunds
