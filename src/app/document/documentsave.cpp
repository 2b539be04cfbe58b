// Saving the active project: the canvas's save answer, the project file
// written atomically, Save As, the recent list and the window title.
#include "app/document/projectfiles.h"

#include "app/delegate/recentprojects.h"
#include "platform/docktile.h"
#include "platform/preferences.h"

#include "app/document/zundsdocument.h"
#include "canvas/scriptview.h"
#include "colours/colourhooks.h"
#include "model/freenames.h"
#include "model/backup/backupvault.h"
#include "model/filewatcher/filewatcher.h"
#include "model/project/projectwriter.h"
#include "pages/activepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSettings>

#include <memory>

// Turns the active project into a file on disk. A save request first settles the path, lets an
// optional capture step run, then asks the canvas for its content; the answer arrives in a
// callback, is joined with the project's state and written out in one go. finishSave() then ends
// the save, good or bad, and its saveFinished signal is how waiting callers learn the result. A
// flag set while the canvas is asked, and cleared at the end, makes the save commands refuse a
// second save meanwhile. Backup copies use the same canvas answer but leave the project's path and
// saved mark alone.
Q_DECLARE_LOGGING_CATEGORY(lcDocument)

namespace zunds {

namespace {

const char kStoreErrorMessage[] = "Sorry there was an error and Zunds was unable to store your HTML content.";

} // namespace

void ProjectFiles::showWorkingView()
{
    if (m_workingView.show)
        m_workingView.show(tr("Zunds is working, this may take a few moments."));
}

void ProjectFiles::hideWorkingView()
{
    if (m_workingView.hide)
        m_workingView.hide();
}

void ProjectFiles::saveDoc()
{
    Record *active = activeRecord();
    if (!active || m_saveInProgress || m_document.changesSaved())
        return;
    if (active->structureMigrated) {
        // The user must agree before a migrated project is written; callBackAlert() also returns
        // false when there is no prompter, and then nothing is saved.
        if (!m_document.callBackAlert(
                tr("The current project was last saved in an older version of Zunds. If you continue, the "
                   "project will be saved and will no longer open in older versions of Zunds."),
                tr("Warning"), tr("Continue"), tr("Cancel")))
            return;
        active->structureMigrated = false;
    }
    startSave(false);
}

// Unlike saveDoc(), this goes on when there are no unsaved changes, so an unchanged project can be
// written to a second file.
void ProjectFiles::saveAsDoc()
{
    Record *active = activeRecord();
    if (!active)
        return;
    // A save is on its way: Save As refuses with the warning sound.
    if (m_saveInProgress) {
        m_document.playSound(QStringLiteral("Funk"));
        return;
    }
    active->structureMigrated = false;
    startSave(true);
}

QString ProjectFiles::nextFreeSaveName(const QString &projectID) const
{
    const QString path = documentPath(projectID);
    if (path.isEmpty())
        return QDir::home().filePath(QStringLiteral("My Site.zund"));
    // The file's own name, or when it exists the first free "Name-N.zund".
    return QFileInfo(path).dir().filePath(getNextAvailableSaveFileName(path));
}

void ProjectFiles::saveBeforeClose(std::function<void(SaveResult)> done)
{
    const QString projectID = m_document.activeOpenProjectID();
    if (!activeRecord() || m_saveInProgress) {
        done(SaveResult::Failed);
        return;
    }
    if (m_document.changesSaved()) {
        done(SaveResult::Saved);
        return;
    }
    // The connection is made before startSave(), because a project without a canvas can finish,
    // and emit the signal, inside that call. It sits in shared storage so that the handler can
    // disconnect itself after its first match.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &ProjectFiles::saveFinished, this,
                          [connection, projectID, done](const QString &id, bool ok, const QString &) {
                              if (id != projectID)
                                  return;
                              QObject::disconnect(*connection);
                              done(ok ? SaveResult::Saved : SaveResult::Failed);
                          });
    // False means the location choice was cancelled, so no saveFinished will come from this call
    // and the handler must be removed by hand.
    if (!startSave(false)) {
        QObject::disconnect(*connection);
        done(SaveResult::PanelCancelled);
    }
}

