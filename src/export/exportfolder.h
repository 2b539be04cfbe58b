#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace zunds {

// The file that marks a folder as written by an export; "replace all" only
// ever deletes a folder that carries it.
inline constexpr char kExportMarkerName[] = ".zunds-export";

// Why a folder may not take an export, or nullopt when it may. The folder
// may not be or contain the project's folder, the home folder or the
// program's support folder (compared as canonical paths), nor be the root.
std::optional<QString> exportFolderProblem(const QString &folder, const QString &projectFilePath,
                                           const QString &homeFolder, const QString &supportFolder);

// Whether an earlier export wrote this folder.
bool isExportFolder(const QString &folder);

// An export's private folder beside its target. The site is written there
// and swapped into place only when complete, so a failed or killed run
// leaves the previous export as it was.
class ExportStaging
{
public:
    explicit ExportStaging(const QString &target);
    ~ExportStaging(); // removes what was not swapped in
    ExportStaging(const ExportStaging &) = delete;
    ExportStaging &operator=(const ExportStaging &) = delete;

    // Creates the staging folder (mode 0700 until the swap); false with
    // `error` set when it cannot.
    bool create(QString *error);
    QString path() const { return m_path; }

    // Copies the old export's files the new one did not write into staging
    // ("replace updated files only"), but none of `renewed`: what each run
    // makes anew, folders ("js/") with all they hold and files ("style.css").
    // Links are copied as links.
    void carryOver(const QSet<QString> &written, const QStringList &renewed = {});

    // Flushes the written files to disk and puts the staging folder where the
    // target was, in one atomic exchange when the target exists; the old
    // folder is removed afterwards. False with `error` when it failed; the
    // target is then as it was.
    bool swapIn(QString *error);

    // Leftover staging folders of runs that were killed, beside `target`.
    static void removeStale(const QString &target);
    // Waits until the previous exports replaced by this process are removed
    // (they are removed in the background once the new one is in place).
    static void waitForRemovals();

private:
    QString m_target, m_path;
    bool m_swapped = false;
};

// Removes a folder and everything in it without following links out of it.
bool removeTree(const QString &path);

// Starts writing a finished file's data to disk without waiting for it, so
// the flush before a swap has little left to wait for.
void startWriteback(int fd);
void startWriteback(const QString &path);

// A new private folder for a run whose site nobody chose a place for
// (publishing, previews): a fresh temporary folder inside a per-user folder
// of mode 0700 under `base` (the system's temporary folder when empty).
// nullptr, with the reason, when the per-user folder is not ours alone.
std::unique_ptr<QTemporaryDir> makePrivateRunFolder(const QString &prefix, QString *error, const QString &base = {});

} // namespace zunds
