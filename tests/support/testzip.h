#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include <sys/stat.h>
#include <zip.h>

namespace zunds {

// One entry of a zip written by a test: the name goes in exactly as given
// (so a test can write "../x" or "/abs"), `link` marks it a Unix symbolic link,
// `unixMode` (when not 0) is stored as the entry's Unix mode as it stands.
struct TestZipEntry
{
    QString name;
    QByteArray bytes;
    bool link = false;
    quint32 unixMode = 0;
};

// Writes a zip holding exactly these entries, replacing any file at `path`.
// Answers the path, or "" when the zip could not be written.
inline QString writeTestZip(const QString &path, const QList<TestZipEntry> &entries)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return {};
    for (const TestZipEntry &e : entries) {
        // libzip reads the buffers when it closes; `entries` outlives that.
        zip_source_t *source = zip_source_buffer(z, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
        const zip_int64_t index = zip_file_add(z, e.name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(z);
            return {};
        }
        if (e.link)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
        else if (e.unixMode != 0)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
    }
    return zip_close(z) == 0 ? path : QString();
}

} // namespace zunds
