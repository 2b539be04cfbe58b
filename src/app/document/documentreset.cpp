// New-project values, the soft reset before a load and the empty window state.
#include "app/document/canvasviews.h"
#include "app/document/projectfiles.h"

#include "app/document/zundsdocument.h"
#include "assets/assetrecords.h"
#include "model/backup/backupvault.h"
#include "model/filewatcher/filewatcher.h"
#include "model/supportfolders.h"
#include "model/text/jsliteral.h"
#include "platform/preferences.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextStream>

#include <pwd.h>
#include <unistd.h>

// Keeps what the document knows of each open project beside its content (file path, untitled name,
// load flags) and hands out the project's state. The state comes from a map held here or, once an
// outside owner has set a lookup function, from that owner; either way it is found by project ID.
// A template for new projects is built in the constructor and again by the full reset, which
// copies it over the active project. Names and titles are worked out from the record on demand,
// and titleChanged tells listeners to ask again.
Q_DECLARE_LOGGING_CATEGORY(lcDocument)

namespace zunds {

namespace {

// The full name of the logged-in user (the GECOS field up to its first comma),
// else the login name.
QString loggedInUserFullName()
{
    if (const passwd *entry = ::getpwuid(::getuid())) {
        const QString gecos = QString::fromLocal8Bit(entry->pw_gecos ? entry->pw_gecos : "");
        // The field may hold more than the name: "Site Owner,Room 4" gives "Site Owner". An empty
        // field, or one that begins with a comma, gives an empty name, and the login name is used.
        const QString name = gecos.section(QLatin1Char(','), 0, 0).trimmed();
        if (!name.isEmpty())
            return name;
        return QString::fromLocal8Bit(entry->pw_name);
    }
    return qEnvironmentVariable("USER");
}

} // namespace

ProjectFiles::ProjectFiles(ZundsDocument &document) : QObject(&document), m_document(document)
{
    // of() finds this object by exactly this name among the document's direct children; under
    // another name each call there would create one more.
    setObjectName(QStringLiteral("projectFiles"));
    m_newProjectState = ProjectState();
    m_newProjectState.siteAuthor = loggedInUserFullName();
    prepareNewProjectAssets(m_newProjectState);
    connect(&document, &ZundsDocument::unsavedStateChanged, this, [this] { Q_EMIT titleChanged(); });
    connect(&document, &ZundsDocument::activeProjectChanged, this, [this] { Q_EMIT titleChanged(); });
    connect(&document, &ZundsDocument::projectContentShown, this, &ProjectFiles::populateOldProjectPages);
    connect(&document, &ZundsDocument::canvasDarkSiteModeChanged, this,
            [this](const QString &projectID, bool on) {
                if (ProjectState *state = projectState(projectID))
                    state->canvasDarkSiteMode = on;
            });
}

// Left to ~QObject, a child vault would be deleted after the records and states here are already
// destroyed. A vault with another parent is left to that parent.
ProjectFiles::~ProjectFiles()
{
    // The vault reads through this object; it goes first.
    if (m_vault && m_vault->parent() == this)
        delete m_vault.data();
}

void ProjectFiles::setBackupVault(BackupVault *vault)
{
    m_vault = vault;
}

BackupVault *ProjectFiles::backupVault() const
{
    return m_vault.data();
}

void ProjectFiles::setFileWatcher(FileWatcher *watcher)
{
    m_watcher = watcher;
}

FileWatcher *ProjectFiles::fileWatcher() const
{
    return m_watcher.data();
}

void ProjectFiles::setStateLookup(StateLookup lookup)
{
    // Call this before projects open. States already held here are not passed to the new owner but
    // dropped, since projectState() asks the lookup alone from now on.
    m_stateLookup = std::move(lookup);
    if (m_stateLookup && !m_ownStates.isEmpty()) {
        qCWarning(lcDocument) << "Project containers handed to a new owner after" << m_ownStates.size()
                              << "projects opened; they are dropped";
        m_ownStates.clear();
    }
}

// Callers must expect null, as for an empty ID or one the map lacks. The pointer leads into
// storage that changes as projects come and go, so fetch it again rather than keep it.
ProjectState *ProjectFiles::projectState(const QString &projectID)
{
    if (projectID.isEmpty())
        return nullptr;
    if (m_stateLookup)
        return m_stateLookup(projectID);
    auto it = m_ownStates.find(projectID);
    return it == m_ownStates.end() ? nullptr : &it.value();
}

const ProjectState *ProjectFiles::projectState(const QString &projectID) const
{
    return const_cast<ProjectFiles *>(this)->projectState(projectID);
}

ProjectState *ProjectFiles::activeProjectState()
{
    return projectState(m_document.activeOpenProjectID());
}

void ProjectFiles::adoptProjectState(const QString &projectID, ProjectState state)
{
    state.projectID = projectID;
    if (!m_stateLookup) {
        m_ownStates.insert(projectID, std::move(state));
        return;
    }
    // An outside owner must already have a place for the project: the state is moved into it, and
    // without one it is dropped with a warning.
    if (ProjectState *owned = m_stateLookup(projectID))
        *owned = std::move(state);
    else
        qCWarning(lcDocument) << "No owner for the containers of project" << projectID;
}

void ProjectFiles::registerProject(const QString &projectID, const QString &untitledName)
{
    Record record;
    record.untitledName = untitledName;
    record.loadFinished = true;
    m_records.insert(projectID, record);
    Q_EMIT titleChanged();
}

void ProjectFiles::setUntitledName(const QString &projectID, const QString &name)
{
    auto it = m_records.find(projectID);
    if (it == m_records.end())
        return;
    it->untitledName = name;
    Q_EMIT titleChanged();
}

// Drops what is held here; a state that belongs to an outside owner stays with that owner.
void ProjectFiles::forgetProject(const QString &projectID)
{
    m_records.remove(projectID);
    m_ownStates.remove(projectID);
}

ProjectFiles &ProjectFiles::of(ZundsDocument &document)
{
    // The first call creates the object as a child of the document, which then owns it; later
    // calls find that same child.
    if (auto *files =
            document.findChild<ProjectFiles *>(QStringLiteral("projectFiles"), Qt::FindDirectChildrenOnly))
        return *files;
    return *new ProjectFiles(document);
}

ProjectState ProjectFiles::newProjectState() const
{
    ProjectState state = m_newProjectState;
    // New assets are embedded or linked as the user's default says now.
    state.embedAssetsByDefault = Preferences().boolValue(QStringLiteral("embedAssetsByDefault"));
    return state;
}

// Order matters: the template is rebuilt before it is copied over the active project, and
// globalsReset comes last so that listeners find the new values in place. Without a registered
// active project the template and the window's values are still reset.
void ProjectFiles::resetGlobals()
{
    if (m_watcher)
        m_watcher->clearAllWatchedFiles();
    m_newProjectState = ProjectState();
    m_newProjectState.siteAuthor = loggedInUserFullName();
    prepareNewProjectAssets(m_newProjectState);
    if (Record *active = activeRecord()) {
        if (ProjectState *state = projectState(m_document.activeOpenProjectID())) {
            *state = newProjectState();
            state->projectID = m_document.activeOpenProjectID();
        }
        active->structureMigrated = false;
        active->loadFinished = false;
    }
    m_document.renderedProjCSS.clear();
    m_document.pageObjects = {pageObj::create()};
    m_document.canvasDarkSiteMode = false;
    m_document.editingSession().resetSession();
    m_document.displayAddZundButtons = true;
    m_document.displayAddFeskButtons = true;
    resetCanvasViews(m_document);
    m_document.executeJS(
        QStringLiteral("setProjectFrameWork(%1)").arg(jsLiteral(m_newProjectState.frameworkVersion)));
    Q_EMIT globalsReset();
}

// Stops the automatic backup and the file watching and nothing more; records, project state and
// canvas keep their values.
void ProjectFiles::softReset()
{
    if (m_vault)
        m_vault->disableAutoBackup();
    if (m_watcher)
        m_watcher->clearAllWatchedFiles();
}

void ProjectFiles::refreshAPP()
{
    // Each project has a canvas of its own, made fresh with the project: its
    // caches, pasted assets and reload flag start empty with it.
    m_document.executeJS(QStringLiteral("RAUI();"));
    Q_EMIT titleChanged();
    if (m_vault)
        m_vault->disableAutoBackup();
    // The window's own controls: the settings sheets' tabs, the swatches and
    // page menu, writer mode.
    Q_EMIT appRefreshed();
}

ProjectFiles::Record *ProjectFiles::activeRecord()
{
    auto it = m_records.find(m_document.activeOpenProjectID());
    return it == m_records.end() ? nullptr : &it.value();
}

const ProjectFiles::Record *ProjectFiles::record(const QString &projectID) const
{
    auto it = m_records.constFind(projectID);
    return it == m_records.constEnd() ? nullptr : &it.value();
}

// An empty result covers both an unknown project and one without a file; startSave() takes it as
// the sign to ask for a location.
QString ProjectFiles::documentPath(const QString &projectID) const
{
    const Record *r = record(projectID);
    return r ? r->path : QString();
}

QString ProjectFiles::documentPath() const
{
    return documentPath(m_document.activeOpenProjectID());
}

bool ProjectFiles::projectFileMoved(const QString &oldPath, const QString &newPath)
{
    if (oldPath.isEmpty() || newPath.isEmpty() || oldPath == newPath || !QFileInfo(newPath).isFile())
        return false;
    bool moved = false;
    // Paths are compared as text, so oldPath must be spelt as it was stored. The loop runs on
    // after a match, since two records may hold the same path.
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if (it->path != oldPath)
            continue;
        it->path = newPath;
        moved = true;
    }
    if (!moved)
        return false;
    qCInfo(lcDocument).noquote() << QStringLiteral("Project Path Changed (New Path %1)").arg(newPath);
    Q_EMIT titleChanged();
    return true;
}

