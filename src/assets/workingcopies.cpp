/*
 * Keeps the list that pairs each asset path with a local copy, makes and deletes those copies, and
 * translates paths in text between the two. An entry starts without a copy in registerSource, gets
 * one from makeCopy, and travels to and from the session as three lists matched by index. Copies
 * are stored escaped, so they are unescaped before they reach the disk or loadable text. Targets
 * and single-file deletions are checked against the root folder with links resolved. The code-page
 * functions at the end work as a pair, one making paths loadable and the other restoring them.
 */
#include "assets/workingcopies.h"

#include "assets/assetrecords.h"
#include "model/cache/projectsnapshot.h"
#include "model/freenames.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zunds {

using archive::Value;

namespace {

// Used both to build the folder and to recognise embedded paths in checkForEmbededStorageString,
// so text holding another folder name is not mapped back to its record.
const QString kEmbeddedFolderName = QStringLiteral("embedded-zunds-assets");

QStringList stringsOf(const Value &list)
{
    QStringList out;
    if (!list.isArray())
        return out;
    // An item that isn't a string becomes "" instead of being skipped, because the session lists
    // are matched by index and a dropped item would shift every later pairing.
    for (const Value &item : list.items())
        out << (item.deref().isString() ? item.deref().toString() : QString());
    return out;
}

Value stringList(const QStringList &texts)
{
    std::vector<Value> items;
    items.reserve(size_t(texts.size()));
    for (const QString &t : texts)
        items.push_back(Value::string(t));
    return Value::array(std::move(items), QStringLiteral("NSMutableArray"));
}

// The canonical form of `path` through its deepest existing folder, so a
// link anywhere on the way is resolved before the path is compared.
QString resolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    // Walks up until something exists, collecting the missing names in order. If only
    // /s/tempAssetStorage exists, /s/tempAssetStorage/ExternalDrives/D/a.png leaves
    // "ExternalDrives", "D", "a.png" to be put back behind the canonical base. The parent test
    // ends the loop at the top of the file system, where a path is its own parent.
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        rest.prepend(QFileInfo(existing).fileName());
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        existing = parent;
    }
    // canonicalFilePath answers "" for a path that doesn't exist, so the cleaned path stands in.
    QString base = QFileInfo(existing).canonicalFilePath();
    if (base.isEmpty())
        base = existing;
    return rest.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

// The added slash makes this a whole-folder test: with root /s/t, /s/t/a is inside, while /s/t2/a
// and /s/t itself are not. Both sides are resolved first, so a root reached through a link still
// matches.
bool isInside(const QString &path, const QString &root)
{
    const QString r = resolvedPath(root);
    const QString p = resolvedPath(path);
    return !r.isEmpty() && p.startsWith(r + QLatin1Char('/'));
}

// Creates the folder (and the private root above it) when missing.
bool makeFolder(const QString &folder, const QString &root)
{
    // Owner-only permissions are set only when the root is created here; an existing root keeps
    // the permissions it has.
    if (!QFileInfo::exists(root)) {
        if (!QDir().mkpath(root))
            return false;
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return QDir().mkpath(folder);
}

} // namespace

