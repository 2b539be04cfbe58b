/*
 * Creates, duplicates, edits, packs and removes components, each of which is a folder with a
 * data.fesk file plus an entry in the list of installed components. The functions keep folder and
 * list in step by their order of work. Creating and duplicating make the folder, write its data
 * and add the entry last, and delete the folder again if writing the data or the entry fails.
 * Removing deletes the folder first and the entry after it, while saving checks the list before it
 * writes anything. Failures come back as a message for the user, not as exceptions.
 */
#include "components/builder/feskbuilder.h"

#include "components/feskindexstore.h"
#include "components/feskmarkup.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "components/feskupdates.h"
#include "model/freenames.h"
#include "components/packages/packagewriter.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace zunds::feskbuilder {

namespace {

// The subfolders createFesk() gives to a new component, whether or not the template has them.
const QStringList &templateFolders()
{
    static const QStringList folders = {QStringLiteral("assets"), QStringLiteral("includes"),
                                        QStringLiteral("resources"), QStringLiteral("js"),
                                        QStringLiteral("templates")};
    return folders;
}

// Copies a folder's plain files and folders (no links) below `to`.
bool copyTree(const QString &from, const QString &to, int depth = 0)
{
    // The depth limit ends a runaway recursion. mkpath() also succeeds when the folder already
    // exists, so copying into a prepared folder works.
    if (depth > 16 || !QDir().mkpath(to))
        return false;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        // Skipping links keeps the copy within the source tree; a followed link could pull in
        // files from elsewhere or run in a circle.
        if (e.isSymLink())
            continue;
        const QString target = to + QLatin1Char('/') + e.fileName();
        // Folders recurse and files are copied. QFile::copy() doesn't overwrite, so a file already
        // at the target counts as a failure, and the first failure ends the copy.
        if (e.isDir() ? !copyTree(e.filePath(), target, depth + 1) : !QFile::copy(e.filePath(), target))
            return false;
    }
    return true;
}

// Deletes a folder without following links: a link is removed, never entered.
bool removeTree(const QString &folder, int depth = 0)
{
    // Deeper than copyTree()'s limit of 16, so a tree made by a copy can be removed again.
    if (depth > 32)
        return false;
    // Hidden and system entries must be listed too: the final rmdir() works on empty folders only,
    // and a single overlooked dot file would make it fail.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        // The link test comes first because isDir() follows links and is true for a link to a
        // folder. QFile::remove() then deletes the link and leaves its target alone.
        if (e.isSymLink() || !e.isDir()) {
            if (!QFile::remove(e.filePath()))
                return false;
        } else if (!removeTree(e.filePath(), depth + 1)) {
            return false;
        }
    }
    return QDir().rmdir(folder);
}

// Builds a failed outcome. It sets just the message; the success paths set ok themselves as their
// last step.
Outcome refuse(const QString &message)
{
    Outcome o;
    o.message = message;
    return o;
}

} // namespace