// True means that the save was handed on, not that it worked; the outcome comes through
// saveFinished. False comes only from a location choice that gave nothing, which includes having
// no chooser installed.
bool ProjectFiles::startSave(bool saveAs)
{
    qCInfo(lcDocument) << "Start Save";
    m_document.closeAnyOptionSheets();
    const QString projectID = m_document.activeOpenProjectID();
    // The canvas settles what is in progress (a typing step, a drag) first.
    if (const ZundsDocument::OpenProject *project = m_document.project(projectID); project && project->canvas)
        project->canvas->executeJS(QStringLiteral("SDRTS();"));
    QString path = documentPath(projectID);
    if (saveAs || path.isEmpty()) {
        qCInfo(lcDocument) << "Process Save As";
        const auto chosen =
            m_chooseSaveLocation ? m_chooseSaveLocation(nextFreeSaveName(projectID)) : std::nullopt;
        if (!chosen || chosen->isEmpty())
            return false; // cancelled: nothing written, nothing marked
        path = QFileInfo(*chosen).absoluteFilePath();
        // "Shop" becomes "Shop.zund" and "Shop.v2" becomes "Shop.v2.zund", while "Shop.ZUND" stays
        // as it is.
        if (!path.endsWith(QLatin1String(".zund"), Qt::CaseInsensitive))
            path += QStringLiteral(".zund");
    } else {
        qCInfo(lcDocument) << "Process Normal Save";
    }
    // A first save counts as new as well: the record has no path yet and must be given one once
    // the file is written.
    const bool asNew = saveAs || documentPath(projectID).isEmpty();
    if (!m_beforeSaveCapture) {
        getDocDataForSave(projectID, path, asNew);
        return true;
    }
    // The capture may fail or never answer: the save goes on either way,
    // once, after at most five seconds.
    QPointer<ProjectFiles> self(this);
    // The shared function stands for "not yet run": whichever comes first, capture or timer, takes
    // it out and leaves it empty, so the later call finds nothing. It is emptied before it runs,
    // so a nested call cannot start the save twice.
    auto go = std::make_shared<std::function<void()>>([self, projectID, path, asNew] {
        if (self)
            self->getDocDataForSave(projectID, path, asNew);
    });
    auto once = [go] {
        if (*go)
            std::exchange(*go, {})();
    };
    QTimer::singleShot(5000, this, once);
    m_beforeSaveCapture(projectID, once);
    return true;
}

void ProjectFiles::getDocDataForSave(const QString &projectID, const QString &path, bool saveAs)
{
    qCInfo(lcDocument) << "Get Doc Data For Save";
    DockTile::instance().setDockIconState(QStringLiteral("working"));
    const ZundsDocument::OpenProject *project = m_document.project(projectID);
    if (!project || !project->canvas) {
        // This route ends through finishSave() too, so the icon set above is put back and a
        // waiting saveBeforeClose() gets its answer.
        finishSave(projectID, false, tr(kStoreErrorMessage));
        return;
    }
    m_saveInProgress = true;
    showWorkingView();
    project->canvas->executeJS(QStringLiteral("resetMatches();"));
    QPointer<ProjectFiles> self(this);
    askCanvasForSave(project->canvas,
                     [self, projectID, path, saveAs](const QString &shownPage, const QVariant &answer) {
                         if (!self)
                             return;
                         QString error;
                         const bool ok = self->writeProjectFile(projectID, path, answer, &error, shownPage);
                         if (ok && saveAs) {
                             // Set only after a good write, so a failed Save As leaves the project
                             // tied to its earlier file. It must precede finishSave(), which reads
                             // the path for the recent list.
                             self->m_records[projectID].path = path;
                             if (self->m_vault)
                                 self->m_vault->startAutoBackup();
                         }
                         self->finishSave(projectID, ok, error);
                     });
}

