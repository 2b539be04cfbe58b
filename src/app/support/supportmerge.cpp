/*
 * Merges selected items of an old folder into the current one in three steps: plan, stage, commit.
 * Planning only looks, and lists additions and replacements; staging copies them into a temporary
 * folder inside the current root; committing moves them into place by rename and tries to undo its
 * moves if one fails. The steps share the plan, whose list positions name the staged files, so the
 * lists must not be reordered between staging and commit. Existing files are replaced only while
 * they still hold the bytes recorded as pristine.
 */
#include "app/support/supportmerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zunds {

Q_LOGGING_CATEGORY(lcMerge, "zunds.migration")

namespace {

enum class Kind
{
    Missing,
    File,
    Folder,
    Other // symbolic link, socket, device...
};

// lstat does not follow links, so a link to a folder is Other, not Folder. Any failure of the call
// is reported as Missing, and `info` is then left untouched.
Kind kindOf(const QString &path, struct stat *info = nullptr)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Kind::Missing;
    if (info)
        *info = st;
    if (S_ISREG(st.st_mode))
        return Kind::File;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    return Kind::Other;
}

QStringList childNames(const QString &folder)
{
    // Hidden and System are needed so that dot files, sockets and broken links are listed too;
    // links can then be reported as skipped.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The content of a file, or nothing when it cannot be read (which never
// counts as the empty content start-up may have installed).
std::optional<QByteArray> readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString join(const QString &root, const QString &relative)
{
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}

// Sizes a folder that will be added whole; links inside are noted and left out.
void measureFolder(const QString &oldRoot, MergeEntry &entry, QStringList &skipped)
{
    // An explicit stack replaces recursion, so deep trees do not use up the call stack. The sizes
    // here feed the total against which copyTree's progress is counted, so both must leave out the
    // same kinds.
    std::vector<QString> pending{entry.relative};
    while (!pending.empty()) {
        const QString relative = pending.back();
        pending.pop_back();
        for (const QString &name : childNames(join(oldRoot, relative))) {
            const QString child = relative + QLatin1Char('/') + name;
            struct stat st
            {
            };
            switch (kindOf(join(oldRoot, child), &st)) {
            case Kind::File:
                entry.bytes += st.st_size;
                ++entry.files;
                break;
            case Kind::Folder:
                pending.push_back(child);
                break;
            case Kind::Other:
                skipped << child;
                break;
            case Kind::Missing:
                break;
            }
        }
    }
}

void addEntry(MergePlan &plan, MergeEntry entry)
{
    plan.totalBytes += entry.bytes;
    plan.totalFiles += entry.files;
    plan.additions.append(std::move(entry));
}

// Looks at one path in both folders and records what the merge does there.
void consider(MergePlan &plan, const MergeItems &items, const QString &relative, bool recurse)
{
    // A folder missing from the current root becomes a single addition and is not descended into,
    // so the additions found here do not nest. Example: if both roots have `zunds/a` but only the
    // old one has `zunds/a/x` and `zunds/b`, the additions are `zunds/a/x` and `zunds/b`.
    std::vector<QString> pending{relative};
    while (!pending.empty()) {
        const QString path = pending.back();
        pending.pop_back();
        struct stat oldInfo
        {
        };
        const Kind oldKind = kindOf(join(plan.oldRoot, path), &oldInfo);
        if (oldKind == Kind::Missing)
            continue;
        if (oldKind == Kind::Other) {
            plan.skippedLinks << path;
            continue;
        }
        // When both sides exist but differ in kind, or a file has no pristine bytes, no branch
        // below applies and the current one stays.
        const Kind currentKind = kindOf(join(plan.currentRoot, path));
        if (currentKind == Kind::Missing) {
            // Added only where the current folder holds the parent folder.
            if (kindOf(QFileInfo(join(plan.currentRoot, path)).absolutePath()) != Kind::Folder)
                continue;
            MergeEntry entry{path, oldKind == Kind::Folder, 0, 0};
            if (entry.isFolder)
                measureFolder(plan.oldRoot, entry, plan.skippedLinks);
            else
                entry.bytes = oldInfo.st_size, entry.files = 1;
            addEntry(plan, std::move(entry));
        } else if (oldKind == Kind::Folder && currentKind == Kind::Folder && recurse) {
            const QStringList names = childNames(join(plan.oldRoot, path));
            // Pushed in reverse because the stack pops from the back; entries are then visited in
            // name order.
            for (auto it = names.crbegin(); it != names.crend(); ++it)
                pending.push_back(path + QLatin1Char('/') + *it);
        } else if (oldKind == Kind::File && currentKind == Kind::File && items.pristine.contains(path)) {
            const QByteArray installed = items.pristine.value(path);
            // The current file may be replaced only if it still equals the installed bytes; an
            // unreadable one compares unequal and stays.
            if (readBytes(join(plan.currentRoot, path)) == installed &&
                readBytes(join(plan.oldRoot, path)) != installed) {
                // The installed bytes travel with the path: commit checks them again, and a
                // roll-back writes them back.
                plan.replacements.append({path, installed});
                plan.totalBytes += oldInfo.st_size;
                ++plan.totalFiles;
            }
        }
    }
}

// Copies one regular file, keeping its mode and modification time; the
// kernel copies where it can.
bool copyFile(const QString &source, const QString &target, qint64 &done, qint64 total,
              const MergeProgress &progress, QString *error)
{
    // O_NOFOLLOW makes the open fail if the path has become a link since planning, and fstat then
    // checks the file actually opened, not the path.
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        *error = QStringLiteral("%1 could not be read").arg(source);
        return false;
    }
    struct stat st
    {
    };
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        *error = QStringLiteral("%1 is not a plain file").arg(source);
        return false;
    }
    // O_EXCL makes an existing target an error. The mode given here is still cut by the umask,
    // which is why fchmod sets it again at the end.
    const int out =
        ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        ::close(in);
        *error = QStringLiteral("%1 could not be written").arg(target);
        return false;
    }
    bool ok = true;
    bool kernelCopy = true;
    qint64 left = st.st_size;
    std::vector<char> buffer;
    while (ok && left > 0) {
        // Limits one request to 32 MiB, so progress is reported between chunks: a 70 MiB file
        // takes at least three rounds.
        const size_t chunk = size_t(std::min<qint64>(left, qint64(32) * 1024 * 1024));
        ssize_t copied = -1;
        if (kernelCopy) {
            copied = ::copy_file_range(in, nullptr, out, nullptr, chunk, 0);
            // These errors mean the kernel or file system cannot do this copy. With null offsets
            // the descriptors' own positions are used, so read() and write() carry on where the
            // last successful chunk ended.
            if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopy = false;
                continue;
            }
        } else {
            buffer.resize(std::min<size_t>(chunk, 1024 * 1024));
            copied = ::read(in, buffer.data(), buffer.size());
            if (copied > 0 && ::write(out, buffer.data(), size_t(copied)) != copied)
                copied = -1;
        }
        if (copied <= 0) {
            ok = false; // an error, or the file shrank while being copied
            break;
        }
        left -= copied;
        done += copied;
        if (progress)
            progress(done, total);
    }
    if (ok) {
        // Times are set after the last write, which would otherwise update them again.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
        ::fchmod(out, st.st_mode & 07777);
    }
    // close() can report a delayed write error, so its result counts; it runs even when the copy
    // has already failed.
    ok = (::close(out) == 0) && ok;
    ::close(in);
    if (!ok)
        *error = QStringLiteral("%1 could not be copied").arg(source);
    return ok;
}

