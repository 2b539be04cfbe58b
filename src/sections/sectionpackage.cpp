/*
 * Packs a folder into a new zip archive and takes outside archives apart again, both through
 * libzip. The functions that list, read or unpack an outside package begin with
 * CheckedPackage::open, which walks the whole entry table first, so a refused package leaves
 * nothing on disk. They then work from the entry list it built, whose index values address entries
 * of the archive handle that the package object owns. Failures come back as false, null, nullopt
 * or an empty string, with the reason put into the caller's error string.
 */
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

// Works on the text of the name alone, without looking at the disk. "assets/a.png" passes;
// "assets//a.png" fails for its empty part and "a/../b" for its "..", even though the latter would
// resolve to a place inside the folder.
bool isSafePackageEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        return false;
    QString body = name;
    // One trailing slash is dropped, so the folder "assets/" splits into the single part "assets".
    // With "assets//" a slash remains, the split yields an empty part and the name is refused.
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

// Returning false lets a caller report and leave in one statement. Callers with another result
// type ignore the value and return their own empty result. `error` may be null; the reason is then
// dropped.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The text belongs to the archive and is copied into a QString here, so call this before
// zip_discard frees the handle.
QString zipErrorText(zip_t *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

} // namespace

// Lists the tree first, then registers folders and files under their relative paths, and lets
// zip_close do the writing. Until that call the archive exists in memory, so the earlier failures
// just discard it.
bool zipFolderContents(const QString &folder, const QString &zipPath, QString *error)
{
    int code = 0;
    // ZIP_EXCL turns an existing file at `zipPath` into an error; without it the new entries would
    // be added to the old archive.
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive) {
        // There is no archive to ask for an error text yet, so the text is made from the plain
        // code that zip_open handed back.
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&err));
        zip_error_fini(&err);
        return fail(error, QStringLiteral("The package %1 can't be created: %2").arg(zipPath, why));
    }
    const QDir root(folder);
    // Hidden has to be named, or files and folders starting with a dot would be left out of the
    // package.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList files;
    QStringList dirs;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Tested before isDir(), which follows links and would list a link to a folder as a real
        // folder.
        if (info.isSymLink())
            continue;
        (info.isDir() ? dirs : files) << root.relativeFilePath(info.filePath());
    }
    // Directory listings come in no fixed order. Sorting gives the same entry order for the same
    // tree and puts a folder before what it holds, as "a" sorts before "a/b".
    dirs.sort();
    files.sort();
    // Folders get entries of their own so that empty ones survive the round trip.
    for (const QString &dir : std::as_const(dirs))
        if (zip_dir_add(archive, dir.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) {
            const QString why = zipErrorText(archive);
            zip_discard(archive);
            return fail(error, why);
        }
    for (const QString &file : std::as_const(files)) {
        // Start 0 and length 0 mean the whole file. The source just describes it; the content is
        // read during zip_close, so the files have to stay in place until then.
        zip_source_t *source =
            zip_source_file(archive, QFile::encodeName(root.filePath(file)).constData(), 0, 0);
        if (!source || zip_file_add(archive, file.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes over the source when it succeeds. After a failure it still
            // belongs to this function and has to be freed here.
            if (source)
                zip_source_free(source);
            const QString why = zipErrorText(archive);
            zip_discard(archive);
            return fail(error, QStringLiteral("%1 can't be packed: %2").arg(file, why));
        }
    }
    // Reading, compressing and writing happen in this call, so a full disk or a file that vanished
    // shows up here. A failed close leaves the handle open, which is why it is discarded as well.
    if (zip_close(archive) < 0) {
        const QString why = zipErrorText(archive);
        zip_discard(archive);
        return fail(error, QStringLiteral("The package %1 can't be written: %2").arg(zipPath, why));
    }
    return true;
}

const QStringList &sectionAssetSuffixes()
{
    // Built on first use and kept for the life of the program, so the returned reference stays
    // valid.
    static const QStringList suffixes = {QStringLiteral(".png"), QStringLiteral(".jpg"),
                                         QStringLiteral(".jpeg"), QStringLiteral(".webp"),
                                         QStringLiteral(".svg"), QStringLiteral(".gif"),
                                         QStringLiteral(".mp4"), QStringLiteral(".mp3"),
                                         QStringLiteral(".zip")};
    return suffixes;
}

namespace {

// Case counts: "assets/a.png" matches, "assets/a.PNG" doesn't.
bool hasListedSuffix(const QString &name)
{
    for (const QString &suffix : sectionAssetSuffixes())
        if (name.endsWith(suffix))
            return true;
    return false;
}


// Copies one entry to disk in blocks of up to 65536 bytes, making the parent folders first. A
// failure midway leaves the part already written, so the caller has to give up the target folder
// as a whole.
bool extractEntry(zip_t *archive, const PackageEntryInfo &entry, const QString &destination, QString *error)
{
    if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
        return fail(error, QStringLiteral("%1 can't be created.").arg(destination));
    zip_file_t *in = zip_fopen_index(archive, entry.index, 0);
    if (!in)
        return fail(error, QStringLiteral("%1 can't be read: %2").arg(entry.name, zipErrorText(archive)));
    QFile out(destination);
    // NewOnly refuses a file that already exists. Two entries with the same name therefore stop
    // the unpacking instead of the second replacing the first.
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
        // The sum is tested before the write, so surplus bytes don't reach the file. For an entry
        // listed with 100 bytes, a block of 120 makes the total 120 and the write is skipped. A
        // short write, as on a full disk, ends in the same branch.
        total += zip_uint64_t(n);
        // The stored size is checked before; this guards against a lying header.
        if (total > zip_uint64_t(entry.size) || out.write(buffer, n) != n) {
            zip_fclose(in);
            return fail(error, QStringLiteral("%1 is larger than it says.").arg(entry.name));
        }
    }
    zip_fclose(in);
    return true;
}

} // namespace