// Testing the made-up name "x" in the entry's folder lets a file directly in the root pass: for
// /s/t/a.png the folder is the root itself, which isInside would refuse, but /s/t/x is accepted.
bool removeFileInside(const QString &path, const QString &root)
{
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone, so isSymLink keeps such a
    // link removable.
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return false;
    // The folder holding the entry must be inside the root; the entry itself
    // is removed as it is (a link is removed, not what it points to).
    if (!isInside(info.path() + QStringLiteral("/x"), root))
        return false;
    if (info.isDir() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

WorkingCopies::WorkingCopies(QString supportFolder) : m_support(std::move(supportFolder)) {}

// The source list decides how many entries there are. With three sources, two escaped paths and
// one copy, the third escaped path is computed, the last two copies are "" and count as not made
// yet. Surplus items in the other two lists are dropped.
WorkingCopies WorkingCopies::fromSession(const SessionContainers &session, const QString &supportFolder)
{
    WorkingCopies copies(supportFolder);
    const QStringList sources = stringsOf(session.externalDrivePaths);
    const QStringList escaped = stringsOf(session.externalDrivePathsEscaped);
    const QStringList paths = stringsOf(session.tempAssetStoragePaths);
    for (int i = 0; i < sources.size(); ++i) {
        Entry entry;
        entry.source = sources.at(i);
        entry.escapedSource = i < escaped.size() ? escaped.at(i) : safeEscapeString(sources.at(i));
        entry.copy = i < paths.size() ? paths.at(i) : QString();
        copies.m_entries.append(entry);
    }
    return copies;
}

// Writes an item to all three lists for each entry, "" for a missing copy included, so fromSession
// can pair them again by index.
void WorkingCopies::storeInto(SessionContainers &session) const
{
    QStringList sources, escaped, paths;
    for (const Entry &e : m_entries) {
        sources << e.source;
        escaped << e.escapedSource;
        paths << e.copy;
    }
    session.externalDrivePaths = stringList(sources);
    session.externalDrivePathsEscaped = stringList(escaped);
    session.tempAssetStoragePaths = stringList(paths);
}

TempAssetPaths WorkingCopies::tempAssetPaths() const
{
    TempAssetPaths paths;
    for (const Entry &e : m_entries) {
        paths.tempAssetStoragePaths << e.copy;
        paths.externalDrivePathsEscaped << e.escapedSource;
    }
    return paths;
}

QString WorkingCopies::rootFolder() const
{
    return QDir(m_support).filePath(QStringLiteral("tempAssetStorage"));
}

QString WorkingCopies::embeddedFolder() const
{
    return rootFolder() + QStringLiteral("/ExternalDrives/") + kEmbeddedFolderName;
}

int WorkingCopies::indexOfSource(const QString &source) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).source == source)
            return i;
    return -1;
}

int WorkingCopies::indexOfCopy(const QString &copyPath) const
{
    // Entries without a copy hold "", so an empty path must not be looked up as if it named one of
    // them.
    if (copyPath.isEmpty())
        return -1;
    const QString escaped = safeEscapeString(copyPath);
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString &copy = m_entries.at(i).copy;
        if (!copy.isEmpty() && (copy == copyPath || copy == escaped))
            return i;
    }
    return -1;
}

// Only adds the entry; its copy stays "" until makeCopy or makeMissingCopies fills it. Sources
// stay unique because a known path is refused.
bool WorkingCopies::registerSource(const QString &path, bool embedded)
{
    if (path.isEmpty() || (!embedded && !isExternalVolumePath(path)) || indexOfSource(path) >= 0)
        return false;
    m_entries.append({path, safeEscapeString(path), QString()});
    return true;
}

// An embedded "/a/logo.png" goes to embeddedFolder() + "/logo.png", by file name alone. A linked
// "/Volumes/Disk/a/b.png" keeps its folders and becomes "<root>/ExternalDrives/Disk/a/b.png". The
// final check catches ".." parts and links that lead out of the root.
QString WorkingCopies::copyTarget(const QString &source, bool embedded) const
{
    QString target;
    if (embedded) {
        const QString name = source.section(QLatin1Char('/'), -1);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            return QString();
        target = embeddedFolder() + QLatin1Char('/') + name;
    } else {
        QString relative = source;
        relative.replace(QLatin1String("/Volumes/"), QLatin1String("/ExternalDrives/"));
        if (!relative.startsWith(QLatin1Char('/')))
            relative.prepend(QLatin1Char('/'));
        target = QDir::cleanPath(rootFolder() + relative);
    }
    return isInside(target, rootFolder()) ? target : QString();
}

bool WorkingCopies::insideRoot(const QString &path) const
{
    return isInside(path, rootFolder());
}

