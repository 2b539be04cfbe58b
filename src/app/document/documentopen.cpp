// Opening project files: the waiting-file list, reading a file into a fresh
// project state, and the scripts that bring its content into a new canvas.
#include "app/document/projectfiles.h"

#include "app/document/storedstyles.h"
#include "app/document/zundsdocument.h"
#include "canvas/scriptview.h"
#include "classes/classsystemhooks.h"
#include "components/feskpaths.h"
#include "model/backup/backupvault.h"
#include "model/filewatcher/filewatcher.h"
#include "model/migration/oldfilefixes.h"
#include "model/objecthelpers.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/scriptliteral.h"
#include "pages/activepage.h"
#include "pages/pagehooks.h"
#include "platform/supportpaths.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcDocument)

namespace zunds {

namespace {

const char kCorruptFileMessage[] =
    "Zunds was unable to open this file due to a data corruption issue with the files content.";

QString homePageName(const ProjectState &state)
{
    for (const pageObjPtr &page : state.pageData)
        if (page && page->pageId() == state.homePageID)
            return page->name();
    return QString();
}

} // namespace

void ProjectFiles::openFiles(const QStringList &paths)
{
    // Project files first, each group in the order given.
    QStringList projects, others;
    for (const QString &path : m_waitingFiles + paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (projects.contains(absolute) || others.contains(absolute))
            continue;
        (absolute.endsWith(QLatin1String(".zund"), Qt::CaseInsensitive) ? projects : others) << absolute;
    }
    m_waitingFiles = projects + others;
    if (!m_loading && !m_waitingFiles.isEmpty())
        processFile(m_waitingFiles.first());
}

void ProjectFiles::processFile(const QString &path)
{
    if (path.endsWith(QLatin1String(".zund"), Qt::CaseInsensitive)) {
        processOpenZundsDoc(path);
        return;
    }
    // Packages, themes and interactions install through their own subsystems,
    // always after asking; a file no installer takes is set aside with a notice.
    m_waitingFiles.removeAll(path);
    if (m_packageOpener && m_packageOpener(path)) {
        if (!m_waitingFiles.isEmpty())
            processFile(m_waitingFiles.first());
        return;
    }
    qCWarning(lcDocument) << "No installer for" << QFileInfo(path).fileName() << "; the file was not opened";
    m_document.fileErrorAlert(
        tr("Zunds can not open \"%1\": only Zunds project files (.zund) can be opened here.")
            .arg(QFileInfo(path).fileName()));
    if (!m_waitingFiles.isEmpty())
        processFile(m_waitingFiles.first());
}

bool ProjectFiles::processOpenZundsDoc(const QString &givenPath)
{
    const QString path = QFileInfo(givenPath).absoluteFilePath();
    m_waitingFiles.removeAll(path);
    // A read ahead of this file is taken by the load below; an open refused
    // before it lets the read go.
    const auto readAheadDone = qScopeGuard([&path] { forgetProjectFileReadAhead(path); });
    // A project open in another tab is selected; the active one stays as it is.
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
        if (!it->path.isEmpty() && it->path == path && m_document.project(it.key())) {
            const QString openID = it.key();
            m_document.selectProjectWithID(openID);
            Q_EMIT projectLoaded(openID, path);
            QTimer::singleShot(0, this, &ProjectFiles::loadNextProject);
            return true;
        }
    }
    if (!m_makeCanvas) {
        qCWarning(lcDocument) << "No canvas to open" << path << "in";
        Q_EMIT projectLoadFailed(path, tr("No project window is open."));
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        // The user sees the same alert as for any unreadable file; a caller
        // that asked for the open (the bridge) learns the precise reason.
        m_document.fileErrorAlert(tr(kCorruptFileMessage));
        return failOpen(path,
                        tr("The project file \"%1\" could not be found.").arg(QFileInfo(path).fileName()), 0);
    }
    m_loading = true;
    const bool siteTemplate = !m_siteTemplateLoad.isEmpty() && m_siteTemplateLoad == path;

