#pragma once

#include "model/backup/backupsource.h"
#include "model/project/projectstate.h"
#include "model/text/canvasstate.h"
#include "model/text/csstidy.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zunds {

class BackupVault;
class FileWatcher;
struct ProjectFileLoad;
struct ProjectStartContent;
class ScriptView;
class ZundsDocument;
struct ProjectState;

// The canvas's save parts, with the project's stored swatch CSS in place
// of the canvas's while the colour system has not pushed the project's swatch
// CSS to its canvas since the load.
CanvasSaveParts keepStoredSwatchCSSUntilPushed(const QString &projectID, const ProjectState &state,
                                               CanvasSaveParts parts);

// The document's files: opening project files into canvases, saving the
// active project back, the new-project values every load starts from, and the
// waiting-file list. It lives as a child of its ZundsDocument and works without
// a screen; the window hands it a canvas factory and a save-location chooser.
class ProjectFiles : public QObject, public BackupSource
{
    Q_OBJECT
public:
    // What the document knows of one open project's file. The project's
    // containers are not here: they live where `projectState()` finds them.
    struct Record
    {
        QString path; // the document path; empty for a project without a file
        // The name shown for a project without a file (a duplicate's "… Copy").
        QString untitledName;
        bool structureMigrated = false; // loaded from an older file structure
        bool loadFinished = false;
        // An older project's page table and page texts, handed to the pages
        // once its canvas shows it.
        QVariantMap oldProjectPages;
    };

    explicit ProjectFiles(ZundsDocument &document);
    ~ProjectFiles() override;

    // The files object of a document, made on first use.
    static ProjectFiles &of(ZundsDocument &document);

    using CanvasFactory = std::function<ScriptView *(const QString &projectID)>;
    void setCanvasFactory(CanvasFactory factory) { m_makeCanvas = std::move(factory); }
    // Asks for a save location (suggested path); nothing when cancelled.
    using SaveLocationChooser = std::function<std::optional<QString>(const QString &suggestedPath)>;
    void setSaveLocationChooser(SaveLocationChooser chooser) { m_chooseSaveLocation = std::move(chooser); }
    // A step before the canvas is asked for its save: the active page's
    // thumbnail when it is out of date. It must call `done` once; a save
    // waits at most five seconds for it.
    using BeforeSaveCapture = std::function<void(const QString &projectID, std::function<void()> done)>;
    void setBeforeSaveCapture(BeforeSaveCapture capture) { m_beforeSaveCapture = std::move(capture); }
    void setBackupVault(BackupVault *vault);
    BackupVault *backupVault() const;
    void setFileWatcher(FileWatcher *watcher);
    FileWatcher *fileWatcher() const;
    // Where the containers of each open project live. A document with project
    // tabs points this at the tabs' live project and cached snapshots, so a
    // project's state exists once and a save writes what anything else wrote
    // into it. Without a lookup the files keep the containers themselves.
    // Set it before the first project opens.
    using StateLookup = std::function<ProjectState *(const QString &projectID)>;
    void setStateLookup(StateLookup lookup);
    ProjectState *projectState(const QString &projectID);
    const ProjectState *projectState(const QString &projectID) const;
    // The state of the project the document shows; null without one.
    ProjectState *activeProjectState();
    // The working copies of a project's assets that a save turns back into
    // their stored paths (none when unset).
    using TempAssetPathsProvider = std::function<TempAssetPaths(const QString &projectID)>;
    void setTempAssetPathsProvider(TempAssetPathsProvider provider) { m_tempAssetPaths = std::move(provider); }
    // The window's working view, shown while a project is saved: `show`
    // puts it up with a text unless another operation has it up already,
    // `hide` takes down what `show` put up.
    struct WorkingView
    {
        std::function<void(const QString &text)> show;
        std::function<void()> hide;
    };
    void setWorkingView(WorkingView view) { m_workingView = std::move(view); }

    // --- reset ---
    // New-project values of the project containers and the document's
    // session values; every load and every new project starts from these.
    void resetGlobals();
    ProjectState newProjectState() const;
    // Clears session state before another project is read in.
    void softReset();
    // Returns the canvas and the window to the empty state (a new project,
    // the last project closed, a load abandoned with nothing open).
    void refreshAPP();

    // --- opening ---
    // Adds files to the waiting list and starts opening them one by one.
    void openFiles(const QStringList &paths);
    // Installs a package file that is not a project (a section package);
    // answers false for files it does not take.
    void setPackageOpener(std::function<bool(const QString &path)> opener) { m_packageOpener = std::move(opener); }
    // The opener set so far, so another installer can go before it
    std::function<bool(const QString &path)> packageOpener() const { return m_packageOpener; }
    QStringList waitingFileArray() const { return m_waitingFiles; }
    void processFile(const QString &path);
    // Opens `path` in a new canvas, or selects the project already holding it.
    // False, after the file-error alert, when the file cannot be read.
    bool processOpenZundsDoc(const QString &path);
    void loadNextProject();
    // A new project without a file, in a new canvas; its identifier.
    QString createNewZundsProject();
    // Opens `path` and reports once: after the project has loaded (or was
    // open already and is now selected), or with the reason it failed.
    void openProjectReporting(const QString &path, std::function<void(bool ok, const QString &error)> done);
    // Opens a site template's project file as a new project without a file:
    // it is not noted among the recent documents, and neither watched nor
    // backed up under the template's path. Reports like openProjectReporting.
    void openSiteTemplate(const QString &path, std::function<void(bool ok, const QString &error)> done);
    // A project made outside the load road (a duplicate): it has no file yet.
    void registerProject(const QString &projectID, const QString &untitledName = QString());
    void setUntitledName(const QString &projectID, const QString &name);
    // Forgets a closed project.
    void forgetProject(const QString &projectID);

