#pragma once

#include "assets/workingcopies.h"
#include "model/archive/archivevalue.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zunds {

struct ProjectState;
struct SessionContainers;

// One entry of the missing-asset list: a reference whose file is gone.
struct MissingAsset
{
    QString path;      // the reference as the project stores it
    QString type;      // "image", an extension, "project-attachment", "attachment", "logo", ...
    QString pageIndex; // "all", or the page's index for a page attachment
    bool operator==(const MissingAsset &o) const
    {
        return path == o.path && type == o.type && pageIndex == o.pageIndex;
    }
};

// A reference repaired: the old path, where it is now, and what refers to it.
struct AssetReconnection
{
    QString newPath;
    QString oldPath;
    QString oldType;
    QString oldPage = QStringLiteral("all");
    QVariantMap toMap() const;
    static AssetReconnection fromMap(const QVariantMap &map);
};

// The last library build's path fixes, as the canvas takes them: three
// lists joined by "*0*IMAGE**URL*0*", matched by position.
struct PathFixTexts
{
    QString fixedPaths, origPaths, origPathsEscaped;
    bool isEmpty() const { return fixedPaths.isEmpty() && origPaths.isEmpty(); }
};

// A file found in a new place by a library build: the record's stored path,
// the path found, and the path the canvas knows.
struct AssetPathFix
{
    QString masterAssetPath, fixedPath, origPath;
};

// The chosen image that a chooser hands to the document.
struct ChosenImage
{
    QString targetImage; // escaped path (a working copy for an embedded asset), or a web address
    QString timestamp;   // "" or "?timestamp=N"
    bool pattern = false;
};

// A local file's bytes as an embedded asset stores them: recompressed when
// `compress` and the user's settings allow; empty when the file cannot be
// read. Touches nothing but the file: safe on any thread.
QByteArray readAssetBytes(const QString &path, bool compress);
// An embedded-asset record {data, name, path, modDate} for a local file, its
// bytes recompressed when `compress` and the user's settings allow; nothing
// when the file cannot be read. Touches nothing but the file: safe on any thread.
std::optional<archive::Value> makeEmbeddedRecord(const QString &path, bool compress);

