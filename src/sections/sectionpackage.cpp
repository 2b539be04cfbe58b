#include "sections/sectionpackage.h"

#include "model/freenames.h"
#include "sections/sectionfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <sys/stat.h>
#include <zip.h>

namespace zunds {

bool isSafePackageEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        return false;
    QString body = name;
    if (body.endsWith(QLatin1Char('/')))
        body.chop(1);
    for (const QString &part : body.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        for (const QChar c : part)
            if (c.unicode() < 0x20)
                return false;
    }
    return true;
}

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString zipErrorText(zip_t *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

} // namespace

bool zipFolderContents(const QString &folder, const QString &zipPath, QString *error)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&err));
        zip_error_fini(&err);
        return fail(error, QStringLiteral("The package %1 can't be created: %2").arg(zipPath, why));
    }
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList files;
    QStringList dirs;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        (info.isDir() ? dirs : files) << root.relativeFilePath(info.filePath());
    }
    dirs.sort();
    files.sort();
    for (const QString &dir : std::as_const(dirs))
        if (zip_dir_add(archive, dir.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) {
            const QString why = zipErrorText(archive);
            zip_discard(archive);
            return fail(error, why);
        }
    for (const QString &file : std::as_const(files)) {
        zip_source_t *source =
            zip_source_file(archive, QFile::encodeName(root.filePath(file)).constData(), 0, 0);
        if (!source || zip_file_add(archive, file.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            const QString why = zipErrorText(archive);
            zip_discard(archive);
            return fail(error, QStringLiteral("%1 can't be packed: %2").arg(file, why));
        }
    }
    if (zip_close(archive) < 0) {
        const QString why = zipErrorText(archive);
        zip_discard(archive);
        return fail(error, QStringLiteral("The package %1 can't be written: %2").arg(zipPath, why));
    }
    return true;
}

QString compileExtension(const QString &extension, const QString &folder, const QString &targetPath,
                         QString *error)
{
    if (!QFileInfo(folder).isDir()) {
        fail(error, QStringLiteral("The section folder %1 is missing.").arg(folder));
        return {};
    }
    const QFileInfo target(targetPath);
    const QString parent = target.absolutePath();
    if (!QFileInfo(parent).isDir()) {
        fail(error, QStringLiteral("The folder %1 does not exist.").arg(parent));
        return {};
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        fail(error, QStringLiteral("No temporary folder could be made: %1").arg(work.errorString()));
        return {};
    }
    const QString zipPath = work.filePath(QStringLiteral("package.zip"));
    if (!zipFolderContents(folder, zipPath, error))
        return {};
    const QString wanted = parent + QLatin1Char('/') + target.fileName() + QLatin1Char('.') + extension;
    const QString destination = getNextAvailableFileName(wanted);
    if (QFileInfo::exists(destination)) {
        fail(error, QStringLiteral("There is no free name for %1.").arg(wanted));
        return {};
    }
    if (!QFile::copy(zipPath, destination)) {
        QFile::remove(destination);
        fail(error, QStringLiteral("The package can't be written to %1.").arg(destination));
        return {};
    }
    return destination;
}

const QStringList &sectionAssetSuffixes()
{
    static const QStringList suffixes = {QStringLiteral(".png"), QStringLiteral(".jpg"),
                                         QStringLiteral(".jpeg"), QStringLiteral(".webp"),
                                         QStringLiteral(".svg"), QStringLiteral(".gif"),
                                         QStringLiteral(".mp4"), QStringLiteral(".mp3"),
                                         QStringLiteral(".zip")};
    return suffixes;
}

namespace {

struct Entry
{
    zip_uint64_t index;
    QString name;
    zip_uint64_t size;
    bool isDir;
};

bool hasListedSuffix(const QString &name)
{
    for (const QString &suffix : sectionAssetSuffixes())
        if (name.endsWith(suffix))
            return true;
    return false;
}


bool extractEntry(zip_t *archive, const Entry &entry, const QString &destination, QString *error)
{
    if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
        return fail(error, QStringLiteral("%1 can't be created.").arg(destination));
    zip_file_t *in = zip_fopen_index(archive, entry.index, 0);
    if (!in)
        return fail(error, QStringLiteral("%1 can't be read: %2").arg(entry.name, zipErrorText(archive)));
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        zip_fclose(in);
        return fail(error, QStringLiteral("%1 can't be written.").arg(destination));
    }
    char buffer[65536];
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in, buffer, sizeof buffer);
        if (n < 0) {
            zip_fclose(in);
            return fail(error, QStringLiteral("%1 is damaged.").arg(entry.name));
        }
        if (n == 0)
            break;
        total += zip_uint64_t(n);
        // The stored size is checked before; this guards against a lying header.
        if (total > entry.size || out.write(buffer, n) != n) {
            zip_fclose(in);
            return fail(error, QStringLiteral("%1 is larger than it says.").arg(entry.name));
        }
    }
    zip_fclose(in);
    return true;
}

} // namespace

