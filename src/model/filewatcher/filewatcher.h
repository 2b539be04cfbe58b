#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace zunds {

// One observation of a watched file. Linux has no file-system bookmarks, so
// a file is followed by its path together with its device and inode: a file
// renamed within its folder keeps its inode and is found again by it.
struct WatchedFile
{
    QString watchedPath;
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modTimeNs = 0; // modification time, nanoseconds since the epoch
    qint64 size = 0;

    // The file at `path` as it is now (exists false when it cannot be read).
    static WatchedFile observe(const QString &path);
    bool sameFile(const WatchedFile &other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
};

// Notices when a watched file changes, is renamed or disappears: the open
// project file and the assets opened in an outside editor. Polls every half
// second on the thread it was created on. Reports:
// - contents changed (also a file replaced by an editor's atomic save):
//   fileDidChangeAtURL(path, path);
// - renamed within its folder: fileDidChangeAtURL(oldPath, newPath), and the
//   file is watched under its new name;
// - deleted, or moved to another folder: fileDidChangeAtURL(path, ""), and the
//   file is no longer watched.
// Each change is reported once. The program's own saves are not changes: the
// saver calls fileSavedByProgram() right after writing. While a modal dialog
// is open nothing is checked; changes made meanwhile are reported on the
// first tick after it closes.
class FileWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollInterval = 500; // milliseconds

    // Starts polling at once.
    explicit FileWatcher(QObject *parent = nullptr);
    ~FileWatcher() override;

    // Answers whether a modal dialog is open (reports wait while it is).
    void setModalCheck(std::function<bool()> isModalOpen) { m_isModalOpen = std::move(isModalOpen); }

    void startWatching();
    bool isPolling() const { return m_timer.isActive(); }

    // Watches the file at `path`, replacing an entry for the same path. A file
    // that does not exist yet is reported once when it appears.
    void watchFileAtURL(const QString &path);
    void stopWatchingFileAtURL(const QString &path);
    void clearAllWatchedFiles();
    QStringList watchedPaths() const;

    // The program has just written `path` itself (an atomic save gives the
    // file a new inode): take the file as it is now without reporting it.
    void fileSavedByProgram(const QString &path);

    // One polling tick.
    void checkForUpdates();

Q_SIGNALS:
    void fileDidChangeAtURL(const QString &oldPath, const QString &newPath);

private:
    static QString normalisedPath(const QString &path);
    std::optional<QString> findRenamed(const WatchedFile &old) const;

    QList<WatchedFile> m_files;
    QTimer m_timer;
    std::function<bool()> m_isModalOpen;
    bool m_checking = false;
};

} // namespace zunds