// The asset operations of the document window: the library build when a
// project opens, working copies and embedding, adding and deleting assets,
// missing and unused assets, the linked files followed on disk, and the
// hand-over of a chosen image. Headless: everything it needs of the window
// comes through `Host`; what it changes is the open projects' containers.
// Everything runs on the main thread; downloads run in the background and
// report back here.
class AssetDocument : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<QString()> activeProjectID;
        // Runs `apply` on an open project's containers (file and session);
        // false when no open project has the identifier.
        std::function<bool(const QString &projectID,
                           const std::function<void(ProjectState &, SessionContainers &)> &apply)>
            withProject;
        std::function<QString(const QString &projectID)> projectFilePath;
        std::function<QStringList()> openProjectIDs;
        // Scripts for a project's canvas, and for the code-page view.
        std::function<void(const QString &projectID, const QString &script)> executeJS;
        std::function<void(const QString &script)> executeCodePageJS;
        std::function<void(const QString &projectID)> setProjectStateUnsaved;
        // A background project's change log and its "assets-to-embed" list.
        std::function<void(const QString &projectID, const QString &change)> logBackgroundChange;
        std::function<void(const QString &projectID, const QStringList &paths)> queueAssetsToEmbed;
        // Alerts.
        std::function<bool(const QString &message, const QString &title, const QString &first,
                           const QString &second)>
            callBackAlert;
        std::function<void(const QString &message)> alertHandler;
        std::function<void(const QString &message)> errorAlert;
        std::function<void(const QString &message, const QString &userDefaultKey)> alertWithHideOption;
        std::function<void(const QString &text, const QString &type)> addNewNotification;
        // Document state read when routing a chosen image.
        std::function<QString()> selectionType;
        std::function<bool()> activePageIsCodePage;
        std::function<bool()> projSettingsOpen;
        std::function<bool()> pageSettingsOpen;
        // Files the document follows on disk.
        std::function<void(const QString &path)> watchFile;
        // Opens the image editor on a file or web address.
        std::function<void(const QString &path)> openImageEditor;
        // Drops the section background rules whose image is no project asset
        // any more (a round trip through the canvas).
        std::function<void()> cleanBackgroundClasses;
        // Plays one of the program's sounds by name ("Funk", "Glass").
        std::function<void(const QString &name)> playSound;
        // The canvas's handling of a pasted picture (stored as an asset and
        // placed on the page when the project embeds new assets).
        std::function<void(const QImage &image, bool replaceMode)> processPasteImageData;
        QString supportFolder;
        QString resourceRoot;
    };

    explicit AssetDocument(Host host, QObject *parent = nullptr);
    ~AssetDocument() override;

    Host &host() { return m_host; }
    QString supportFolder() const { return m_host.supportFolder; }
    QString activeProjectID() const { return m_host.activeProjectID ? m_host.activeProjectID() : QString(); }
    QString resourceRoot() const { return m_host.resourceRoot; }

    // The active project's working copies (read from its session).
    WorkingCopies workingCopies(const QString &projectID = {}) const;

    // --- opening a project (assetlibrary.cpp) ---
    // The library build: moved files repaired, gone ones listed, working
    // copies made, linked files watched. Opens the missing-asset window
    // (missingAssetsFound) or closes it (missingAssetsCleared).
    void generateAssetLibrary(const QString &projectID);
    // The version-2 asset list turned into records, then the same checks.
    void updateLegacyAssetArray(const QString &projectID, const QString &legacyText);
    // What a freshly read project file needs: the legacy migration or the
    // library build, then the record migration of files of version 5 or older.
    void projectOpened(const QString &projectID, const QString &versionUsed, const QString &legacyText);
    // The attachment and project-setting image check (adds to the missing list).
    void checkForMissingAttachments(const QString &projectID);
    const QList<MissingAsset> &missingAssets() const { return m_missing; }
    void setMissingAssets(const QList<MissingAsset> &list) { m_missing = list; }
    void removeMissingAssetAt(int index);
    const PathFixTexts &pathFixTexts() const { return m_pathFixes; }
    // Sends the last build's path fixes to the canvas again.
    void assetPathFixed();
    // Makes the registered working copies and points the canvas at them.
    void moveAssetsToLocalTempForUse(const QString &projectID);

    // --- embedding (assetembedding.cpp) ---
    // Embeds one asset of the active project; false when nothing was embedded.
    bool convertAssetToData(const QString &path, bool compress);
    // What became of an embedding run in the background.
    enum class EmbedOutcome
    {
        Embedded,      // stored, or the asset had been embedded meanwhile
        Failed,        // the file could not be read, or nothing was stored
        Gone,          // the project no longer holds the asset
        ProjectClosed, // the project was closed before the bytes arrived
    };
    // convertAssetToData without blocking the window: a local file is read
    // (and recompressed) by a worker thread, a web address is downloaded, and
    // the bytes are stored on the main thread when they arrive, into the
    // project that was active at the start (also when another project has
    // become active since), provided it is still open and still holds the
    // asset. An asset embedded meanwhile (by "Embed All") is not stored twice.
    // The bytes are stored whether or not `context` is still there; `done`
    // runs on the main thread unless `context` has gone by then.
    void convertAssetToDataInBackground(const QString &path, bool compress, QObject *context,
                                        std::function<void(EmbedOutcome)> done);
    void bulkEmbedAssets();
    // Embeds bytes for an asset record of the active project (or of the open
    // project `projectID`) at `path` (flagged, stored, given a working copy);
    // false when nothing was stored.
    bool embedBytes(const QString &path, const QByteArray &bytes, const QString &projectID = QString());
    void removeDupEmbeddedAssets();
    // Finishes embeddings a background step made (records flagged, copies made).
    void completeEmbeddedRecords(const QString &projectID);
    // The canvas stops using a working copy and it is deleted.
    void resetExternalDriveAssetInDoc(const QString &copyPath);

    // --- adding and deleting (assetadddelete.cpp) ---
    void addedNewAsset(const QString &path);
    // New assets are in the active project's list (and embedded when it
    // embeds): the notice for linked files, the manager told, the project unsaved.
    void assetsTakenIn(bool embedded);
    void addReconnectedAsset(const QString &path);
    // Makes a record and stores it (end of the list, or first).
    QString addItemToProjAsset(const QString &path, const QString &groups, bool append);
    // Clears every reference to `assetToDelete` (settings images, class
    // rules, the canvas, section backgrounds). The record itself is removed
    // by the caller.
    void deleteAsset(const QString &assetToDelete);
    bool removeAllProjectAssets();
    void refreshImgOnDesignCanvas(const QString &path);
    void refreshImage(const QString &path);
    // The automation bridge's request; `reply` gets {added, failed, error}.
    void addAssetWithWithMCP(const QVariantMap &request, std::function<void(QVariantMap)> reply);
    // Assets added or removed: the manager shows them again.
    void checkIfNewAssetIsOnExternalDrive(const QString &path);
    void processExternalDriveAssetCheck(const QString &path);
    // A large image was refused: the warning, with the offer to edit it in
    // the image editor for JPEG and PNG files.
    void largeImageEditInAppPrompt(const QString &path);
    void openImageEditor(const QString &path);

    // --- repair (assetrepair.cpp) ---
    void processUpdateMissingAssetPath(const AssetReconnection &record);
    void removeMissingAssetFromProject(const QString &type, const QString &path, const QString &page);
    // The document window's side of removing a missing entry from the project.
    void removeAssetFromProjectAssetsArray(const QString &path, const QString &type, const QString &page);
    // The missing-asset window's record update (new path, old path).
    void replaceAssetRecordPath(const QString &newPath, const QString &oldPath);

    // --- unused assets and watching (assetwatch.cpp) ---
    // Starts the unused search: candidates go to the canvas, whose answer
    // comes back through handleUnusedAssets.
    bool getUnusedAssets();
    void handleUnusedAssets(const QStringList &paths);
    // Removes one asset listed as unused (record, working copy, embedded bytes).
    void deleteUnusedAsset(const QString &path);
    void fileDidChange(const QString &oldPath, const QString &newPath);
    void updateProjectAssetsArray(const QString &newPath, const QString &oldPath);
    // Watches the linked local files of a project.
    void watchLinkedAssets(const QString &projectID);

    // --- pasted content's assets and the bridge's queries (pastedassets.cpp) ---
    // Gives each asset of content pasted from project `sourceProjectID` a
    // place in the active project. `assets` are asset records or embedded-
    // asset records of the source ({path, id?} or {data, name, path, modDate});
    // `staged` are {original, temp} pairs of the source's working copies.
    // The path replacements the caller applies to the pasted content:
    // {old, oldEscaped, oldCSS, oldCSSEscaped, new}.
    QVariantList insertPastedAssets(const QVariantList &assets, const QVariantList &staged,
                                    const QString &sourceProjectID);
    // An open project's asset records as the bridge lists them (empty for a
    // project that is not open).
    QVariantList getProjectAssets(const QString &projectID);
    // The chosen image assets, at most 2048 pixels a side, as Base64 PNG or
    // JPEG: {id, name, type "image", data, mimeType, size}.
    QVariantList getProjectAssetData(const QString &projectID, const QStringList &assetIDs);

    // --- a chosen image (assetchoice.cpp) ---
    void setImageInDoc(const ChosenImage &chosen);
    void checkBackgroundVideoSize(const QString &body);

