#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace zunds {

// Merges an earlier version's support folder into the current one without
// losing anything of either. The old folder is only read. An old entry is
// copied only where the current folder has nothing at that path; a file the
// current folder has is replaced only while it is still exactly what start-up
// installed there. Symbolic links and special files are not followed or
// copied. Everything is first copied into a staging folder inside the current
// folder and then renamed into place; a failure removes only what the run
// added, so the current folder ends as it was.

// One old entry (a file, or a folder with everything in it) to add.
struct MergeEntry
{
    QString relative; // below both roots
    bool isFolder = false;
    qint64 bytes = 0;
    int files = 0;
};

struct MergePlan
{
    QString oldRoot;
    QString currentRoot;
    QList<MergeEntry> additions;
    // Files of the current folder to replace with the old version: relative
    // path to the bytes start-up installed there (checked again at commit).
    QList<std::pair<QString, QByteArray>> replacements;
    QStringList skippedLinks; // old symbolic links and special files
    qint64 totalBytes = 0;
    int totalFiles = 0;
};

// What to take from the old folder: whole items (folders or files) by name,
// and for some items only chosen files inside them ("data": three files).
struct MergeItems
{
    QStringList items;
    QHash<QString, QStringList> onlyFiles;
    // Relative path to the bytes start-up installs there.
    QHash<QString, QByteArray> pristine;
};

MergePlan planSupportMerge(const QString &oldRoot, const QString &currentRoot, const MergeItems &items);

// Progress while copying: bytes copied so far of plan.totalBytes.
using MergeProgress = std::function<void(qint64 done, qint64 total)>;

// The old entries copied into a staging folder inside the current one,
// nothing placed yet. Destroying it removes the staging folder.
class StagedMerge
{
public:
    ~StagedMerge();
    const MergePlan &plan() const { return m_plan; }

private:
    friend std::unique_ptr<StagedMerge> stageSupportMerge(const MergePlan &, const MergeProgress &, QString *);
    friend bool commitStagedMerge(StagedMerge &, QStringList *, QStringList *, QString *);
    MergePlan m_plan;
    std::unique_ptr<QTemporaryDir> m_staging;
};

// Copies every addition and replacement into the staging folder. Null, with
// the current folder unchanged, when a copy fails.
std::unique_ptr<StagedMerge> stageSupportMerge(const MergePlan &plan, const MergeProgress &progress,
                                               QString *error);

// Renames the staged entries into place (never over something that appeared
// meanwhile) and swaps in the replacements that are still pristine. On a
// failure everything this commit placed is taken out again. `added` and
// `replaced` list what is now in place (relative paths).
bool commitStagedMerge(StagedMerge &staged, QStringList *added, QStringList *replaced, QString *error);

} // namespace zunds