// Picks a target, makes its folder, settles on a free name, then writes the bytes or copies the
// file. The entry changes only after a successful write, so on failure it keeps the copy path it
// had.
QString WorkingCopies::makeCopy(int index, const ProjectState &state, QString *error)
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    const QString source = m_entries.at(index).source;
    // Whether the asset is embedded is decided from the project's records now, not from the flag
    // given to registerSource.
    const int embeddedIndex = indexOfEmbeddedRecord(state.projectEmbeddedAssetArray, source);
    QString target = copyTarget(source, embeddedIndex >= 0);
    if (target.isEmpty()) {
        if (error)
            *error = QStringLiteral("The working copy of %1 would lie outside the program's folder.").arg(source);
        return QString();
    }
    if (!makeFolder(QFileInfo(target).path(), rootFolder())) {
        if (error)
            *error = QStringLiteral("Couldn't create the folder for the working copy of %1.").arg(source);
        return QString();
    }
    // The link test also treats a link with a missing target as a taken name.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        target = getNextAvailableFileName(target);
    // Checked again because the name may have changed and the folders now exist, so links among
    // them are resolved.
    if (QFileInfo::exists(target) || !insideRoot(target)) {
        if (error)
            *error = QStringLiteral("No free name for the working copy of %1.").arg(source);
        return QString();
    }
    bool written = false;
    if (embeddedIndex >= 0) {
        const Value record = state.projectEmbeddedAssetArray.at(embeddedIndex).deref();
        const Value *data = record.find(QStringLiteral("data"));
        // QSaveFile writes to a temporary file and takes the target name only on commit, so a
        // short write leaves no partial copy behind. A record without "data" leaves `written`
        // false.
        QSaveFile file(target);
        if (data && file.open(QIODevice::WriteOnly)) {
            const QByteArray bytes = data->deref().toData();
            written = file.write(bytes) == bytes.size() && file.commit();
        }
    } else {
        written = QFile::copy(source, target);
    }
    if (!written) {
        if (error)
            *error = QStringLiteral("Couldn't make the working copy of %1.").arg(source);
        return QString();
    }
    // Stored in escaped form; checkIfPathHasATempPath and removeEntry undo the escapes before
    // using it as a file path.
    m_entries[index].copy = replaceNoneASCIIChars(target);
    return m_entries.at(index).copy;
}

// A failed copy is passed over without a message and its entry stays empty, so a later call tries
// it again.
QList<int> WorkingCopies::makeMissingCopies(const ProjectState &state)
{
    QList<int> made;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).copy.isEmpty() && !makeCopy(i, state).isEmpty())
            made << i;
    return made;
}

void WorkingCopies::removeEntry(int index, bool deleteFile)
{
    if (index < 0 || index >= m_entries.size())
        return;
    // Taking the entry out moves later ones down by one, so indexes obtained earlier, such as
    // those from makeMissingCopies, no longer fit.
    const Entry entry = m_entries.takeAt(index);
    if (deleteFile && !entry.copy.isEmpty())
        removeFileInside(replaceASCIIChars(entry.copy), rootFolder());
}

bool WorkingCopies::removeUnusedTempAsset(const QString &source)
{
    const int index = indexOfSource(source);
    if (index < 0)
        return false;
    // Must be read before the entry is removed, since the lookup goes through the entries. It
    // answers the source itself when there is no copy, and the comparison below then keeps the
    // original file from being deleted.
    const QString copy = checkIfPathHasATempPath(source);
    m_entries.removeAt(index);
    if (copy != source && copy.contains(QLatin1String("tempAssetStorage/ExternalDrives")))
        removeFileInside(copy, rootFolder());
    // True means the entry is gone, whether or not a file was deleted.
    return true;
}

// Changes only the entry; nothing is moved on disk here. An empty `newCopyPath` keeps the present
// copy, which is then what is returned.
QString WorkingCopies::renameEntry(const QString &source, const QString &newSource, const QString &newCopyPath)
{
    const int index = indexOfSource(source);
    if (index < 0)
        return QString();
    Entry &entry = m_entries[index];
    entry.source = newSource;
    entry.escapedSource = safeEscapeString(newSource);
    if (!newCopyPath.isEmpty())
        entry.copy = safeEscapeString(newCopyPath);
    return entry.copy;
}

QString WorkingCopies::checkIfPathHasATempPath(const QString &path) const
{
    const int index = indexOfSource(path);
    if (index < 0 || m_entries.at(index).copy.isEmpty())
        return path;
    return replaceASCIIChars(m_entries.at(index).copy);
}

// Matches the whole text against one copy path; resetTempAssetPaths is the one for paths within
// longer text.
QString WorkingCopies::getTempAssetOriginalPath(const QString &text) const
{
    const QString escaped = safeEscapeString(text);
    for (const Entry &e : m_entries)
        if (!e.copy.isEmpty() && e.copy == escaped)
            return e.source;
    return text;
}

QString WorkingCopies::resetTempAssetPaths(const QString &text) const
{
    // The qualifier is needed because this method hides the free function of the same name.
    return zunds::resetTempAssetPaths(text, tempAssetPaths());
}