bool isPackageLinkOrSpecialFile(quint32 unixMode)
{
    // Many zip writers store the permission bits alone: no type is a plain file.
    const mode_t type = mode_t(unixMode) & S_IFMT;
    // Octal 0120777 has the link type and answers true; 0100644 is a regular file and 0644 has no
    // type bits, so both answer false.
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

// Discarding closes the archive without writing anything back. It also cleans up after the
// refusals in open(), where the half-filled object is dropped.
CheckedPackage::~CheckedPackage()
{
    if (m_archive)
        zip_discard(static_cast<zip_t *>(m_archive));
}

// The cheap tests come first: file type and archive size before libzip parses anything, then the
// entry count, then one pass over the entries. The limits are inclusive, so exactly maxEntries
// entries are still accepted.
std::unique_ptr<CheckedPackage> CheckedPackage::open(const QString &packagePath, const PackageLimits &limits,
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
    // The object takes the handle before the checks start, so returning from any of them closes
    // the archive. The constructor is private, which rules out std::make_unique.
    std::unique_ptr<CheckedPackage> package(new CheckedPackage);
    package->m_archive = archive;
    auto refuse = [&](const QString &why) -> std::unique_ptr<CheckedPackage> {
        fail(error, why);
        return nullptr;
    };
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > limits.maxEntries)
        return refuse(QStringLiteral("%1 holds too many entries.").arg(info.fileName()));
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip marks in `valid` which fields it filled in; without the name bit st.name may not
        // be read.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) < 0 || !(st.valid & ZIP_STAT_NAME))
            return refuse(QStringLiteral("%1 is damaged.").arg(info.fileName()));
        const QString name = QString::fromUtf8(st.name);
        if (!isSafePackageEntryName(name))
            return refuse(QStringLiteral("%1 holds an entry that would land outside its folder (%2).")
                              .arg(info.fileName(), name));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Writers on Unix keep the file mode in the upper 16 bits of the attributes. For other
        // systems those bits mean something else, so they are looked at only when the entry names
        // Unix as its origin.
        if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX && isPackageLinkOrSpecialFile(attributes >> 16))
            return refuse(QStringLiteral("%1 holds a link or special file (%2).").arg(info.fileName(), name));
        // An entry without a recorded size counts as 0 here. If it does hold data, read() and
        // extract() refuse it at the first block, since that already exceeds 0.
        const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        if (qint64(size) > limits.maxEntrySize)
            return refuse(QStringLiteral("%1 holds a file that is too large (%2).").arg(info.fileName(), name));
        // With the default limits, four entries of 64 MiB add up to exactly 256 MiB and pass; one
        // more byte in a fifth entry refuses the package.
        total += size;
        if (qint64(total) > limits.maxTotalSize)
            return refuse(QStringLiteral("%1 unpacks to more than is allowed.").arg(info.fileName()));
        package->m_entries.append({name, qint64(size), name.endsWith(QLatin1Char('/')), quint64(i)});
    }
    return package;
}