    // --- saving ---
    void saveDoc();
    void saveAsDoc();
    // Writes the active project with the canvas's save answer `saveAnswer`
    // to `path` (the document path when empty). True when the file holds it.
    bool saveDataToZundFile(const QVariant &saveAnswer, const QString &path = QString());
    bool saveInProgress() const { return m_saveInProgress; }
    // Saves the active project for a close or quit waiting on it (Save, or the
    // save panel for a project without a file) and reports how that ended;
    // only Saved lets the close go on.
    enum class SaveResult
    {
        Saved,
        PanelCancelled,
        Failed,
    };
    void saveBeforeClose(std::function<void(SaveResult)> done);
    // Writes the active page's picture as the file's thumbnail in the
    // freedesktop cache; false when the page has no picture.
    bool setFilePreviewImage(const QString &projectID, const QString &path);
    static QString thumbnailPathFor(const QString &path);

    // A watched project file was moved or renamed outside the program: the
    // project follows it to `newPath` when a file is there. True when a
    // project's path changed.
    bool projectFileMoved(const QString &oldPath, const QString &newPath);

    // --- what the window shows ---
    const Record *record(const QString &projectID) const;
    QString documentPath(const QString &projectID) const;
    QString projectName(const QString &projectID) const;
    // A project's name as its tab shows it: a file's name without ".zund",
    // a copy's name as given ("Site.zund Copy"), "New Project" while it has
    // neither.
    QString displayName(const QString &projectID) const;
    // The project's name without any ".zund", with " - Edited" while it has
    // unsaved changes; "Zunds" for a project without a name (new, edited or
    // not) and when no such project is open. Without an identifier: the
    // active project's.
    QString windowTitle(const QString &projectID) const;
    QString windowTitle() const;
    QStringList recentDocuments() const;

    // --- BackupSource ---
    QString documentPath() const override;
    bool hasUnsavedChanges() const override;
    void writeArchiveTo(const QString &path, WriteDone done) override;

Q_SIGNALS:
    void projectLoaded(const QString &projectID, const QString &path);
    // A project file was read into a project (before projectLoaded): the
    // version it was read as and its version-2 asset list, for the steps
    // that follow once its canvas shows it.
    void projectFileRead(const QString &projectID, const QString &versionUsed, const QString &legacyAssetText);
    // An open that ended without a project, with the reason.
    void projectLoadFailed(const QString &path, const QString &reason);
    // Every save ends here; a close or quit that waited on the save goes on
    // only when `ok` is true.
    void saveFinished(const QString &projectID, bool ok, const QString &error);
    void titleChanged();
    void recentDocumentsChanged();
    // The document took its new-project values (a new project, the last
    // project closed): what follows the project (preview mode, the preview
    // server, the snapshot view) starts afresh too.
    void globalsReset();
    // refreshAPP ran: the window brings its controls back to the empty state
    // (the project settings on their general tab, the page settings sheet's
    // remembered tab forgotten, the default swatch and page menu, writer
    // mode left).
    void appRefreshed();

private:
    Record *activeRecord();
    // Hands a project's containers to their owner once the document holds the project.
    void adoptProjectState(const QString &projectID, ProjectState state);
    bool failOpen(const QString &path, const QString &reason, int nextDelayMs);
    // The version questions and alerts of a keyed file, then what its canvas
    // gets; false (with the reason) when the file is refused.
    bool prepareKeyedProject(const ProjectFileLoad &load, ProjectState &state, Record &record,
                             ProjectStartContent &content, QStringList &after, QString *refusal);
    // Hands an older project's pages over once its canvas shows it.
    void populateOldProjectPages(const QString &projectID);
    // False when the save panel was dismissed (nothing is written then).
    bool startSave(bool saveAs);
    void getDocDataForSave(const QString &projectID, const QString &path, bool saveAs);
    // Asks `canvas` for the page it shows and for its save answer.
    void askCanvasForSave(ScriptView *canvas,
                          std::function<void(const QString &shownPage, const QVariant &answer)> done);
    bool writeProjectFile(const QString &projectID, const QString &path, const QVariant &saveAnswer,
                          QString *error, const QString &shownPage = QString());
    void finishSave(const QString &projectID, bool ok, const QString &error);
    void noteRecentDocument(const QString &path);
    void showWorkingView();
    void hideWorkingView();
    QString nextFreeSaveName(const QString &projectID) const;

    ZundsDocument &m_document;
    QHash<QString, Record> m_records;
    StateLookup m_stateLookup;
    QHash<QString, ProjectState> m_ownStates; // only while no lookup is set
    QStringList m_waitingFiles;
    std::function<bool(const QString &path)> m_packageOpener;
    CanvasFactory m_makeCanvas;
    SaveLocationChooser m_chooseSaveLocation;
    BeforeSaveCapture m_beforeSaveCapture;
    QPointer<BackupVault> m_vault;
    QPointer<FileWatcher> m_watcher;
    TempAssetPathsProvider m_tempAssetPaths;
    WorkingView m_workingView;
    ProjectState m_newProjectState;
    bool m_saveInProgress = false;
    bool m_loading = false;
    // The file of the site template being opened as a new project.
    QString m_siteTemplateLoad;
    int m_loadRetries = 0;
};

} // namespace zunds