bool ProjectFiles::saveDataToZundFile(const QVariant &saveAnswer, const QString &path)
{
    const QString projectID = m_document.activeOpenProjectID();
    // An empty path means the project's current file; a given one is made absolute and becomes the
    // project's file if the write works.
    const QString target = path.isEmpty() ? documentPath(projectID) : QFileInfo(path).absoluteFilePath();
    QString error;
    const bool ok = writeProjectFile(projectID, target, saveAnswer, &error);
    if (ok && !path.isEmpty())
        m_records[projectID].path = target;
    finishSave(projectID, ok, error);
    return ok;
}

// Right after a load the canvas has no swatch CSS until the colour
// worker's first push; a save meanwhile keeps the CSS the file holds.
CanvasSaveParts keepStoredSwatchCSSUntilPushed(const QString &projectID, const ProjectState &state,
                                               CanvasSaveParts parts)
{
    if (!colourHooks().swatchCSSOnCanvas(projectID))
        parts.swatchClassData = state.swatchClassData;
    return parts;
}

void ProjectFiles::askCanvasForSave(ScriptView *canvas,
                                    std::function<void(const QString &shownPage, const QVariant &answer)> done)
{
    // The page shown is asked first; the canvas answers in order.
    auto shownPage = std::make_shared<QString>();
    // The callbacks may run after this function has returned, so the page ID lives in shared
    // storage: the first fills it and the second reads it.
    canvas->evaluate(QStringLiteral("getShownPageID()"),
                     [shownPage](const QVariant &page) { *shownPage = page.toString(); });
    canvas->evaluate(createSaveJSCall(), [shownPage, done = std::move(done)](const QVariant &answer) {
        done(*shownPage, answer);
    });
}

// Returns false with a reason in error, or with error empty when the project's own file has
// vanished; finishSave() picks its alert by that difference. The error pointer must not be null.
bool ProjectFiles::writeProjectFile(const QString &projectID, const QString &path, const QVariant &saveAnswer,
                                    QString *error, const QString &shownPage)
{
    qCInfo(lcDocument) << "Begin Writing Data To File";
    // The canvas may answer after the project was forgotten; without a record nothing is written,
    // even if an outside owner still has the state.
    ProjectState *state = m_records.contains(projectID) ? projectState(projectID) : nullptr;
    QString splitError;
    const auto parts = parseCanvasSaveAnswer(saveAnswer, &splitError);
    // An incomplete answer would drop content: the file keeps what it holds.
    if (!state || path.isEmpty() || !parts) {
        if (!splitError.isEmpty())
            qCWarning(lcDocument).noquote() << "Save refused:" << splitError;
        *error = tr(kStoreErrorMessage);
        return false;
    }
    // A normal save whose file vanished writes nothing: the folder may be
    // gone or unmounted, and Save As is the way to a sound place.
    if (path == documentPath(projectID) && !QFileInfo::exists(path)) {
        qCWarning(lcDocument).noquote() << "Save refused, the file is gone:" << path;
        error->clear();
        return false;
    }
    state->projectID = projectID;
    // The file opens on the page shown when it was saved.
    if (!shownPage.isEmpty())
        state->currentActivePage = checkActivePageExists(shownPage, *state);
    if (projectID == m_document.activeOpenProjectID())
        m_document.editingSession().logSessionTimer(state->projectProgressData,
                                                    QCoreApplication::applicationVersion());
    ProjectWriteOptions options;
    if (m_tempAssetPaths)
        options.hooks = defaultStorageHooks(m_tempAssetPaths(projectID));
    const QByteArray bytes = writeProjectArchive(*state, keepStoredSwatchCSSUntilPushed(projectID, *state, *parts),
                                                 options);

    // QSaveFile writes to a temporary file and puts it in the target's place at commit(). A short
    // write is caught by the size check and never committed, so the earlier file survives a full
    // disk.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = tr("Sorry there was an error and Zunds was unable to store the file data for the following "
                    "reason: %1.")
                     .arg(file.errorString());
        return false;
    }
    qCInfo(lcDocument).noquote() << "File Data Writen To File System" << path;
    if (m_watcher)
        m_watcher->fileSavedByProgram(path);
    setFilePreviewImage(projectID, path);
    return true;
}