// The cap is compared with the listed size, and the loop keeps to that size, so the result can't
// exceed the cap. An entry that ends early is returned short; a caller that cares has to compare
// the lengths.
std::optional<QByteArray> CheckedPackage::read(const PackageEntryInfo &entry, qint64 cap) const
{
    if (entry.isDir || entry.size > cap)
        return std::nullopt;
    zip_file_t *in = zip_fopen_index(static_cast<zip_t *>(m_archive), entry.index, 0);
    if (!in)
        return std::nullopt;
    QByteArray bytes;
    // The reservation is bounded, because a size above `cap` was turned away before.
    bytes.reserve(qsizetype(entry.size));
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(in, buffer, sizeof buffer);
        // A damaged entry, or one longer than its header says, is refused.
        if (n < 0 || qint64(bytes.size()) + n > entry.size) {
            zip_fclose(in);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buffer, qsizetype(n));
    }
    zip_fclose(in);
    return bytes;
}

// Folder entries aren't filtered here; the callers skip them or make the folder themselves.
bool CheckedPackage::extract(const PackageEntryInfo &entry, const QString &destination, QString *error) const
{
    return extractEntry(static_cast<zip_t *>(m_archive), entry, destination, error);
}

// Finds where the section starts in the archive, extracts its data file and assets to fixed
// places, then reads the data file back as a final test. Entries that don't fit are skipped
// without an error. After a late failure the files already written stay in `targetFolder`.
QString unpackSectionPackage(const QString &packagePath, const QString &targetFolder, QString *error,
                             const PackageLimits &limits)
{
    const QFileInfo info(packagePath);
    const std::unique_ptr<CheckedPackage> package = CheckedPackage::open(packagePath, limits, error);
    if (!package)
        return {};
    const QList<PackageEntryInfo> &entries = package->entries();
    // The section may sit at the top of the archive or inside one top folder.
    QString prefix;
    // A data.znd at the top wins: the prefix stays empty and the search through the folders is
    // skipped.
    bool found = false;
    for (const PackageEntryInfo &e : entries)
        if (e.name == QLatin1String("data.znd"))
            found = true;
    // "Card/data.znd" splits into two parts and gives the prefix "Card/"; "a/Card/data.znd" has
    // three parts and isn't considered.
    if (!found) {
        for (const PackageEntryInfo &e : entries) {
            const QStringList parts = e.name.split(QLatin1Char('/'));
            if (parts.size() == 2 && parts.at(1) == QLatin1String("data.znd")) {
                // With a second candidate there is no telling which section is meant, so neither
                // is taken.
                if (found) {
                    fail(error, QStringLiteral("%1 holds more than one section.").arg(info.fileName()));
                    return {};
                }
                prefix = parts.at(0) + QLatin1Char('/');
                found = true;
            }
        }
    }
    if (!found) {
        fail(error, QStringLiteral("%1 holds no section (data.znd).").arg(info.fileName()));
        return {};
    }
    // The folder name is fixed; the name of the archive's top folder isn't carried over.
    const QString sectionFolder = QDir(targetFolder).filePath(QStringLiteral("section"));
    if (!QDir().mkpath(sectionFolder)) {
        fail(error, QStringLiteral("%1 can't be created.").arg(sectionFolder));
        return {};
    }
    for (const PackageEntryInfo &e : entries) {
        if (e.isDir || !e.name.startsWith(prefix))
            continue;
        const QString relative = e.name.mid(prefix.size());
        const bool dataFile = relative == QLatin1String("data.znd");
        // Exactly one slash keeps to files directly in "assets/": "assets/a.png" is taken,
        // "assets/old/a.png" is not.
        const bool asset = relative.startsWith(QLatin1String("assets/")) && relative.count(QLatin1Char('/')) == 1
                           && hasListedSuffix(relative);
        if ((dataFile || asset) && !package->extract(e, sectionFolder + QLatin1Char('/') + relative, error))
            return {};
    }
    QString why;
    // The path is handed out only after the written file has decoded.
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
    // The returned list is a copy and outlives the package, which is closed on return.
    const std::unique_ptr<CheckedPackage> package = CheckedPackage::open(packagePath, limits, error);
    if (!package)
        return std::nullopt;
    return package->entries();
}

