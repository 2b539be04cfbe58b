/*
 * Runs a file watcher against real files in a temporary folder: a test touches a file, calls
 * checkForUpdates() and reads the reports collected from the signal. A report pairs the watched
 * path with its new location: the same path twice means changed content, and an empty second path
 * means the file is gone. All cases but the last trigger the checks by hand, so they do not depend
 * on timing. The last one runs the event loop and waits for the watcher's own polling.
 */
#include "model/filewatcher/filewatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace zunds {
namespace {

using Report = std::pair<QString, QString>;

// WriteOnly replaces the content and Append adds to it. The file closes when the function ends, so
// the bytes are written out before the next check. A failed ASSERT_TRUE leaves only this helper,
// and the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    ASSERT_TRUE(file.open(mode));
    file.write(bytes);
}

// Writes the way editors and our own save do: a new file renamed over the old.
void replaceAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The target changes only at this point; without commit() the temporary file is dropped and
    // the old content stays.
    ASSERT_TRUE(file.commit());
}

struct WatcherCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // characters GoogleTest accepts there.
    const char *name;
    // Acts on the watched file `path` (in `dir`); returns the path the report
    // should carry as the new location ("" for gone, `path` for a change, or
    // nullopt for no report at all).
    std::function<std::optional<QString>(const QString &path, const QString &dir, FileWatcher &)> act;
};

class WatcherTable : public ::testing::TestWithParam<WatcherCase>
{
};

TEST_P(WatcherTable, ReportsEachChangeExactlyOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.zund"));
    writeFile(path, "first");
    FileWatcher watcher;
    QList<Report> reports;
    // A lambda connected without a context object runs directly in the emitting thread, so the
    // list is already filled when checkForUpdates() returns.
    QObject::connect(&watcher, &FileWatcher::fileDidChangeAtURL, [&](const QString &a, const QString &b) {
        reports.append({a, b});
    });
    watcher.watchFileAtURL(path);
    // A check before anything is touched shows that starting to watch an existing file is not
    // itself reported as a change.
    watcher.checkForUpdates();
    ASSERT_TRUE(reports.isEmpty());

    const std::optional<QString> expected = GetParam().act(path, dir.path(), watcher);
    watcher.checkForUpdates();
    watcher.checkForUpdates(); // a second tick reports nothing new

    // This asks only whether a value is present. An empty string is a value and means a report
    // that the file is gone, while nullopt means no report at all.
    if (!expected) {
        // The message after the check is built only on failure, and then the list has an entry, so
        // first() is not called on an empty list.
        EXPECT_TRUE(reports.isEmpty()) << reports.first().second.toStdString();
        EXPECT_EQ(watcher.watchedPaths(), QStringList{path});
        return;
    }
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first(), Report(path, *expected));
    // The watch follows the file: a change keeps the old path, a rename puts the new path in its
    // place, and a file that is gone leaves nothing watched.
    const QStringList stillWatched = expected->isEmpty() ? QStringList() : QStringList{*expected};
    EXPECT_EQ(watcher.watchedPaths(), stillWatched);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatcherTable,
    ::testing::Values(
        WatcherCase{"Modify",
                    [](const QString &path, const QString &, FileWatcher &) -> std::optional<QString> {
                        // Adds 5 bytes to the 5 of "first", so the size alone, 10 against 5, gives
                        // this change away.
                        writeFile(path, " more", QIODevice::Append);
                        return path;
                    }},
        WatcherCase{"EditorAtomicSave",
                    [](const QString &path, const QString &, FileWatcher &) -> std::optional<QString> {
                        replaceAtomically(path, "first"); // same size: only the inode tells
                        return path;
                    }},
        WatcherCase{"RenameInSameFolder",
                    [](const QString &path, const QString &dir, FileWatcher &) -> std::optional<QString> {
                        // The new name lies in the same folder, so the watcher is expected to find
                        // it and report the pair of old and new path.
                        const QString renamed = dir + "/renamed site.zund";
                        EXPECT_TRUE(QFile::rename(path, renamed));
                        return renamed;
                    }},
        WatcherCase{"Delete",
                    [](const QString &path, const QString &, FileWatcher &) -> std::optional<QString> {
                        EXPECT_TRUE(QFile::remove(path));
                        return QString();
                    }},
        WatcherCase{"MoveToAnotherFolder",
                    [](const QString &path, const QString &dir, FileWatcher &) -> std::optional<QString> {
                        // The file still exists after this move, but leaving its folder counts as
                        // gone: the report has an empty second path, as for a deletion.
                        EXPECT_TRUE(QDir(dir).mkdir("elsewhere"));
                        EXPECT_TRUE(QFile::rename(path, dir + "/elsewhere/site.zund"));
                        return QString();
                    }},
        WatcherCase{"OwnSave",
                    [](const QString &path, const QString &, FileWatcher &watcher) -> std::optional<QString> {
                        replaceAtomically(path, "saved by us, longer");
                        // The call comes after the save and before the next check. The file has a
                        // new size by then, yet no report may follow and the path stays watched.
                        watcher.fileSavedByProgram(path);
                        return std::nullopt;
                    }}),
    [](const ::testing::TestParamInfo<WatcherCase> &info) { return std::string(info.param.name); });