// Creates each folder before its contents, failing if the target exists. A failure leaves a
// partial tree behind, which disappears with the staging folder.
bool copyTree(const QString &source, const QString &target, qint64 &done, qint64 total,
              const MergeProgress &progress, QString *error)
{
    std::vector<std::pair<QString, QString>> pending{{source, target}};
    // Modes are set once everything is inside, so a read-only folder can be filled.
    std::vector<std::pair<QByteArray, mode_t>> modes;
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        struct stat st
        {
        };
        if (kindOf(from, &st) != Kind::Folder || ::mkdir(QFile::encodeName(to).constData(), 0700) != 0) {
            *error = QStringLiteral("%1 could not be copied").arg(from);
            return false;
        }
        for (const QString &name : childNames(from)) {
            const QString child = from + QLatin1Char('/') + name;
            const Kind kind = kindOf(child);
            if (kind == Kind::File && !copyFile(child, to + QLatin1Char('/') + name, done, total, progress, error))
                return false;
            if (kind == Kind::Folder)
                pending.emplace_back(child, to + QLatin1Char('/') + name);
        }
        modes.emplace_back(QFile::encodeName(to), st.st_mode & 07777);
    }
    // Parents were recorded before their children, so going backwards restricts children first; a
    // parent that lost its search permission would block chmod on what lies inside.
    for (auto it = modes.crbegin(); it != modes.crend(); ++it)
        ::chmod(it->first.constData(), it->second);
    return true;
}

// rename() that never replaces: fails when something is at `to`.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the flag: a file is linked (which never replaces)
    // and unlinked; a folder is renamed after looking (a small race only).
    if (kindOf(from) == Kind::File)
        return ::link(source.constData(), target.constData()) == 0 && ::unlink(source.constData()) == 0;
    return kindOf(to) == Kind::Missing && ::rename(source.constData(), target.constData()) == 0;
}

} // namespace

