#pragma once

#include "model/archive/archivevalue.h"
#include "model/text/csstidy.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

struct ProjectState;
struct SessionContainers;

// The working copies of an open project: local files the program owns, in
// the support folder's "tempAssetStorage", that the canvas loads in place of
// an embedded asset (whose bytes live only in the project file) or an asset
// on a removable volume. Each entry pairs the asset's stored path, that path
// escaped as page markup holds it, and its working copy's path; the three
// always move together. The session keeps them as three parallel lists,
// which fromSession/storeInto read and write.
class WorkingCopies
{
public:
    struct Entry
    {
        QString source;        // the asset's path as stored (absolute, unescaped)
        QString escapedSource; // safeEscapeString(source)
        QString copy;          // the copy's path, replaceNoneASCIIChars-escaped; "" until made
    };

    explicit WorkingCopies(QString supportFolder = {});
    static WorkingCopies fromSession(const SessionContainers &session, const QString &supportFolder);
    void storeInto(SessionContainers &session) const;
    // The pairs storage uses to turn copies back into stored paths.
    TempAssetPaths tempAssetPaths() const;

    QString supportFolder() const { return m_support; }
    // "<support>/tempAssetStorage", the root every copy lives under.
    QString rootFolder() const;
    // "<support>/tempAssetStorage/ExternalDrives/embedded-zunds-assets".
    QString embeddedFolder() const;

    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    int indexOfSource(const QString &source) const;
    // By the copy's path, escaped or not.
    int indexOfCopy(const QString &copyPath) const;

    // Registers `path` for a working copy when `embedded` is on or it lies on
    // an external volume, unless it is registered already; true when it was.
    bool registerSource(const QString &path, bool embedded);
    // Makes the working copy of entry `index` (a linked file is copied, an
    // embedded one written from its bytes), never over an existing file: a
    // taken name gets the next free one. The copy's escaped path, or "" (with
    // `error` set) when it could not be made or would leave the root.
    QString makeCopy(int index, const ProjectState &state, QString *error = nullptr);
    // Makes the copies still missing, in order; the indexes that got one.
    QList<int> makeMissingCopies(const ProjectState &state);
    // Forgets entry `index`; with `deleteFile` its copy is deleted too (only
    // inside the root, never following a link).
    void removeEntry(int index, bool deleteFile);
    // Forgets the copy of a source and deletes it when it lies under
    // "tempAssetStorage/ExternalDrives"; false when the source has none.
    bool removeUnusedTempAsset(const QString &source);
    // Renames the embedded copy of `source` (a rename of the asset): the
    // entry takes `newSource` and the moved copy. The new copy path, or "".
    QString renameEntry(const QString &source, const QString &newSource, const QString &newCopyPath);
    void clear() { m_entries.clear(); }

    // --- path helpers ---
    // A registered source's copy (escapes undone); the text otherwise.
    QString checkIfPathHasATempPath(const QString &path) const;
    // A copy's source; the text otherwise.
    QString getTempAssetOriginalPath(const QString &text) const;
    // Every copy path in `text` turned back into its escaped source.
    QString resetTempAssetPaths(const QString &text) const;
    // Every copy path in `text` (escapes undone) turned into "img/<file name>".
    QString cleanTempAssetPaths(const QString &text) const;
    // For a missing file on an external volume, where its copy would be.
    QString checkForBrokenTempPath(const QString &path) const;
    // The embedded copy of the same file name when one exists; the path otherwise.
    QString getEmbeddedAssetPath(const QString &path) const;
    // A path that names an embedded copy, mapped to the stored path of the
    // first embedded record of that file name; other texts unchanged.
    static QString checkForEmbededStorageString(const QString &text, const archive::Value &embeddedRecords);
    // What applyCodePageCanvasAssetPaths made loadable, back as the page's
    // code writes it: markup the code page's preview hands back.
    QString storedCodePageAssetPaths(const QString &text, const ProjectState &state, const QString &resourceRoot) const;
    // A code page's "./img/<name>" and "{app-placeholders}" made loadable.
    QString applyCodePageCanvasAssetPaths(const QString &text, const ProjectState &state,
                                          const QString &resourceRoot) const;

    // Where the copy of `source` goes (before a free name is chosen); "" when
    // the source would lead outside the root.
    QString copyTarget(const QString &source, bool embedded) const;
    // Whether `path` lies inside the root (cleaned, and through links).
    bool insideRoot(const QString &path) const;

    // Empties "tempAssetStorage/ExternalDrives" of every entry not named by
    // one of `openProjectIDs`.
    static void clearTempAssetDir(const QString &supportFolder, const QStringList &openProjectIDs);

private:
    QString m_support;
    QList<Entry> m_entries;
};

// Deletes a regular file (or a link itself, never its target) when it lies
// inside `root`; false when it is outside, a folder, or the delete failed.
bool removeFileInside(const QString &path, const QString &root);

} // namespace zunds