Q_SIGNALS:
    // The missing list has entries: the missing-asset window shows it.
    void missingAssetsFound();
    void missingAssetsCleared();
    void unusedAssetsFound(const QStringList &paths);
    // The assets of the active project changed: the manager shows them again.
    void assetsChanged();
    // Audio or download assets changed (inspector and interaction menus).
    void mediaAssetsChanged(const QString &path);
    // The class rules were searched for a deleted asset (and cleaned).
    void classRulesChecked();

private:
    friend class AssetLibraryBuild;
    bool withActive(const std::function<void(ProjectState &, SessionContainers &, WorkingCopies &)> &fn);
    bool withProjectCopies(const QString &projectID,
                           const std::function<void(ProjectState &, SessionContainers &, WorkingCopies &)> &fn);
    void takeInAsset(const QString &path, bool reconnected);
    void js(const QString &script);
    void js(const QString &projectID, const QString &script);
    void unsaved();
    void addMissing(const MissingAsset &entry, bool unlessPresent = true);
    void showOrCloseMissingWindow();
    void checkClassesForRemovedAsset(const QString &assetToDelete);
    // deleteAsset without the background clean-up (a batch cleans once).
    void removeAssetUses(const QString &assetToDelete);
    void checkForProjectSettingsAsset(const QString &assetToDelete);
    void applyLegacyFixes(const QString &projectID, const QStringList &legacyPaths);
    void offerLegacyDownload(const QString &projectID, const QStringList &legacyPaths);
    // Sends the fixes to the canvas (and keeps them for assetPathFixed);
    // with `updateRecords` the records follow them too.
    void applyPathFixes(const QString &projectID, const QList<AssetPathFix> &fixes, bool updateRecords);

    Host m_host;
    QList<MissingAsset> m_missing;
    PathFixTexts m_pathFixes;
    bool m_legacyMigrated = false;
    // While a project opens: the page's path rewrites are part of opening it.
    bool m_opening = false;
};

} // namespace zunds