void ProjectFiles::finishSave(const QString &projectID, bool ok, const QString &error)
{
    // Cleared first, so that a listener of saveFinished may start another save at once.
    m_saveInProgress = false;
    m_document.executeJS(QStringLiteral("AEOM();"));
    hideWorkingView();
    if (ok) {
        // Marked before titleChanged goes out, so the title is read without its edited mark. The
        // path must be in the record by now, or the recent list gets nothing.
        m_document.setProjectStateSaved(projectID);
        noteRecentDocument(documentPath(projectID));
        DockTile::instance().resetDockIconProcessComplete();
    } else {
        // The project stays unsaved and the user learns why.
        m_document.setProjectStateUnsaved(projectID);
        DockTile::instance().setDockIconState(QStringLiteral("cross"));
        // No reason given: the file's place is gone, and a report may help.
        if (error.isEmpty())
            m_document.offerStatusReportAfterSaveError();
        else
            m_document.fileErrorAlert(error);
        DockTile::instance().setDockIconState(QStringLiteral("normal"));
    }
    Q_EMIT titleChanged();
    // Sent after icon, alerts and title are dealt with, because a listener such as
    // saveBeforeClose() hands control back to a caller that is about to close.
    Q_EMIT saveFinished(projectID, ok, error);
    qCInfo(lcDocument) << "Save Routine Complete";
}

// Writes a copy elsewhere without marking the project saved, changing its path or setting the save
// flag. The result goes to done alone, with an empty text on success.
void ProjectFiles::writeArchiveTo(const QString &path, WriteDone done)
{
    const QString projectID = m_document.activeOpenProjectID();
    const ZundsDocument::OpenProject *project = m_document.project(projectID);
    if (!project || !project->canvas || path.isEmpty() || path == documentPath(projectID)) {
        done(false, QStringLiteral("No project to back up"));
        return;
    }
    QPointer<ProjectFiles> self(this);
    askCanvasForSave(project->canvas, [self, projectID, path, done](const QString &shownPage,
                                                                    const QVariant &answer) {
        if (!self) {
            done(false, QStringLiteral("The document closed"));
            return;
        }
        const auto parts = parseCanvasSaveAnswer(answer);
        const ProjectState *current = self->projectState(projectID);
        if (!parts || !current) {
            done(false, tr(kStoreErrorMessage));
            return;
        }
        // The shown page is set on a copy, so a backup leaves the live state as it was.
        ProjectState state = *current;
        if (!shownPage.isEmpty())
            state.currentActivePage = checkActivePageExists(shownPage, state);
        QSaveFile file(path);
        ProjectWriteOptions options;
        if (self->m_tempAssetPaths)
            options.hooks = defaultStorageHooks(self->m_tempAssetPaths(projectID));
        const QByteArray bytes =
            writeProjectArchive(state, keepStoredSwatchCSSUntilPushed(projectID, state, *parts), options);
        const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        done(ok, ok ? QString() : file.errorString());
    });
}

void ProjectFiles::noteRecentDocument(const QString &path)
{
    if (path.isEmpty())
        return;
    // One recent list for the whole program: the start window shows the same.
    Preferences prefs;
    RecentProjects(prefs).noteProject(path);
    Q_EMIT recentDocumentsChanged();
}

QStringList ProjectFiles::recentDocuments() const
{
    // Read from the preferences on each call, so entries noted elsewhere in the program show up
    // too.
    Preferences prefs;
    QStringList recent;
    for (const RecentProject &entry : RecentProjects(prefs).populate())
        recent << entry.path;
    return recent;
}

} // namespace zunds
