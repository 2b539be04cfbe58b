// Opening project files: the waiting-file list, reading a file into a fresh
// project state, and the scripts that bring its content into a new canvas.
#include "app/document/projectfiles.h"

#include "app/document/zundsdocument.h"
#include "canvas/scriptview.h"
#include "components/feskpaths.h"
#include "model/backup/backupvault.h"
#include "model/filewatcher/filewatcher.h"
#include "model/migration/oldfilefixes.h"
#include "model/objecthelpers.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/jsliteral.h"
#include "platform/supportpaths.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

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
    // always after asking; until then such a file is set aside with a notice.
    m_waitingFiles.removeAll(path);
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
    // A project open in another tab is selected; the active one stays as it is.
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
        if (!it->path.isEmpty() && it->path == path && m_document.project(it.key())) {
            m_document.selectProjectWithID(it.key());
            QTimer::singleShot(0, this, &ProjectFiles::loadNextProject);
            return true;
        }
    }
    if (!m_makeCanvas) {
        qCWarning(lcDocument) << "No canvas to open" << path << "in";
        return false;
    }
    m_loading = true;
    softReset();

    // Every load starts from the new-project values.
    Record record;
    record.path = path;
    record.state = newProjectState();
    const QString freshID = generateShortID();
    ProjectReadOptions options;
    options.projectFilePath = path;
    options.freshProjectID = freshID;
    for (const auto &p : m_document.openProjectDataArray())
        options.openTabIDs << p.projectID;
    options.resourceRoot = resourceRootPath();
    options.feskRootPath = getFeskRootPath();
    QString error;
    const auto load = loadProjectFile(path, record.state, options, &error);
    if (!load) {
        qCWarning(lcDocument).noquote() << "Opening" << path << "failed:" << error;
        m_document.fileErrorAlert(tr(kCorruptFileMessage));
        m_loading = false;
        QTimer::singleShot(0, this, &ProjectFiles::loadNextProject);
        return false;
    }
    QString projectID = record.state.projectID;
    if (projectID.size() != 8 || options.openTabIDs.contains(projectID))
        projectID = freshID;
    record.state.projectID = projectID;

    ProjectStartContent content;
    content.projectPath = path;
    QStringList after;
    bool migrateBS4 = false;
    QString versionUsed = migration::programVersion();
    bool savedOnTablet = false;
    if (load->form == ProjectFileForm::OlderJson) {
        content.zundData = load->json->pageMarkup;
        content.pageID = QStringLiteral("1");
        after << QStringLiteral("UOBF();");
    } else {
        const migration::VersionDecision &version = load->report.version;
        for (const QString &line : load->report.log)
            qCInfo(lcDocument).noquote() << line;
        if (!version.backwardsCompatAlert.isEmpty())
            m_document.errorAlert(version.backwardsCompatAlert);
        migration::Bootstrap3Answer answer = migration::Bootstrap3Answer::NotAsked;
        if (version.bootstrap3 && !version.fileIsNewer)
            answer = m_document.callBackAlert(migration::bootstrap3MigrationMessage(), tr("Migrate"),
                                              tr("Yes, migrate project"), tr("Cancel"))
                         ? migration::Bootstrap3Answer::Migrate
                         : migration::Bootstrap3Answer::Cancel;
        const migration::LoadOutcome outcome = migration::decideLoadOutcome(version, answer);
        for (const QString &alert : outcome.errorAlerts)
            m_document.errorAlert(alert);
        if (outcome.abandon) {
            // Nothing of the refused file is bound to a tab.
            m_loading = false;
            QTimer::singleShot(500, this, &ProjectFiles::loadNextProject);
            return false;
        }
        migrateBS4 = outcome.migrateBootstrap4;
        record.structureMigrated = outcome.migrateFileStructure;
        versionUsed = version.versionUsed.isEmpty() ? versionUsed : version.versionUsed;
        savedOnTablet = version.savedOnTablet;
        content.zundData =
            restoreFeskRootPath(unescapeScriptLiteral(record.state.zundData), getFeskRootPath());
        content.pageID = load->report.pageToOpen.isEmpty() ? QStringLiteral("1") : load->report.pageToOpen;
        content.canvasDarkSiteMode = load->report.canvasDarkSiteModeOn;
        if (!savedOnTablet) {
            for (const migration::OldFileStep &step : migration::oldFileFixes(
                     versionUsed, load->report.legacyAssetText, homePageName(record.state))) {
                if (step.kind == migration::OldFileStep::Script)
                    after << step.text;
                else if (step.kind == migration::OldFileStep::ErrorAlert)
                    m_document.errorAlert(step.text);
            }
        }
        if (migrateBS4)
            after << QStringLiteral("migrateProjectBS4();");
        if (record.structureMigrated)
            after << QStringLiteral("migrateFileStructure('%1');").arg(version.fileMajor);
    }
    if (!record.state.frameworkVersion.isEmpty())
        content.frameworkVersion = record.state.frameworkVersion;
    content.bgColor = record.state.bgColor;
    content.scriptsBeforeStart << QStringLiteral("$('#custom-backgrounds').html(%1);")
                                      .arg(jsLiteral(record.state.customBackgroundStyles))
                               << QStringLiteral("$('#custom-backgrounds-live').html(%1);")
                                      .arg(jsLiteral(record.state.customBackgroundStylesLive))
                               << QStringLiteral("SGBBO(%1);").arg(jsLiteral(record.state.globalButtonStyle));
    content.scriptsAfterStart = after;

    record.loadFinished = true;
    m_records.insert(projectID, record);
    ScriptView *canvas = m_makeCanvas(projectID);
    m_document.addProject(projectID, canvas, content);
    // A freshly read file holds no unsaved changes.
    m_document.setProjectStateSaved(projectID);
    noteRecentDocument(path);

    if (m_watcher)
        m_watcher->watchFileAtURL(path);
    if (m_vault && !record.structureMigrated)
        m_vault->startAutoBackup();
    Q_EMIT projectLoaded(projectID, path);
    Q_EMIT titleChanged();
    m_loading = false;
    QTimer::singleShot(500, this, &ProjectFiles::loadNextProject);
    return true;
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
    Record record;
    record.state = newProjectState();
    record.state.projectID = projectID;
    record.loadFinished = true;
    m_records.insert(projectID, record);
    m_document.addProject(projectID, m_makeCanvas(projectID), ProjectStartContent{});
    Q_EMIT titleChanged();
    return projectID;
}

} // namespace zunds