namespace {

// Opens an outside package and checks every entry before anything is
// written: names, links and special files, counts and sizes. The archive
// stays open for the caller (nullptr, with the reason, when refused).
zip_t *openCheckedPackage(const QString &packagePath, const PackageLimits &limits, QList<Entry> *entries,
                          QString *error)
{
    const QFileInfo info(packagePath);
    if (!info.isFile()) {
        fail(error, QStringLiteral("%1 can't be read.").arg(packagePath));
        return nullptr;
    }
    if (info.size() > limits.maxArchiveSize) {
        fail(error, QStringLiteral("%1 is too large to be a package.").arg(info.fileName()));
        return nullptr;
    }
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(packagePath).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        fail(error, QStringLiteral("%1 is not a readable package.").arg(info.fileName()));
        return nullptr;
    }
    auto closeAndFail = [&](const QString &why) -> zip_t * {
        zip_discard(archive);
        fail(error, why);
        return nullptr;
    };
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > limits.maxEntries)
        return closeAndFail(QStringLiteral("%1 holds too many entries.").arg(info.fileName()));
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) < 0 || !(st.valid & ZIP_STAT_NAME))
            return closeAndFail(QStringLiteral("%1 is damaged.").arg(info.fileName()));
        const QString name = QString::fromUtf8(st.name);
        if (!isSafePackageEntryName(name))
            return closeAndFail(QStringLiteral("%1 holds an entry that would land outside its folder (%2).")
                                    .arg(info.fileName(), name));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX) {
            const mode_t mode = mode_t(attributes >> 16);
            if (S_ISLNK(mode) || (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode)))
                return closeAndFail(
                    QStringLiteral("%1 holds a link or special file (%2).").arg(info.fileName(), name));
        }
        const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        if (qint64(size) > limits.maxEntrySize)
            return closeAndFail(QStringLiteral("%1 holds a file that is too large (%2).").arg(info.fileName(), name));
        total += size;
        if (qint64(total) > limits.maxTotalSize)
            return closeAndFail(QStringLiteral("%1 unpacks to more than is allowed.").arg(info.fileName()));
        entries->append({zip_uint64_t(i), name, size, name.endsWith(QLatin1Char('/'))});
    }
    return archive;
}

} // namespace

QString unpackSectionPackage(const QString &packagePath, const QString &targetFolder, QString *error,
                             const PackageLimits &limits)
{
    const QFileInfo info(packagePath);
    QList<Entry> entries;
    zip_t *archive = openCheckedPackage(packagePath, limits, &entries, error);
    if (!archive)
        return {};
    auto closeAndFail = [&](const QString &why) {
        zip_discard(archive);
        fail(error, why);
        return QString();
    };
    // The section may sit at the top of the archive or inside one top folder.
    QString prefix;
    bool found = false;
    for (const Entry &e : std::as_const(entries))
        if (e.name == QLatin1String("data.znd"))
            found = true;
    if (!found) {
        for (const Entry &e : std::as_const(entries)) {
            const QStringList parts = e.name.split(QLatin1Char('/'));
            if (parts.size() == 2 && parts.at(1) == QLatin1String("data.znd")) {
                if (found)
                    return closeAndFail(QStringLiteral("%1 holds more than one section.").arg(info.fileName()));
                prefix = parts.at(0) + QLatin1Char('/');
                found = true;
            }
        }
    }
    if (!found)
        return closeAndFail(QStringLiteral("%1 holds no section (data.znd).").arg(info.fileName()));
    const QString sectionFolder = QDir(targetFolder).filePath(QStringLiteral("section"));
    if (!QDir().mkpath(sectionFolder))
        return closeAndFail(QStringLiteral("%1 can't be created.").arg(sectionFolder));
    for (const Entry &e : std::as_const(entries)) {
        if (e.isDir || !e.name.startsWith(prefix))
            continue;
        const QString relative = e.name.mid(prefix.size());
        const bool dataFile = relative == QLatin1String("data.znd");
        const bool asset = relative.startsWith(QLatin1String("assets/")) && relative.count(QLatin1Char('/')) == 1
                           && hasListedSuffix(relative);
        if (!dataFile && !asset)
            continue;
        QString why;
        if (!extractEntry(archive, e, sectionFolder + QLatin1Char('/') + relative, &why))
            return closeAndFail(why);
    }
    zip_discard(archive);
    QString why;
    if (!readSectionFile(sectionFolder + QStringLiteral("/data.znd"), &why)) {
        fail(error, QStringLiteral("The section in %1 can't be read: %2").arg(info.fileName(), why));
        return {};
    }
    return sectionFolder;
}