QString ProjectFiles::projectName(const QString &projectID) const
{
    const QString path = documentPath(projectID);
    if (path.isEmpty()) {
        const Record *r = record(projectID);
        return r ? r->untitledName : QString();
    }
    // The name keeps its extension: "/sites/Shop.zund" gives "Shop.zund".
    return path.section(QLatin1Char('/'), -1);
}

bool ProjectFiles::hasUnsavedChanges() const
{
    return !m_document.changesSaved();
}

QString ProjectFiles::displayName(const QString &projectID) const
{
    // For a project with a file, "Shop.zund" becomes "Shop"; the five characters cut are the
    // extension with its dot.
    QString name = projectName(projectID);
    // A file's tab drops the extension; a copy's keeps the name it was given
    // ("Site.zund Copy").
    if (!documentPath(projectID).isEmpty() && name.endsWith(QLatin1String(".zund"), Qt::CaseInsensitive))
        name.chop(5);
    return name.isEmpty() ? QStringLiteral("New Project") : name;
}

// An ID the document does not know is treated like no project at all. The edited mark follows the
// given project, which need not be the active one.
QString ProjectFiles::windowTitle(const QString &projectID) const
{
    if (projectID.isEmpty() || !m_document.project(projectID))
        return QStringLiteral("Zunds");
    // Without a name (a new project) the window shows the program's name,
    // edited or not.
    const QString name = cleanWindowTitle(projectName(projectID));
    if (name.isEmpty())
        return QStringLiteral("Zunds");
    if (!m_document.changesSaved(projectID))
        return QStringLiteral("%1 - Edited").arg(name);
    return name;
}

QString ProjectFiles::windowTitle() const
{
    return windowTitle(m_document.activeOpenProjectID());
}

} // namespace zunds