// Lists the template folders in the user's language order without regard to case. A missing root
// gives an empty list.
QStringList templateNames(const QString &templatesRoot)
{
    QStringList names = QDir(templatesRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    return names;
}

// Makes a new component from a template or from the built-in defaults. The steps run from folder
// to data file to list entry, so a listed component already has its data.
Outcome createFesk(const NewFesk &request, const QString &feskRoot, const QString &templatesRoot)
{
    const QString name = feskFolderNameForTitle(request.title);
    if (name.isEmpty() || request.idStem.isEmpty())
        return refuse(QStringLiteral("The title can't be used as a folder name."));
    const QString folder = getNextAvailableDirName(feskRoot + QLatin1Char('/') + name);
    // The name search may end without a free name, hence the check. mkdir() fails on an existing
    // folder, so from here on the folder is known to be new, and the later removeTree() calls
    // can't delete another component.
    if (QFileInfo::exists(folder) || !QDir(feskRoot).mkdir(QFileInfo(folder).fileName()))
        return refuse(QStringLiteral("There is no free folder name for \"%1\" in the components folder.")
                          .arg(request.title));
    const QString templateName = request.templateName.isEmpty() ? QStringLiteral("Blank") : request.templateName;
    // The name becomes part of a path, so it has to pass as a plain folder name. Otherwise source
    // stays empty and no template folder or data is used below.
    const QString source = isFeskDirName(templateName) ? templatesRoot + QLatin1Char('/') + templateName : QString();
    for (const char *file : {"index.html", "fesk.css"})
        QFile::copy(source + QLatin1Char('/') + QLatin1String(file), folder + QLatin1Char('/') + QLatin1String(file));
    // Leaves an entry for each standard subfolder: copied when the template has a real folder of
    // that name, else created empty. A template's link is not followed.
    for (const QString &sub : templateFolders()) {
        const QFileInfo from(source + QLatin1Char('/') + sub);
        if (!source.isEmpty() && from.isDir() && !from.isSymLink())
            copyTree(from.filePath(), folder + QLatin1Char('/') + sub);
        else
            QDir(folder).mkdir(sub);
    }

    // Made before the record because the action text, the data file and the list entry all carry
    // the same ID.
    const QString feskID = makeFeskID(request.idStem, request.feskRef);
    QVariantMap record{{QStringLiteral("feskID"), feskID},
                       {QStringLiteral("feskRef"), request.feskRef},
                       {QStringLiteral("author"), request.author},
                       {QStringLiteral("title"), request.title},
                       {QStringLiteral("description"), QString()},
                       {QStringLiteral("keyword"), QString()},
                       {QStringLiteral("category"), QStringLiteral("misc")},
                       {QStringLiteral("version"), QStringLiteral("1.0.0")},
                       {QStringLiteral("infoURL"), QString()},
                       {QStringLiteral("helpURL"), QString()},
                       {QStringLiteral("updateURL"), QString()},
                       {QStringLiteral("previewStyle"), QStringLiteral("show-description")},
                       {QStringLiteral("framework"), QStringLiteral("all")}};
    // "Blank" never counts as an example, and neither does a template whose data can't be read;
    // both fall to the defaults in the else branch below.
    const std::optional<QVariantMap> example =
        source.isEmpty() || templateName == QLatin1String("Blank")
            ? std::nullopt
            : readFeskDataFile(source + QStringLiteral("/data.fesk"));
    if (example) {
        // The template's action was made for the template's own ID and title, so both are passed
        // along with the new ones.
        record.insert(QStringLiteral("action"),
                      feskTemplateAction(feskRecordText(*example, QStringLiteral("action")),
                                         feskRecordText(*example, QStringLiteral("feskID")),
                                         feskRecordText(*example, QStringLiteral("title")), feskID, request.title));
        record.insert(QStringLiteral("UIArray"), example->value(QStringLiteral("UIArray")).toList());
        record.insert(QStringLiteral("templateValues"), feskRecordText(*example, QStringLiteral("templateValues")));
    } else {
        record.insert(QStringLiteral("action"), feskCreationAction(feskID, request.feskRef, request.title));
        record.insert(QStringLiteral("UIArray"), defaultFeskUIArray());
        record.insert(QStringLiteral("templateValues"), QString());
    }
    QString error;
    // Nothing lists the folder yet, so deleting it takes back the whole creation.
    if (!writeFeskDataFile(folder + QStringLiteral("/data.fesk"), record, feskCreationKeys(), &error)) {
        removeTree(folder);
        return refuse(QStringLiteral("The component's data can't be written: %1").arg(error));
    }
    Outcome o;
    // Takes the name from the folder really made, which can differ from the title's name when that
    // was already in use.
    o.entry = feskIndexEntry(record, QFileInfo(folder).fileName(), true);
    // Any result but Written counts as failure here, and the folder goes, so that no unlisted
    // component stays behind.
    if (FeskIndexStore(feskRoot).appendEntry(o.entry, &error) != FeskIndexStore::Result::Written) {
        removeTree(folder);
        return refuse(QStringLiteral("The list of installed components can't be written."));
    }
    o.ok = true;
    return o;
}

// Copies an installed component under a new folder name, ID and title. Links inside the folder are
// not copied, as copyTree() skips them.
Outcome duplicateFesk(const QString &feskRoot, const QVariantMap &openEntry)
{
    const QString dirName = openEntry.value(QStringLiteral("feskRootDirName")).toString();
    if (!isFeskDirName(dirName))
        return refuse(QStringLiteral("This component has no folder of its own."));
    const QString source = feskRoot + QLatin1Char('/') + dirName;
    // Read before anything is copied, so an unreadable component leaves no folder behind.
    const std::optional<QVariantMap> stored = readFeskDataFile(source + QStringLiteral("/data.fesk"));
    if (!stored)
        return refuse(QStringLiteral("The component's data can't be read."));
    const QString folder = getNextAvailableDirName(source);
    if (QFileInfo::exists(folder) || !copyTree(source, folder))
        return refuse(QStringLiteral("The component can't be copied."));
    // The copy starts from the data on disk and not from openEntry, which is used for the folder
    // name alone.
    QVariantMap record = *stored;
    const QString feskRef = feskRecordText(record, QStringLiteral("feskRef"));
    // The ID has to differ from the original's, since the list tells components apart by it.
    record.insert(QStringLiteral("feskID"), duplicateFeskID(feskRecordText(record, QStringLiteral("feskID")), feskRef));
    // A component titled "Clock" gives "Clock-copy"; copying that one gives "Clock-copy-copy".
    record.insert(QStringLiteral("title"), feskRecordText(record, QStringLiteral("title")) + QStringLiteral("-copy"));
    record.insert(QStringLiteral("feskRootDirName"), QFileInfo(folder).fileName());
    // Replaces the data.fesk that came along with the copy and still holds the original's ID and
    // title.
    if (!writeFeskDataFile(folder + QStringLiteral("/data.fesk"), record, feskRecordKeys())) {
        removeTree(folder);
        return refuse(QStringLiteral("The copy's data can't be written."));
    }
    Outcome o;
    o.entry = feskIndexEntry(record, QFileInfo(folder).fileName(), true);
    if (FeskIndexStore(feskRoot).appendEntry(o.entry) != FeskIndexStore::Result::Written) {
        removeTree(folder);
        return refuse(QStringLiteral("The list of installed components can't be written."));
    }
    o.ok = true;
    return o;
}

// Deletes a component's folder and then its entry. If the folder can't be removed the entry stays,
// so the component is still listed and can be removed in a second try.
Outcome removeFesk(const QString &feskRoot, const QVariantMap &entry)
{
    const QString dirName = entry.value(QStringLiteral("feskRootDirName")).toString();
    // The name is joined to the root and the result deleted with all its content, so anything but
    // a plain folder name is refused, as are names that begin with a dot.
    if (!isFeskDirName(dirName) || dirName.startsWith(QLatin1Char('.')))
        return refuse(QStringLiteral("This component has no folder of its own; nothing was removed."));
    const QFileInfo folder(feskRoot + QLatin1Char('/') + dirName);
    // Canonical on both sides of the comparison, since the components folder may itself be reached
    // through a link. For a root of /data/fesks, the folder /data/fesks/clock has the parent
    // /data/fesks and passes.
    const QString root = QFileInfo(feskRoot).canonicalFilePath();
    if (folder.isSymLink() || (folder.exists() && QFileInfo(folder.canonicalFilePath()).absolutePath() != root))
        return refuse(QStringLiteral("The component's folder lies outside the components folder; nothing was removed."));
    // A folder that is already gone is no error; its entry is still taken off the list.
    if (folder.exists() && !removeTree(folder.filePath()))
        return refuse(QStringLiteral("The component's folder can't be removed."));
    // Missing is accepted here: an entry that isn't in the list is the state this call is meant to
    // reach.
    if (FeskIndexStore(feskRoot).removeEntry(entry.value(QStringLiteral("feskID")).toString())
        == FeskIndexStore::Result::Failed)
        return refuse(QStringLiteral("The list of installed components can't be written."));
    Outcome o;
    o.ok = true;
    o.entry = entry;
    return o;
}

// Lays the edited values over the stored ones and returns the result without writing it. Keys that
// the edit doesn't mention keep their stored values.
QVariantMap editedRecord(const QVariantMap &stored, const QVariantMap &edited, const QString &html)
{
    QVariantMap record = stored;
    for (auto it = edited.cbegin(); it != edited.cend(); ++it)
        record.insert(it.key(), it.value());
    // Converted to its stored form only when it was edited, so an untouched address isn't
    // rewritten.
    if (edited.contains(QStringLiteral("updateURL")))
        record.insert(QStringLiteral("updateURL"), storedUpdateURL(edited.value(QStringLiteral("updateURL")).toString()));
    // Rewrites every hide flag in one form. This runs for unedited flags as well, so a record can
    // differ from the stored one without an edit to them.
    for (const QString &flag : feskHideFlagKeys())
        record.insert(flag, feskHideFlag(record, flag));
    // The wrapper is made again only when what it carries changed.
    bool same = html == cleanHTMLFeskData(feskRecordText(stored, QStringLiteral("action")));
    // These four values go into generateFeskHTML() with the HTML. Editing just the description
    // leaves the stored action as it was; a new title or version makes it again. A further value
    // passed to the generator must be added here too.
    for (const char *key : {"feskID", "title", "version", "UIArray"})
        same = same && stored.value(QLatin1String(key)) == record.value(QLatin1String(key));
    if (!same)
        record.insert(QStringLiteral("action"),
                      generateFeskHTML(feskRecordText(record, QStringLiteral("feskID")),
                                       feskRecordText(record, QStringLiteral("title")),
                                       feskRecordText(record, QStringLiteral("version")),
                                       record.value(QStringLiteral("UIArray")).toList(), html));
    return record;
}

// Saves the edits to the data file and the list. Every check comes before the first write, so a
// refused save changes nothing on disk. On failure the reason goes to *message, which must not be
// null.
SaveResult saveFesk(const QString &feskRoot, const QVariantMap &openEntry, const QVariantMap &edited,
                    const QString &html, QString *message)
{
    const QString dirName = openEntry.value(QStringLiteral("feskRootDirName")).toString();
    const QString feskID = openEntry.value(QStringLiteral("feskID")).toString();
    const QString dataPath = feskRoot + QLatin1Char('/') + dirName + QStringLiteral("/data.fesk");
    // The record is read afresh, so the edits go on top of what the file holds now and not on the
    // possibly older openEntry.
    const std::optional<QVariantMap> stored = isFeskDirName(dirName) ? readFeskDataFile(dataPath) : std::nullopt;
    if (!stored) {
        *message = QStringLiteral("The component's data can't be read; nothing was saved.");
        return SaveResult::Failed;
    }
    const QVariantMap record = editedRecord(*stored, edited, html);
    // Equal values skip both writes, unless the open entry has no framework value; then the save
    // goes on and the list gets a newly made entry.
    if (sameFeskRecordValues(*stored, record) && openEntry.contains(QStringLiteral("framework")))
        return SaveResult::Unchanged;
    const FeskIndexStore store(feskRoot);
    const QString newID = feskRecordText(record, QStringLiteral("feskID"));
    bool listed = false, taken = false;
    for (const QVariant &v : store.entries()) {
        const QString id = v.toMap().value(QStringLiteral("feskID")).toString();
        // One pass answers two questions: is the component still listed under its old ID, and does
        // another one already use the new ID? Without the newID != feskID part, a save that keeps
        // its ID would find itself and be refused.
        listed |= id == feskID;
        taken |= newID != feskID && id == newID;
    }
    // Two components of one ID could no longer be told apart.
    if (newID.isEmpty() || taken) {
        *message = QStringLiteral("Another installed Fesk has the ID \"%1\"; nothing was saved.").arg(newID);
        return SaveResult::Failed;
    }
    // Checked before the data file is written, so a component removed in the meantime isn't half
    // saved.
    if (!listed) {
        *message = QStringLiteral("This component is no longer in the list of installed components; nothing was saved.");
        return SaveResult::EntryGone;
    }
    QString error;
    if (!writeFeskDataFile(dataPath, record, feskRecordKeys(), &error)) {
        *message = QStringLiteral("The component's data can't be written: %1").arg(error);
        return SaveResult::Failed;
    }
    // Looked up by the old ID while the new entry carries the new one. Changing "a1" to "b2"
    // therefore replaces the "a1" entry instead of adding a second.
    switch (store.putEntry(feskID, feskIndexEntry(record, dirName, true), false, &error)) {
    case FeskIndexStore::Result::Written:
        return SaveResult::Written;
    // Can still happen after the check above, if the entry went away between reading the list and
    // writing it. The data file has been written by then.
    case FeskIndexStore::Result::Missing:
        *message = QStringLiteral("This component is no longer in the list of installed components.");
        return SaveResult::EntryGone;
    case FeskIndexStore::Result::Failed:
        break;
    }
    *message = QStringLiteral("The list of installed components can't be written.");
    return SaveResult::Failed;
}

// Packs a component's folder into an extension file. A folder without data.fesk is refused with a
// text in *error, so the pointer must be valid.
QString packFesk(const QString &folder, const QString &target, QString *error)
{
    if (!QFileInfo(folder + QStringLiteral("/data.fesk")).isFile()) {
        *error = QStringLiteral("Couldn't compile this directory to a custom Fesk, it is missing key components.");
        return {};
    }
    // Finder on macOS leaves this file in folders it has shown. It is deleted from the component's
    // folder itself, at the top level, to keep it out of the package; its absence is no error.
    QFile::remove(folder + QStringLiteral("/.DS_Store"));
    return compileExtension(QStringLiteral("zex"), folder, target, error);
}

// The names replaceFeskImage() writes below assets. The switch has no default, so compilers can
// warn when a new image kind is left out.
QString feskImageFileName(FeskImage which)
{
    switch (which) {
    case FeskImage::Icon:
        return QStringLiteral("icon.png");
    case FeskImage::Icon2x:
        return QStringLiteral("icon@2x.png");
    case FeskImage::Cursor:
        return QStringLiteral("cursor.png");
    case FeskImage::Cursor2x:
        return QStringLiteral("cursor@2x.png");
    }
    return {};
}

// Side length in pixels of the square image; each 2x kind is double its plain one.
int feskImageSide(FeskImage which)
{
    switch (which) {
    case FeskImage::Icon:
        return 60;
    case FeskImage::Icon2x:
        return 120;
    case FeskImage::Cursor:
        return 30;
    case FeskImage::Cursor2x:
        return 60;
    }
    return 0;
}

// Fits any readable image into the square that this kind needs and saves it as PNG over the old
// one. If the source can't be read, the old image stays untouched.
bool replaceFeskImage(const QString &folder, FeskImage which, const QString &source)
{
    QImageReader reader(source);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    const int side = feskImageSide(which);
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the margins beside a non-square picture are never
    // painted over.
    square.fill(Qt::transparent);
    // Keeps the proportions and also enlarges small pictures. For a side of 60, a 200 × 100
    // picture is drawn 60 × 30 at (0, 15), with transparent bands above and below.
    const QSizeF drawn = QSizeF(image.size()).scaled(side, side, Qt::KeepAspectRatio);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn), image);
    // Ends painting before the image is saved, so nothing is still drawing on it.
    painter.end();
    QDir().mkpath(folder + QStringLiteral("/assets"));
    return square.save(folder + QStringLiteral("/assets/") + feskImageFileName(which), "PNG");
}

