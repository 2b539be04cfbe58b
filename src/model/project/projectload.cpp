/*
 * Loads a project file into a ProjectState, from a read made on the spot or from one started
 * earlier on a pool thread. readProjectFileAhead queues readAndDecode under the file's absolute
 * path; loadProjectFile takes that future, waits if it is still running, and reads the file itself
 * when there is none or the file has changed. Both roads then meet, and the detected form picks
 * the JSON conversion or applyProjectArchive. The mutex-guarded table of futures is shared between
 * calls; the worker never touches a ProjectState.
 */
#include "model/project/projectload.h"

#include "model/project/projectreader.h"
#include "model/archive/keyedarchive.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QtConcurrent>

namespace zunds {

namespace {

// A file as read ahead: its bytes' form and what decoding them gave.
struct ReadAhead
{
    QDateTime modified;
    qint64 size = -1;
    ProjectFileForm form = ProjectFileForm::KeyedArchive;
    QByteArray bytes; // the older JSON form only, which is read from its text
    std::optional<archive::Value> root;
    QString error;
};

struct ReadAheads
{
    QMutex mutex;
    QHash<QString, QFuture<ReadAhead>> reads;
};

ReadAheads &readAheads()
{
    static ReadAheads held;
    return held;
}

QString readAheadKey(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

ReadAhead readAndDecode(const QString &path)
{
    ReadAhead read;
    // Size and time are noted before the read, so a write that lands during or after it shows as a
    // difference when takeReadAhead compares them with the file.
    const QFileInfo before(path);
    read.modified = before.lastModified();
    read.size = before.size();
    const std::optional<QByteArray> bytes = readWholeFile(path, &read.error);
    if (!bytes)
        return read;
    // A file that changed while it was read is read again by its open.
    if (bytes->size() != read.size) {
        // A size of -1 marks the result as unusable: with 5000 bytes noted and 5200 read,
        // takeReadAhead sees a negative size and returns nothing.
        read.size = -1;
        return read;
    }
    read.form = detectProjectFileForm(*bytes);
    if (read.form == ProjectFileForm::OlderJson)
        read.bytes = *bytes;
    else
        read.root = archive::decodeKeyedArchive(*bytes, archive::ClassPolicy::project(), &read.error);
    return read;
}

// What was read ahead of `path`, when the file is still as it was read.
std::optional<ReadAhead> takeReadAhead(const QString &path)
{
    // Declared outside the locked block because takeResult below waits for the worker, and the
    // mutex must not be held that long.
    QFuture<ReadAhead> future;
    {
        ReadAheads &ahead = readAheads();
        QMutexLocker lock(&ahead.mutex);
        if (ahead.reads.isEmpty())
            return std::nullopt;
        // For a path that was never read ahead, take() gives a default-constructed future, which
        // the isValid test turns away.
        future = ahead.reads.take(readAheadKey(path));
    }
    if (!future.isValid())
        return std::nullopt;
    ReadAhead read = future.takeResult();
    const QFileInfo now(path);
    if (read.size < 0 || now.size() != read.size || now.lastModified() != read.modified)
        return std::nullopt;
    return read;
}

} // namespace

void readProjectFileAhead(const QString &path)
{
    ReadAheads &ahead = readAheads();
    QMutexLocker lock(&ahead.mutex);
    const QString key = readAheadKey(path);
    if (!ahead.reads.contains(key))
        ahead.reads.insert(key, QtConcurrent::run(readAndDecode, key));
}

void forgetProjectFileReadAhead(const QString &path)
{
    QFuture<ReadAhead> dropped;
    ReadAheads &ahead = readAheads();
    QMutexLocker lock(&ahead.mutex);
    // The read still running ends on its own; its result goes with the
    // last copy of the future, outside the lock.
    dropped = ahead.reads.take(readAheadKey(path));
}

std::optional<ProjectFileLoad> loadProjectFile(const QString &path, ProjectState &state,
                                               const ProjectReadOptions &options, QString *error)
{
    std::optional<ReadAhead> ahead = takeReadAhead(path);
    std::optional<QByteArray> read;
    if (!ahead) {
        read = readWholeFile(path, error);
        if (!read)
            return std::nullopt;
    } else if (!ahead->error.isEmpty() && !ahead->root && ahead->bytes.isEmpty()) {
        // The worker's failure is final here: its message is passed on and the file is not tried
        // again.
        if (error)
            *error = ahead->error;
        return std::nullopt;
    }
    ProjectFileLoad load;
    load.form = ahead ? ahead->form : detectProjectFileForm(*read);
    if (load.form == ProjectFileForm::OlderJson) {
        const QByteArray &bytes = ahead ? ahead->bytes : *read;
        // The decoded text can be dereferenced unchecked: detectProjectFileForm answers OlderJson
        // only after the same strict decoding succeeded on these bytes.
        load.json = migration::applyJsonProject(*decodeUtf8Strictly(bytes), state, error,
                                                options.hooks.convertOldSwatchData
                                                    ? options.hooks.convertOldSwatchData
                                                    : migration::OldSwatchConverter(migration::defaultOldSwatchConversion));
        if (!load.json)
            return std::nullopt;
        // Set after the conversion, so the fresh identifier stands whatever the conversion left in
        // the state.
        state.projectID = options.freshProjectID;
        return load;
    }
    std::optional<archive::Value> root;
    if (ahead) {
        root = std::move(ahead->root);
        if (!root && error)
            *error = ahead->error;
    } else {
        root = archive::decodeKeyedArchive(*read, archive::ClassPolicy::project(), error);
    }
    read.reset();
    if (!root)
        return std::nullopt;
    if (!applyProjectArchive(*root, state, options, &load.report, error))
        return std::nullopt;
    return load;
}

} // namespace zunds