// Works through the entries in archive order and stops at the first failure, leaving what was
// written before it.
bool unpackPackageEntries(const QString &packagePath, const QString &targetFolder,
                          const std::function<bool(const QString &name)> &keep, QString *error,
                          const PackageLimits &limits)
{
    const std::unique_ptr<CheckedPackage> package = CheckedPackage::open(packagePath, limits, error);
    if (!package)
        return false;
    for (const PackageEntryInfo &e : package->entries()) {
        // An empty `keep` converts to false, so the filter is skipped and each entry is taken.
        if (keep && !keep(e.name))
            continue;
        if (e.isDir) {
            if (!QDir().mkpath(targetFolder + QLatin1Char('/') + e.name))
                return fail(error, QStringLiteral("%1 can't be created.").arg(e.name));
            continue;
        }
        // extract() makes missing parent folders, so a file may come before its folder's entry or
        // have none at all.
        if (!package->extract(e, targetFolder + QLatin1Char('/') + e.name, error))
            return false;
    }
    return true;
}

std::optional<QByteArray> readPackageFile(const QString &packagePath, const QString &name, qint64 maxBytes,
                                          QString *error, const PackageLimits &limits)
{
    const std::unique_ptr<CheckedPackage> package = CheckedPackage::open(packagePath, limits, error);
    if (!package)
        return std::nullopt;
    const QString file = QFileInfo(packagePath).fileName();
    const QList<PackageEntryInfo> &entries = package->entries();
    // The name has to match exactly; if the archive repeats it, the first file entry is used.
    const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                    [&](const PackageEntryInfo &e) { return !e.isDir && e.name == name; });
    if (found == entries.cend()) {
        fail(error, QStringLiteral("%1 holds no %2.").arg(file, name));
        return std::nullopt;
    }
    // Checked here as well because read() answers nothing both for too large and for damaged, and
    // the messages should differ.
    if (found->size > maxBytes) {
        fail(error, QStringLiteral("%2 in %1 is larger than %3 bytes.").arg(file, name).arg(maxBytes));
        return std::nullopt;
    }
    // The reader refuses an entry longer than its header says; a shorter one
    // shows here.
    std::optional<QByteArray> bytes = package->read(*found, maxBytes);
    if (!bytes || bytes->size() != found->size) {
        fail(error, QStringLiteral("%1 in %2 is damaged.").arg(name, file));
        return std::nullopt;
    }
    return bytes;
}

// Component packages.
bool unpackPackageFiles(const QString &packagePath, const QString &targetFolder, QString *error,
                        const PackageLimits &limits)
{
    // The empty function as `keep` selects all entries.
    return unpackPackageEntries(packagePath, targetFolder, {}, error, limits);
}

} // namespace zunds