    // Every load starts from the new-project values. The project the user is
    // working in keeps its backups and file watch until this file is known
    // good: a refused file changes nothing of it.
    Record record;
    // A site template opens as a new project: it keeps no path.
    record.path = siteTemplate ? QString() : path;
    ProjectState state = newProjectState();
    const QString freshID = generateShortID();
    ProjectReadOptions options;
    options.projectFilePath = path;
    options.freshProjectID = freshID;
    for (const auto &p : m_document.openProjectDataArray())
        options.openTabIDs << p.projectID;
    options.resourceRoot = resourceRootPath();
    options.feskRootPath = getFeskRootPath();
    QString error;
    const auto load = loadProjectFile(path, state, options, &error);
    if (!load) {
        qCWarning(lcDocument).noquote() << "Opening" << path << "failed:" << error;
        m_document.fileErrorAlert(tr(kCorruptFileMessage));
        return failOpen(path, tr(kCorruptFileMessage), 0);
    }
    QString projectID = state.projectID;
    if (projectID.size() != 8 || options.openTabIDs.contains(projectID))
        projectID = freshID;
    state.projectID = projectID;

    ProjectStartContent content;
    content.projectPath = path;
    QStringList after;
    if (load->form == ProjectFileForm::OlderJson) {
        // The older form keeps its markup as a script-literal body too.
        content.zundData = unescapeScriptLiteral(load->json->pageMarkup);
        content.pageID = QStringLiteral("1");
        after << QStringLiteral("UOBF();");
        // Its pages come from its page table once the canvas shows it; until
        // then the project holds its home page.
        state.pageData = {pageObj::create()};
        state.homePageID = state.currentActivePage = content.pageID;
        record.oldProjectPages = {
            {QStringLiteral("pageTableText"), load->json->pageTableText},
            {QStringLiteral("oldProjectPageTitle"), load->json->oldProjectPageTitle},
            {QStringLiteral("oldProjectKeyWords"), load->json->oldProjectKeyWords},
            {QStringLiteral("oldProjectDescription"), load->json->oldProjectDescription}};
    } else if (QString refusal; !prepareKeyedProject(*load, state, record, content, after, &refusal)) {
        return failOpen(path, refusal, 500);
    }
    if (siteTemplate) {
        // A new site starts on its home page.
        content.pageID = checkActivePageExists(state.homePageID, state);
        state.currentActivePage = content.pageID;
    }
    if (!state.frameworkVersion.isEmpty())
        content.frameworkVersion = state.frameworkVersion;
    content.bgColor = state.bgColor;
    content.canvasDarkSiteMode = state.canvasDarkSiteMode;
    content.scriptsBeforeStart << storedStyleZoneScripts(state)
                               << canvasModeScripts(state.mobAutoLayout == QLatin1String("true"),
                                                    state.canvasDarkSiteMode);
    content.scriptsAfterStart = after;

    // The file is good: the project being left lets go of its backups and watch.
    softReset();
    record.loadFinished = true;
    m_records.insert(projectID, record);
    ScriptView *canvas = m_makeCanvas(projectID);
    m_document.addProject(projectID, canvas, content);
    // The document holds the project now; its containers go to their owner.
    adoptProjectState(projectID, std::move(state));
    classSystemHooks().projectLoaded(projectID);
    {
        // The asset system repairs older asset lists by the version that wrote them.
        const bool keyed = load->form == ProjectFileForm::KeyedArchive;
        const migration::VersionDecision &version = load->report.version;
        const QString versionUsed = keyed && !version.versionUsed.isEmpty() ? version.versionUsed
                                                                            : migration::programVersion();
        Q_EMIT projectFileRead(projectID, versionUsed,
                               keyed && !version.savedOnTablet ? load->report.legacyAssetText : QString());
    }
    // A freshly read file holds no unsaved changes.
    m_document.setProjectStateSaved(projectID);
    if (siteTemplate) {
        m_siteTemplateLoad.clear();
    } else {
        noteRecentDocument(path);
        if (m_watcher)
            m_watcher->watchFileAtURL(path);
    }
    if (m_vault && !record.structureMigrated)
        m_vault->startAutoBackup();
    Q_EMIT projectLoaded(projectID, path);
    Q_EMIT titleChanged();
    m_loading = false;
    QTimer::singleShot(500, this, &ProjectFiles::loadNextProject);
    return true;
}

