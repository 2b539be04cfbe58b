#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

// The files a component brings to a project: attachment records {Name, Path,
// and with embedding Data and modDate {NSFileModificationDate}, feskID} in a
// page's attachments, the project's (projectAttachmentArray) and the media
// list (projectMediaAttachmentArray). Pure operations over those lists;
// callers change the project's containers on the main thread.

// Embedded files are read only up to this size.
inline constexpr qint64 kMaxEmbeddedFeskFileBytes = 16 * 1024 * 1024;
// An include or resource folder is walked at most this deep and this far.
inline constexpr int kMaxFeskFolderDepth = 16;
inline constexpr int kMaxFeskFolderFiles = 2000;

enum class FeskFileKind
{
    Code,  // js, css, php, json: page or project attachments
    Media, // images, sounds, videos: the media list
    Other, // not attached
};
FeskFileKind feskFileKind(const QString &fileName);

// A message's scope flag: true, a non-zero number, "1", "true", "yes".
bool feskScopeFlag(const QVariant &value);

// The record of one file: {Name, Path}, with Data and modDate when
// `embed` and the file is a regular file within the size cap, and feskID
// when given.
QVariantMap feskAttachmentRecord(const QString &path, const QString &name, const QString &feskID, bool embed);

// The regular files under a folder, in name order per folder: links are
// not followed, the walk stops at the depth and file limits.
QStringList feskFolderFiles(const QString &folder);

// Attaches (or detaches) every file of a component folder: code files to
// `target`, media files to `media`. A code record kept under an earlier
// support folder stands in for the new path. Answers whether `target` changed.
bool toggleFeskIncludes(const QString &folder, const QString &feskID, bool remove, bool embed,
                        QVariantList &target, QVariantList &media);

// The file a component's script names for `resource`/`projectResource`:
// "<folder>/resources/<name>" for one plain name (no separator, not "." or
// "..", no control character). When it exists it must be a regular file
// whose real path lies inside the resources folder. Empty with `why` set
// otherwise.
QString feskResourcePath(const QString &componentFolder, const QString &name, QString *why);

// The page resource rule: "add" replaces a record with the same Path or
// appends; any other action removes the record in either form.
bool applyPageResource(QVariantList &attachments, const QString &action, const QVariantMap &plain,
                       const QVariantMap &full);
// The project resource rule (also the page handler's global branch):
// "add" appends unless equal to one present; else every equal one goes.
bool applyProjectResource(QVariantList &attachments, const QString &action, const QVariantMap &plain,
                          const QVariantMap &full);

// The display name of a component that is not installed: the id up to its
// last "-", without "pelmora-", blanks for "-", each word capitalised.
QString missingFeskName(const QString &feskID);

// Renews the embedded copies of a component's include files in an
// attachment list: records of the include folder (at its top) whose file
// changed since it was embedded take the file's bytes and date again, and a
// record kept under an earlier support folder moves to the current one.
// Records that never had a date are renewed. Answers whether any changed.
bool refreshEmbeddedIncludes(QVariantList &attachments, const QString &includeFolder);

} // namespace zunds
