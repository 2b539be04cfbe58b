#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

class Preferences;

// One row of the recent-projects list.
struct RecentProject
{
    QString name; // file name without its extension
    QString path; // full path of the project file
    QString date; // modification date as "dd/MM/yy HH:mm", empty when unreadable
    bool operator==(const RecentProject &other) const { return path == other.path; }
};

// The recent-projects list, most recent first, kept under the user default
// "recentFiles". Linux keeps no recent-documents list of its own for us, so
// this list is the only record: its order is kept exactly across restarts.
class RecentProjects
{
public:
    explicit RecentProjects(Preferences &prefs);

    // Rereads the stored list, leaves out entries whose file is gone (also
    // from the stored list) and refreshes names and dates.
    QList<RecentProject> populate();
    QList<RecentProject> entries() const { return m_entries; }

    // Puts a project opened or saved at the top of the list (moving it there
    // when it is listed already) and stores the list.
    void noteProject(const QString &path);
    // Answers false when the path is not listed.
    bool remove(const QString &path);
    void clear();

    static RecentProject entryForPath(const QString &path);
    // The longest list kept; older entries fall off the end.
    static constexpr int maximumCount = 20;

private:
    QList<RecentProject> readStored() const;
    void store();

    Preferences &m_prefs;
    QList<RecentProject> m_entries;
};

// The start window's recent projects as the bridge's `recents` lists them:
// one {name, path, date} object per row, in the start window's order and form.
QJsonArray recentProjectsJson(Preferences &prefs);

// The "Missing File" alert's text for a recent project whose file is gone.
QString missingRecentFileMessage(const QString &path);

} // namespace zunds