// Outside packages of other kinds (page and site templates)
std::optional<QList<PackageEntryInfo>> listPackageEntries(const QString &packagePath, QString *error,
                                                          const PackageLimits &limits)
{
    QList<Entry> entries;
    zip_t *archive = openCheckedPackage(packagePath, limits, &entries, error);
    if (!archive)
        return std::nullopt;
    zip_discard(archive);
    QList<PackageEntryInfo> out;
    for (const Entry &e : std::as_const(entries))
        out.append({e.name, qint64(e.size), e.isDir});
    return out;
}

bool unpackPackageEntries(const QString &packagePath, const QString &targetFolder,
                          const std::function<bool(const QString &name)> &keep, QString *error,
                          const PackageLimits &limits)
{
    QList<Entry> entries;
    zip_t *archive = openCheckedPackage(packagePath, limits, &entries, error);
    if (!archive)
        return false;
    for (const Entry &e : std::as_const(entries)) {
        if (keep && !keep(e.name))
            continue;
        if (e.isDir) {
            if (!QDir().mkpath(targetFolder + QLatin1Char('/') + e.name)) {
                zip_discard(archive);
                return fail(error, QStringLiteral("%1 can't be created.").arg(e.name));
            }
            continue;
        }
        QString why;
        if (!extractEntry(archive, e, targetFolder + QLatin1Char('/') + e.name, &why)) {
            zip_discard(archive);
            return fail(error, why);
        }
    }
    zip_discard(archive);
    return true;
}

std::optional<QByteArray> readPackageFile(const QString &packagePath, const QString &name, qint64 maxBytes,
                                          QString *error, const PackageLimits &limits)
{
    QList<Entry> entries;
    zip_t *archive = openCheckedPackage(packagePath, limits, &entries, error);
    if (!archive)
        return std::nullopt;
    const QString file = QFileInfo(packagePath).fileName();
    auto closeAndFail = [&](const QString &why) -> std::optional<QByteArray> {
        zip_discard(archive);
        fail(error, why);
        return std::nullopt;
    };
    const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                    [&](const Entry &e) { return !e.isDir && e.name == name; });
    if (found == entries.cend())
        return closeAndFail(QStringLiteral("%1 holds no %2.").arg(file, name));
    if (qint64(found->size) > maxBytes)
        return closeAndFail(QStringLiteral("%2 in %1 is larger than %3 bytes.").arg(file, name).arg(maxBytes));
    zip_file_t *in = zip_fopen_index(archive, found->index, 0);
    if (!in)
        return closeAndFail(QStringLiteral("%1 can't be read: %2").arg(name, zipErrorText(archive)));
    QByteArray bytes(qsizetype(found->size), Qt::Uninitialized);
    qsizetype filled = 0;
    // One byte more than the header promises: a lying header shows as damage.
    char extra = 0;
    for (;;) {
        char *at = filled < bytes.size() ? bytes.data() + filled : &extra;
        const zip_uint64_t room = filled < bytes.size() ? zip_uint64_t(bytes.size() - filled) : 1;
        const zip_int64_t n = zip_fread(in, at, room);
        if (n < 0 || (n > 0 && filled >= bytes.size())) {
            zip_fclose(in);
            return closeAndFail(QStringLiteral("%1 in %2 is damaged.").arg(name, file));
        }
        if (n == 0)
            break;
        filled += qsizetype(n);
    }
    zip_fclose(in);
    zip_discard(archive);
    if (filled != bytes.size()) {
        fail(error, QStringLiteral("%1 in %2 is damaged.").arg(name, file));
        return std::nullopt;
    }
    return bytes;
}

// Component packages.
bool unpackPackageFiles(const QString &packagePath, const QString &targetFolder, QString *error,
                        const PackageLimits &limits)
{
    return unpackPackageEntries(packagePath, targetFolder, {}, error, limits);
}

} // namespace zunds
