#pragma once

#include <QByteArray>
#include <QString>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zunds {

// Section packages (".zex"): zip archives of a section folder's contents,
// paths relative to the folder. Made and read in process (libzip).

// Zips every plain file below `folder` into a new archive at `zipPath` (links
// are not followed). False, with the reason, on any failure.
bool zipFolderContents(const QString &folder, const QString &zipPath, QString *error);

// Limits on what an outside package may hold.
struct PackageLimits
{
    int maxEntries = 2000;
    qint64 maxEntrySize = 64ll * 1024 * 1024;
    qint64 maxTotalSize = 256ll * 1024 * 1024;
    qint64 maxArchiveSize = 256ll * 1024 * 1024;
};

// Whether an outside archive's entry name stays inside the folder it would
// unpack to: relative, no empty, "." or ".." parts, no backslash, colon or
// control characters (a trailing "/" marks a folder).
bool isSafePackageEntryName(const QString &name);

// The asset suffixes a section keeps (exact, lower case).
const QStringList &sectionAssetSuffixes();

// Unpacks an outside section package into `targetFolder` (an empty private
// folder): only "data.znd" (at the top or in one top folder) and the files of
// "assets/" whose suffix is listed are written. Absolute, "..", link and
// other special entries, too many or too large entries refuse the whole
// package; data.znd must decode with the section file's allow-list. Answers
// the folder that holds the unpacked section, or "" with the reason.
QString unpackSectionPackage(const QString &packagePath, const QString &targetFolder, QString *error,
                             const PackageLimits &limits = {});

// One entry of an outside package, as the archive names it.
struct PackageEntryInfo
{
    QString name; // relative; folders end in "/"
    qint64 size = 0;
    bool isDir = false;
    quint64 index = 0; // its place in the archive
};

// Whether a zip entry's Unix mode marks a link, device, pipe or socket. A
// mode with no file-type bits (many zip writers store the permissions alone)
// is a plain file.
bool isPackageLinkOrSpecialFile(quint32 unixMode);

// An outside package (zip), opened and checked as a whole before anything in
// it is read: every entry name stays inside the folder it would unpack to,
// no links or special files, and the counts and sizes within the limits.
// The one checker of every kind of package (sections, templates, components,
// icon sets).
class CheckedPackage
{
public:
    // Nothing, with the reason, when the package is refused as a whole.
    static std::unique_ptr<CheckedPackage> open(const QString &packagePath, const PackageLimits &limits,
                                                QString *error);
    ~CheckedPackage();
    CheckedPackage(const CheckedPackage &) = delete;
    CheckedPackage &operator=(const CheckedPackage &) = delete;

    const QList<PackageEntryInfo> &entries() const { return m_entries; }
    // The bytes of one file entry, at most `cap`; nothing when it is larger,
    // damaged or longer than its header says.
    std::optional<QByteArray> read(const PackageEntryInfo &entry, qint64 cap) const;
    // Writes one file entry as a new file at `destination` (its folders made).
    bool extract(const PackageEntryInfo &entry, const QString &destination, QString *error) const;

private:
    CheckedPackage() = default;
    void *m_archive = nullptr; // zip_t
    QList<PackageEntryInfo> m_entries;
};

// Outside packages of other kinds
// The entries of an outside package after the checks unpackSectionPackage
// makes (names, links, special files, counts, sizes); nothing, with the
// reason, when the package is refused as a whole.
std::optional<QList<PackageEntryInfo>> listPackageEntries(const QString &packagePath, QString *error,
                                                          const PackageLimits &limits = {});
// Writes the files and folders of a checked package that `keep` accepts (by
// their archive name; no `keep` takes all) below `targetFolder`, an empty
// private folder. Nothing is
// written when the package is refused; false with the reason.
bool unpackPackageEntries(const QString &packagePath, const QString &targetFolder,
                          const std::function<bool(const QString &name)> &keep, QString *error,
                          const PackageLimits &limits = {});
// Reads one file of a checked package into memory: nothing, with the
// reason, when the package is refused as a whole, the file is missing or it
// is larger than `maxBytes`.
std::optional<QByteArray> readPackageFile(const QString &packagePath, const QString &name, qint64 maxBytes,
                                          QString *error, const PackageLimits &limits = {});
// Component packages.
// Unpacks every plain file of an outside package into `targetFolder` (an
// empty private folder), keeping the archive's folders. The same entry checks
// and limits as above refuse the whole package. Answers false with the reason.
bool unpackPackageFiles(const QString &packagePath, const QString &targetFolder, QString *error,
                        const PackageLimits &limits = {});

} // namespace zunds