bool ProjectFiles::prepareKeyedProject(const ProjectFileLoad &load, ProjectState &state, Record &record,
                                       ProjectStartContent &content, QStringList &after, QString *refusal)
{
    const migration::VersionDecision &version = load.report.version;
    for (const QString &line : load.report.log)
        qCInfo(lcDocument).noquote() << line;
    if (!version.backwardsCompatAlert.isEmpty())
        m_document.errorAlert(version.backwardsCompatAlert);
    // A Bootstrap 3 project is asked about first, a newer one too: its
    // refusal follows whatever the answer.
    migration::Bootstrap3Answer answer = migration::Bootstrap3Answer::NotAsked;
    if (version.bootstrap3)
        answer = m_document.callBackAlert(migration::bootstrap3MigrationMessage(), tr("Migrate"),
                                          tr("Yes, migrate project"), tr("Cancel"))
                     ? migration::Bootstrap3Answer::Migrate
                     : migration::Bootstrap3Answer::Cancel;
    const migration::LoadOutcome outcome = migration::decideLoadOutcome(version, answer);
    if (!outcome.logLine.isEmpty())
        qCWarning(lcDocument).noquote() << outcome.logLine;
    for (const QString &alert : outcome.errorAlerts)
        m_document.errorAlert(alert);
    if (outcome.abandon) {
        *refusal = outcome.errorAlerts.isEmpty() ? tr("The project was not opened.")
                                                 : outcome.errorAlerts.join(QLatin1Char(' '));
        return false;
    }
    record.structureMigrated = outcome.migrateFileStructure;
    const QString versionUsed =
        version.versionUsed.isEmpty() ? migration::programVersion() : version.versionUsed;
    // The markup lives on in the canvas, and a save takes it from there: the
    // stored form (megabytes for a large site) is not kept twice, and is
    // read in its own place.
    content.zundData =
        restoreFeskRootPath(unescapeScriptLiteral(std::exchange(state.zundData, QString())), getFeskRootPath());
    // A stored page that no longer exists gives way to the home page.
    const QString stored = load.report.pageToOpen.isEmpty() ? QStringLiteral("1") : load.report.pageToOpen;
    content.pageID = load.report.presentKeys.contains(QStringLiteral("currentActivePage"))
                         ? checkActivePageExists(stored, state)
                         : stored;
    state.currentActivePage = content.pageID;
    if (!version.savedOnTablet) {
        for (const migration::OldFileStep &step :
             migration::oldFileFixes(versionUsed, load.report.legacyAssetText, homePageName(state))) {
            if (step.kind == migration::OldFileStep::Script)
                after << step.text;
            else if (step.kind == migration::OldFileStep::ErrorAlert)
                m_document.errorAlert(step.text);
        }
    }
    if (outcome.migrateBootstrap4)
        after << QStringLiteral("migrateProjectBS4();");
    if (record.structureMigrated)
        after << QStringLiteral("migrateFileStructure('%1');").arg(version.fileMajor);
    return true;
}