// Adds a file or a folder from elsewhere to a component's folder under its own name. It never
// replaces an entry that is already there.
bool copyIntoFolder(const QString &source, const QString &folder)
{
    const QFileInfo from(source);
    const QString name = from.fileName();
    // The name is empty for a path that ends in a slash, and the target would then be the folder
    // itself.
    if (name.isEmpty() || !from.exists() || from.isSymLink())
        return false;
    const QString target = folder + QLatin1Char('/') + name;
    // exists() follows links and says no for one whose target is gone, so a broken link of that
    // name needs the second test.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return false;
    return from.isDir() ? copyTree(from.absoluteFilePath(), target) : QFile::copy(from.absoluteFilePath(), target);
}

bool removeFromFolder(const QString &folder, const QString &name)
{
    // The name must be a single entry of this folder. An empty name or "." would mean the folder
    // itself, and ".." or a separator could lead out of it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return false;
    const QFileInfo entry(folder + QLatin1Char('/') + name);
    // A link to a folder also counts as a folder for isDir(), so links are handled first and just
    // the link is removed.
    if (entry.isSymLink() || !entry.isDir())
        return QFile::remove(entry.filePath());
    return removeTree(entry.filePath());
}

// Tells why a listed component can't be used, or returns an empty text when nothing is wrong. The
// checks go from folder name to data to page, and the first problem found is the one reported.
QString unreadableReason(const QString &feskRoot, const QVariantMap &entry)
{
    const QString dirName = entry.value(QStringLiteral("feskRootDirName")).toString();
    if (!isFeskDirName(dirName))
        return QStringLiteral("no folder of its own");
    const QString folder = feskRoot + QLatin1Char('/') + dirName;
    QString error;
    if (!readFeskDataFile(folder + QStringLiteral("/data.fesk"), &error))
        return QStringLiteral("data.fesk can't be read");
    if (!QFileInfo(folder + QStringLiteral("/index.html")).isFile())
        return QStringLiteral("index.html is missing");
    return {};
}

} // namespace zunds::feskbuilder