// Writes nothing to disk. Items listed in onlyFiles are looked at file by file without descending,
// and only if the old item is a real folder; the others are walked in full.
MergePlan planSupportMerge(const QString &oldRoot, const QString &currentRoot, const MergeItems &items)
{
    MergePlan plan;
    plan.oldRoot = QDir::cleanPath(oldRoot);
    plan.currentRoot = QDir::cleanPath(currentRoot);
    for (const QString &item : items.items) {
        if (items.onlyFiles.contains(item)) {
            if (kindOf(join(plan.oldRoot, item)) != Kind::Folder)
                continue;
            for (const QString &file : items.onlyFiles.value(item))
                consider(plan, items, item + QLatin1Char('/') + file, false);
        } else {
            consider(plan, items, item, true);
        }
    }
    return plan;
}

StagedMerge::~StagedMerge() = default;

// Each source is copied to a flat name built from its list position: addition 0 becomes `a0`,
// replacement 2 becomes `r2`. Nothing outside the staging folder is written, so returning early
// leaves the installed files as they were.
std::unique_ptr<StagedMerge> stageSupportMerge(const MergePlan &plan, const MergeProgress &progress,
                                               QString *error)
{
    auto staged = std::unique_ptr<StagedMerge>(new StagedMerge);
    staged->m_plan = plan;
    // The staging folder lies inside the current root so that commit can normally rename instead
    // of copying across file systems.
    staged->m_staging = std::make_unique<QTemporaryDir>(plan.currentRoot + QStringLiteral("/.zunds-migration-XXXXXX"));
    if (!staged->m_staging->isValid()) {
        *error = QStringLiteral("No staging folder in %1").arg(plan.currentRoot);
        return nullptr;
    }
    qint64 done = 0;
    const QString staging = staged->m_staging->path();
    for (int i = 0; i < plan.additions.size(); ++i) {
        const MergeEntry &entry = plan.additions.at(i);
        const QString from = join(plan.oldRoot, entry.relative);
        const QString to = staging + QStringLiteral("/a%1").arg(i);
        const bool ok = entry.isFolder ? copyTree(from, to, done, plan.totalBytes, progress, error)
                                       : copyFile(from, to, done, plan.totalBytes, progress, error);
        if (!ok)
            return nullptr; // the staging folder goes with `staged`
    }
    for (int i = 0; i < plan.replacements.size(); ++i) {
        if (!copyFile(join(plan.oldRoot, plan.replacements.at(i).first), staging + QStringLiteral("/r%1").arg(i),
                      done, plan.totalBytes, progress, error))
            return nullptr;
    }
    return staged;
}

// Places additions first, then replacements. The output lists are filled only at the end, so after
// a failure they are untouched and `error` says which entry stopped it.
bool commitStagedMerge(StagedMerge &staged, QStringList *added, QStringList *replaced, QString *error)
{
    const MergePlan &plan = staged.m_plan;
    const QString staging = staged.m_staging->path();
    QList<int> placed;
    QList<int> swapped;
    // Additions go back into staging, to be deleted with it; replaced files get their pristine
    // bytes rewritten. Failures are logged and the remaining entries are still tried.
    auto rollBack = [&] {
        for (int i : std::as_const(placed)) {
            if (!renameNoReplace(join(plan.currentRoot, plan.additions.at(i).relative),
                                 staging + QStringLiteral("/a%1").arg(i)))
                qCWarning(lcMerge).noquote() << "Could not take back" << plan.additions.at(i).relative;
        }
        for (int i : std::as_const(swapped)) {
            QSaveFile file(join(plan.currentRoot, plan.replacements.at(i).first));
            if (!file.open(QIODevice::WriteOnly) || file.write(plan.replacements.at(i).second) < 0 || !file.commit())
                qCWarning(lcMerge).noquote() << "Could not restore" << plan.replacements.at(i).first;
        }
    };
    for (int i = 0; i < plan.additions.size(); ++i) {
        const QString target = join(plan.currentRoot, plan.additions.at(i).relative);
        if (!renameNoReplace(staging + QStringLiteral("/a%1").arg(i), target)) {
            *error = QStringLiteral("%1 could not be put in place").arg(plan.additions.at(i).relative);
            rollBack();
            return false;
        }
        placed << i;
    }
    for (int i = 0; i < plan.replacements.size(); ++i) {
        const QString target = join(plan.currentRoot, plan.replacements.at(i).first);
        // Changed since the plan was made: the current file stays.
        if (readBytes(target) != plan.replacements.at(i).second)
            continue;
        if (::rename(QFile::encodeName(staging + QStringLiteral("/r%1").arg(i)).constData(),
                     QFile::encodeName(target).constData()) != 0) {
            *error = QStringLiteral("%1 could not be put in place").arg(plan.replacements.at(i).first);
            rollBack();
            return false;
        }
        swapped << i;
    }
    for (int i : std::as_const(placed))
        *added << plan.additions.at(i).relative;
    for (int i : std::as_const(swapped))
        *replaced << plan.replacements.at(i).first;
    return true;
}

} // namespace zunds