QString WorkingCopies::cleanTempAssetPaths(const QString &text) const
{
    QString out = text;
    for (const Entry &e : m_entries) {
        // Replacing an empty string would insert the new text around every character.
        if (e.copy.isEmpty())
            continue;
        const QString plain = replaceASCIIChars(e.copy);
        out.replace(plain, QStringLiteral("img/%1").arg(plain.section(QLatin1Char('/'), -1)));
    }
    return out;
}

// Only computes the place: "/Volumes/Disk/a.png" becomes "<root>/ExternalDrives/Disk/a.png",
// without checking that a file is there.
QString WorkingCopies::checkForBrokenTempPath(const QString &path) const
{
    if (!isExternalVolumePath(path) || QFileInfo::exists(path))
        return path;
    QString relative = path;
    relative.replace(QLatin1String("/Volumes/"), QLatin1String("/ExternalDrives/"));
    return rootFolder() + relative;
}

QString WorkingCopies::getEmbeddedAssetPath(const QString &path) const
{
    const QString name = path.section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return path;
    const QString copy = embeddedFolder() + QLatin1Char('/') + name;
    return QFileInfo::exists(copy) ? copy : path;
}

QString WorkingCopies::checkForEmbededStorageString(const QString &text, const Value &embeddedRecords)
{
    if (!text.contains(kEmbeddedFolderName))
        return text;
    const QString fileName = text.section(QLatin1Char('/'), -1);
    for (const Value &record : embeddedRecords.items()) {
        // A record that has the name but no "path" key is passed over, so a later one can still
        // match.
        if (assetText(record, QStringLiteral("name")) == fileName && assetHasKey(record, QStringLiteral("path")))
            return assetPath(record);
    }
    return text;
}

QString WorkingCopies::applyCodePageCanvasAssetPaths(const QString &text, const ProjectState &state,
                                                     const QString &resourceRoot) const
{
    static const QString img = QStringLiteral("./img/");
    static const QString placeholders = QStringLiteral("{app-placeholders}");
    if (!text.contains(img) && !text.contains(placeholders))
        return text;
    QString out = text;
    // With embedding on, one prefix replacement covers every image. Otherwise each asset is looked
    // up by itself, since its file may be a copy or the stored path.
    if (state.embedAssetsByDefault) {
        out.replace(img, embeddedFolder() + QLatin1Char('/'));
    } else {
        for (const QString &path : assetPaths(state.projectAssetArray)) {
            if (path.isEmpty())
                continue;
            // The name is escaped to match the page's markup. When two assets share a file name,
            // the first in the list takes the reference.
            const QString relative = safeEscapeString(img + path.section(QLatin1Char('/'), -1));
            out.replace(relative, checkIfPathHasATempPath(path));
        }
    }
    out.replace(placeholders, resourceRoot);
    return out;
}

QString WorkingCopies::storedCodePageAssetPaths(const QString &text, const ProjectState &state,
                                               const QString &resourceRoot) const
{
    static const QString img = QStringLiteral("./img/");
    QString out = text;
    // An empty root is skipped because replacing "" would scatter the placeholder through the
    // text.
    if (!resourceRoot.isEmpty())
        out.replace(resourceRoot, QStringLiteral("{app-placeholders}"));
    if (state.embedAssetsByDefault) {
        out.replace(embeddedFolder() + QLatin1Char('/'), img);
        return out;
    }
    for (const QString &path : assetPaths(state.projectAssetArray)) {
        // Uses the same lookup as applyCodePageCanvasAssetPaths, so it searches for the path that
        // was put in. Paths beginning with "http" are left as they are.
        const QString shown = path.isEmpty() ? QString() : checkIfPathHasATempPath(path);
        if (!shown.isEmpty() && !shown.startsWith(QLatin1String("http")) && out.contains(shown))
            out.replace(shown, safeEscapeString(img + path.section(QLatin1Char('/'), -1)));
    }
    return out;
}

void WorkingCopies::clearTempAssetDir(const QString &supportFolder, const QStringList &openProjectIDs)
{
    const QString drives = QDir(supportFolder).filePath(QStringLiteral("tempAssetStorage/ExternalDrives"));
    QDir dir(drives);
    if (!dir.exists())
        return;
    // Hidden and System add entries that a plain listing leaves out.
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (openProjectIDs.contains(entry.fileName()))
            continue;
        // Only real folders are emptied recursively; a link to a folder is removed as a link,
        // leaving its target's contents alone.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace zunds