TEST(FileWatcherTest, ReportsWaitWhileAModalDialogIsOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    writeFile(path, "pixels");
    FileWatcher watcher;
    bool modal = true;
    // The lambda reads the local flag by reference, so the test can open and close the pretended
    // dialog without setting a new check.
    watcher.setModalCheck([&] { return modal; });
    QList<Report> reports;
    QObject::connect(&watcher, &FileWatcher::fileDidChangeAtURL, [&](const QString &a, const QString &b) {
        reports.append({a, b});
    });
    watcher.watchFileAtURL(path);
    watcher.watchFileAtURL(path); // watching twice keeps one entry
    EXPECT_EQ(watcher.watchedPaths().size(), 1);

    // The change falls in the time when the dialog is open. The first check must hold it back
    // without forgetting it, the first check after closing reports it, and the one after that adds
    // nothing, so one report remains in all.
    writeFile(path, "more pixels");
    watcher.checkForUpdates();
    EXPECT_TRUE(reports.isEmpty());
    modal = false;
    watcher.checkForUpdates();
    watcher.checkForUpdates();
    EXPECT_EQ(reports, (QList<Report>{{path, path}}));
}

TEST(FileWatcherTest, MissingFilesAppearingAndClearing)
{
    QTemporaryDir dir;
    const QString later = dir.filePath(QStringLiteral("later.png"));
    const QString kept = dir.filePath(QStringLiteral("kept.png"));
    writeFile(kept, "a");
    FileWatcher watcher;
    QList<Report> reports;
    QObject::connect(&watcher, &FileWatcher::fileDidChangeAtURL, [&](const QString &a, const QString &b) {
        reports.append({a, b});
    });
    // This file does not exist yet. Watching it is allowed, and the path waits until the file
    // appears.
    watcher.watchFileAtURL(later);
    watcher.watchFileAtURL(kept);
    watcher.checkForUpdates();
    EXPECT_TRUE(reports.isEmpty()); // a file never seen is not reported as deleted

    writeFile(later, "b");
    watcher.checkForUpdates();
    watcher.checkForUpdates();
    // A file that turns up is reported like a change, with its own path in both places, and only
    // once over two checks.
    EXPECT_EQ(reports, (QList<Report>{{later, later}}));

    watcher.stopWatchingFileAtURL(later);
    EXPECT_EQ(watcher.watchedPaths(), QStringList{kept});
    watcher.clearAllWatchedFiles();
    writeFile(kept, "changed");
    watcher.checkForUpdates();
    // The single report is still the one for later.png; the write to kept.png came after the list
    // was cleared and adds none.
    EXPECT_EQ(reports.size(), 1);
}

TEST(FileWatcherTest, PollsOnTheEventLoop)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.zund"));
    writeFile(path, "first");
    FileWatcher watcher;
    EXPECT_TRUE(watcher.isPolling());
    QList<Report> reports;
    QObject::connect(&watcher, &FileWatcher::fileDidChangeAtURL, [&](const QString &a, const QString &b) {
        reports.append({a, b});
    });
    watcher.watchFileAtURL(path);
    QFile::remove(path);

    QElapsedTimer timer;
    timer.start();
    // The limit of 10,000 ms ends the loop when no report arrives, so a watcher that does not poll
    // fails at the check below instead of hanging the test.
    while (reports.isEmpty() && timer.elapsed() < 10'000) {
        // Timers fire only while events are processed. The call returns as soon as nothing is
        // pending, and the short sleep keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    EXPECT_EQ(reports, (QList<Report>{{path, QString()}}));
}

} // namespace
} // namespace zunds