void ProjectFiles::populateOldProjectPages(const QString &projectID)
{
    auto it = m_records.find(projectID);
    if (it == m_records.end() || it->oldProjectPages.isEmpty())
        return;
    const QVariantMap oldProject = std::exchange(it->oldProjectPages, QVariantMap());
    const QVariantList pages = pageHooks().triggerPopulatePageMenuForOldProjects(projectID, oldProject);
    ProjectState *state = projectState(projectID);
    QList<pageObjPtr> records;
    for (const QVariant &fields : pages) {
        const pageObjPtr page = pageObj::create();
        const QVariantMap map = fields.toMap();
        for (auto field = map.constBegin(); field != map.constEnd(); ++field)
            page->setValue(field.key(), field.value().toString());
        if (!page->pageId().isEmpty())
            records.append(page);
    }
    if (!state || records.isEmpty())
        return;
    state->pageData = records;
    // The home page is one of the project's pages, and so is the page shown.
    if (std::none_of(records.cbegin(), records.cend(),
                     [state](const pageObjPtr &page) { return page->pageId() == state->homePageID; }))
        state->homePageID = records.first()->pageId();
    state->currentActivePage = checkActivePageExists(state->currentActivePage, *state);
}

void ProjectFiles::loadNextProject()
{
    if (m_waitingFiles.isEmpty() || m_loading) {
        m_loadRetries = 0;
        return;
    }
    m_loadRetries = 0;
    processFile(m_waitingFiles.first());
}

QString ProjectFiles::createNewZundsProject()
{
    if (!m_makeCanvas)
        return QString();
    softReset();
    const QString projectID = generateShortID();
    m_document.addProject(projectID, m_makeCanvas(projectID), ProjectStartContent{});
    // Nothing of the project shown before carries over into the new one
    // (its own containers went with it into the cache).
    resetGlobals();
    Record record;
    record.loadFinished = true;
    m_records.insert(projectID, record);
    adoptProjectState(projectID, newProjectState());
    refreshAPP();
    return projectID;
}

bool ProjectFiles::failOpen(const QString &path, const QString &reason, int nextDelayMs)
{
    m_loading = false;
    // Nothing of the refused file is bound to a tab. A window left with no
    // project shows its empty state; an open project stays as it is.
    if (m_document.openProjectDataArray().isEmpty())
        refreshAPP();
    if (m_siteTemplateLoad == path)
        m_siteTemplateLoad.clear();
    Q_EMIT projectLoadFailed(path, reason);
    QTimer::singleShot(nextDelayMs, this, &ProjectFiles::loadNextProject);
    return false;
}

void ProjectFiles::openProjectReporting(const QString &givenPath,
                                        std::function<void(bool ok, const QString &error)> done)
{
    const QString path = QFileInfo(givenPath).absoluteFilePath();
    struct Pending
    {
        std::function<void(bool, const QString &)> done;
        QMetaObject::Connection loaded, failed;
        bool finished = false;
    };
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    auto report = [pending](bool ok, const QString &error) {
        if (pending->finished)
            return;
        pending->finished = true;
        QObject::disconnect(pending->loaded);
        QObject::disconnect(pending->failed);
        if (pending->done)
            pending->done(ok, error);
    };
    pending->loaded = connect(this, &ProjectFiles::projectLoaded, this,
                              [report, path](const QString &, const QString &loadedPath) {
                                  if (loadedPath == path)
                                      report(true, QString());
                              });
    pending->failed = connect(this, &ProjectFiles::projectLoadFailed, this,
                              [report, path](const QString &failedPath, const QString &reason) {
                                  if (failedPath == path)
                                      report(false, reason);
                              });
    if (m_loading) {
        // Another file is being read (an alert of it is open): this one waits its turn.
        openFiles({path});
        return;
    }
    const bool opened = processOpenZundsDoc(path);
    // A project open already is only selected: nothing is loaded, nothing fails.
    report(opened, opened ? QString() : tr("The project could not be opened."));
}

void ProjectFiles::openSiteTemplate(const QString &givenPath,
                                    std::function<void(bool ok, const QString &error)> done)
{
    m_siteTemplateLoad = QFileInfo(givenPath).absoluteFilePath();
    openProjectReporting(givenPath, std::move(done));
}

} // namespace zunds
