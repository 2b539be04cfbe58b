// The export in the document window: menu commands, sheet, folder,
// clean-export question, working view and the report.
#include "app/ui/wireexport.h"

#include "app/document/canvasviews.h"
#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "app/help/helpsites.h"
#include "app/help/ui/workingsheet.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/notices/ui/noticearea.h"
#include "app/shell/ui/documentshell.h"
#include "app/ui/mainappwindow.h"
#include "assets/assethooks.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/bridge/viewmodes.h"
#include "canvas/scriptmessagedispatcher.h"
#include "canvas/scriptview.h"
#include "controls/ui/viewanimations.h"
#include "export/exportfolder.h"
#include "export/ui/exportsettingssheet.h"
#include "model/package/projectpackage.h"
#include "model/project/projectstate.h"
#include "platform/docktile.h"
#include "platform/keychain.h"
#include "platform/preferences.h"
#include "platform/prompter.h"
#include "platform/supportpaths.h"
#include "platform/ui/qtfilepanels.h"
#include "platform/workspace.h"
#include "preview/mailservers.h"
#include "preview/previewhooks.h"

#include <QDir>
#include <QScopeGuard>
#include <QImage>
#include <QPainter>
#include <QFileInfo>
#include <QTimer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QSaveFile>

#include <utility>

namespace zunds {

namespace {

QString listProblems(const QList<ExportProblem> &problems)
{
    QStringList lines;
    for (const ExportProblem &p : problems.mid(0, 20))
        lines << (p.file.isEmpty() ? p.reason : QStringLiteral("%1: %2").arg(p.file, p.reason));
    if (problems.size() > 20)
        lines << QObject::tr("…and %1 more.").arg(problems.size() - 20);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ExportController::ExportController(mainAppWindow &window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("exportController"));
    ZundsDocument &document = window.document();
    auto canvas = [this]() -> ScriptView * {
        const auto *project = m_window.document().project(m_projectID);
        return project ? project->canvas : nullptr;
    };
    m_run = new ExportRun(
        [this, canvas](const QString &script) {
            if (ScriptView *view = canvas())
                m_window.document().executeJS(script, view);
        },
        [canvas](const QString &script, std::function<void(const QVariant &)> answer) {
            if (ScriptView *view = canvas())
                view->evaluate(script, std::move(answer));
        },
        this);
    document.dispatcher().setOperation(QStringLiteral("processExportBegin"),
                                       [this](const QVariant &body, const MessageTarget &) {
                                           m_run->processExportBegin(body.toString());
                                       });
    document.dispatcher().setOperation(QStringLiteral("processGenerateProjectPackage"),
                                       [this](const QVariant &paths, const MessageTarget &target) {
                                           processGenerateProjectPackage(target.projectID,
                                                                         paths.toStringList());
                                       });
    document.dispatcher().setOperation(QStringLiteral("generateExternalSearchData"),
                                       [this](const QVariant &records, const MessageTarget &) {
                                           generateExternalSearchData(records.toString());
                                       });

    m_working = new workingUIViewController(&window);
    m_working->hide();
    m_working->setSoundPlayer([&window](const QString &name) { window.document().playSound(name); });
    connect(m_run, &ExportRun::labelChanged, m_working, &workingUIViewController::setLoadingSheetLabel);
    connect(m_run, &ExportRun::progressChanged, m_working, [this](int done, int total) {
        if (total > 0)
            m_working->progressBar()->setValue(qBound(0, done * 100 / total, 100));
    });
    connect(m_run, &ExportRun::pagesWritten, m_working, [this](int written, int total) {
        if (written > 0 && total > 0)
            m_working->setLoadingSheetLabel(tr("Writing page %1 of %2").arg(written).arg(total));
    });
    connect(m_run, &ExportRun::formsUsed, this, [this] { m_formsInRun = true; });
    connect(m_run, &ExportRun::finished, this, &ExportController::finish);
    // The outline and wireframe views come back as soon as the canvas is
    // done, not after the files are written.
    connect(m_run, &ExportRun::canvasReleased, this, &ExportController::reEnableViewModes);

    // A project's save shows the sheet while the canvas gathers the project,
    // unless a run has it up; it goes 0.6 seconds after the save.
    m_hideAfterSave = new QTimer(this);
    m_hideAfterSave->setSingleShot(true);
    m_hideAfterSave->setInterval(600);
    connect(m_hideAfterSave, &QTimer::timeout, this, [this] {
        if (std::exchange(m_workingForSave, false) && !busy())
            fadeWorkingViewAway();
    });
    m_hideAfterRun = new QTimer(this);
    m_hideAfterRun->setSingleShot(true);
    m_hideAfterRun->setInterval(600);
    connect(m_hideAfterRun, &QTimer::timeout, this, [this] {
        if (!busy() && !m_workingForSave)
            fadeWorkingViewAway();
    });
    ProjectFiles::WorkingView working;
    working.show = [this](const QString &text) {
        if (m_workingForSave) {
            m_hideAfterSave->stop();
            return;
        }
        if (m_working->isVisible())
            return;
        m_workingForSave = true;
        showWorkingView(text);
        m_working->incrementProgressBar(10);
    };
    working.hide = [this] {
        if (m_workingForSave)
            m_hideAfterSave->start();
    };
    ProjectFiles::of(document).setWorkingView(std::move(working));
}

void ExportController::showWorkingView(const QString &text)
{
    m_hideAfterRun->stop();
    m_working->resetProgress();
    m_working->setLoadingSheetLabel(text);
    const QSize area = m_window.size();
    m_working->setGeometry(area.width() / 2 - 150, area.height() - 150, 300, 80);
    m_working->show();
    m_working->raise();
    // Also ends a leaving still under way, which would hide it.
    ViewAnimations::sharedAnimationController().fadeIn(m_working, ViewAnimations::kDefaultDuration);
}

void ExportController::fadeWorkingViewAway()
{
    if (!m_working->isVisible())
        return;
    ViewAnimations::sharedAnimationController().fadeOutUp(m_working, 100);
    m_working->setLoadingSheetLabel(QString());
    m_working->progressBar()->setValue(0);
}

ExportController *ExportController::of(mainAppWindow &window)
{
    return window.findChild<ExportController *>(QStringLiteral("exportController"), Qt::FindDirectChildrenOnly);
}

std::optional<ExportSettings> ExportController::showSheet(const ExportSettings &current)
{
    if (m_runSheet)
        return m_runSheet(current);
    const QString id = m_window.document().activeOpenProjectID();
    ProjectState *state = ProjectFiles::of(m_window.document()).projectState(id);
    if (!state)
        return std::nullopt;
    exportPrefsWindow::ProjectSwitches switches;
    switches.useSiteMap = state->useSiteMap;
    switches.htaccessUseProductionName = state->htaccessUseProductionName;
    switches.accessibilityEnhancements = state->accessibilityEnhancements;
    switches.webAddressSet = !state->siteWebAddress.trimmed().isEmpty();
    exportPrefsWindow sheet(current, switches, &m_window);
    connect(&sheet, &exportPrefsWindow::projectSwitchChanged, this, [this, id](const QString &key, bool on) {
        ProjectState *s = ProjectFiles::of(m_window.document()).projectState(id);
        if (!s)
            return;
        if (key == QLatin1String("useSiteMap"))
            s->useSiteMap = on;
        else if (key == QLatin1String("htaccessUseProductionName"))
            s->htaccessUseProductionName = on;
        else
            s->accessibilityEnhancements = on;
        m_window.document().setProjectStateUnsaved(id);
    });
    // While the sheet is up the window dims and the tool windows give way;
    // when it ends, however it ends, they come back and a notice points
    // beginners at the publishing guide.
    DocumentShell *shell = m_window.shell();
    if (shell)
        shell->sheetShown(true);
    const int result = sheet.exec();
    if (shell)
        shell->sheetShown(false);
    addPublishingGuideNotice();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return sheet.settings();
}

void ExportController::addPublishingGuideNotice()
{
    if (DocumentShell *shell = m_window.shell(); shell && shell->notices())
        shell->notices()->stack().addNewNotification(
            tr("We have a helpful beginners guide explaining the basics of publishing a site online, if you are new "
               "to creating websites, you may find it helpful."),
            QStringLiteral("exportPublishingGuide"), true);
}

std::optional<QString> ExportController::exportDialog(bool useDefaultLocation)
{
    ZundsDocument &document = m_window.document();
    const QString id = document.activeOpenProjectID();
    ProjectFiles &files = ProjectFiles::of(document);
    const ProjectState *state = files.projectState(id);
    if (!state)
        return std::nullopt;
    QString name = QFileInfo(files.documentPath(id)).fileName().remove(QStringLiteral(".zund"));
    if (name.isEmpty())
        name = state->siteName.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("New Site");
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (useDefaultLocation && !state->defaultExportPath.isEmpty() && QFileInfo(state->defaultExportPath).isDir())
        return QDir(state->defaultExportPath).filePath(name);
    QString start = QFileInfo(m_lastExportParent).isDir() ? m_lastExportParent : QDir::homePath();
    const QString suggested = QDir(start).filePath(name);
    if (m_chooseLocation)
        return m_chooseLocation(suggested);
    if (!FilePanels::instance())
        FilePanels::install(std::make_shared<QtFilePanels>());
    FilePanelRequest request;
    request.title = tr("Export Project");
    request.message = tr("Select a location to save your exported project.");
    request.proposedName = suggested;
    request.folder = start;
    // The site goes into the folder named: the last export's may be chosen again.
    request.folders = true;
    const QString chosen = FilePanels::instance()->chooseSaveLocation(request);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

bool ExportController::processExport(const ExportSettings &settings, const QString &folder)
{
    return processExport(settings, folder, RunKind::Export);
}

// Publishing writes into a private folder of its own each time.
bool ExportController::exportForPublish()
{
    ZundsDocument &document = m_window.document();
    const ProjectState *state = ProjectFiles::of(document).projectState(document.activeOpenProjectID());
    if (!state || busy())
        return false;
    QString error;
    std::unique_ptr<QTemporaryDir> folder = makePrivateRunFolder(QStringLiteral("publish"), &error);
    if (!folder) {
        if (Prompter *prompter = document.prompter())
            prompter->basicAlert(tr("Zunds Export"), error);
        return false;
    }
    const QString site = folder->filePath(QStringLiteral("site"));
    m_publishFolder = std::move(folder);
    if (!processExport(ExportSettings::fromArchive(state->exportSettings), site, RunKind::Publish)) {
        m_publishFolder.reset();
        return false;
    }
    return true;
}

bool ExportController::processExport(const ExportSettings &settings, const QString &folder, RunKind kind)
{
    const bool previewStyle = kind == RunKind::SiteTemplate || kind == RunKind::Preview || kind == RunKind::BrowserPreview;
    ZundsDocument &document = m_window.document();
    Prompter *prompter = document.prompter();
    const QString id = document.activeOpenProjectID();
    ProjectFiles &files = ProjectFiles::of(document);
    ProjectState *state = files.projectState(id);
    if (!state || busy())
        return false;
    // The task bar shows the export under way; a run that never starts
    // gives the icon back at once, one that starts when it ends.
    bool started = false;
    if (kind == RunKind::Export)
        DockTile::instance().setDockIconState(QStringLiteral("export"));
    const auto resetTile = qScopeGuard([&] {
        if (kind == RunKind::Export && !started)
            DockTile::instance().resetDockIconProcessComplete();
    });
    ExportRequest request;
    request.folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    request.projectFilePath = files.documentPath(id);
    request.homeFolder = QDir::homePath();
    request.supportFolder = supportFolderPath();
    if (const auto problem = exportFolderProblem(request.folder, request.projectFilePath, request.homeFolder,
                                                 request.supportFolder)) {
        if (prompter)
            prompter->basicAlert(tr("Zunds Export"), *problem);
        return false;
    }
    // A second export into the same folder: replace all, or keep what the
    // new run does not write (the answer holds with clean URLs too).
    const QDir existing(request.folder);
    if (!previewStyle && existing.exists() && !existing.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const int answer = prompter ? prompter->choose(
                               tr("You have chosen to overwrite an older exported version of this site. Would you like "
                                  "to replace the entire directory and contents or just the relevant updated files "
                                  "within the selected directory?"),
                               tr("Zunds Export"),
                               {tr("Yes, replace all"), tr("No, replace updated files only"), tr("Cancel")})
                                    : 2;
        if (answer == 2)
            return false;
        request.replaceAll = answer == 0;
    }
    const ExportSettings previous = ExportSettings::fromArchive(state->exportSettings);
    if (kind == RunKind::Export && !(previous == settings)) {
        state->exportSettings = settings.toArchive();
        document.setProjectStateUnsaved(id);
    }
    request.snapshot = makeExportSnapshot(*state);
    request.snapshot.resourceRoot = resourceRootPath();
    // Fonts, mail servers (passwords from the keychain), support folder
    request.snapshot.supportFolder = supportFolderPath();
    addProgramValuesToSnapshot(request.snapshot, Preferences().arrayValue(QStringLiteral("mailServerArray")),
                               // Passwords are kept by server id
                               [](const QString &host, const QString &user) {
                                   for (const QVariant &v : Preferences().arrayValue(kMailServerArrayKey)) {
                                       const MailServer server = MailServer::fromRecord(v.toMap());
                                       if (server.host == host && server.username == user)
                                           return mailServerPassword(keychain(), server);
                                   }
                                   return keychain().password(host, user).value_or(QString());
                               });
    request.resolveAssetPath = [](const QString &path) { return assetHooks().checkIfPathHasATempPath(path); };
    // Previews and site templates are plain static pages.
    if (previewStyle) {
        request.snapshot.previewExport = true;
        request.snapshot.exportType = QStringLiteral("static");
    }
    // The interactions' script speaks to the preview it runs in.
    request.snapshot.inAppPreview = kind == RunKind::Preview;
    request.snapshot.previewMode = kind == RunKind::Preview;
    request.snapshot.hideScrollBars = kind == RunKind::Preview && canvasViewState().scrollBarsForced;
    request.snapshot.browserPreview = kind == RunKind::BrowserPreview;
    m_projectID = id;
    m_formsInRun = false;
    // The working view comes up first; the run then names its steps in it
    // ("Begin Export", "Generating Files", ...). Previews show none, and
    // publishing shows its progress in the publishing window. A window built
    // for an export alone is seen by no one: it shows neither the working
    // view nor the still image, each of which would be painted frame by
    // frame on the thread the run needs.
    const bool seen = m_window.use() == mainAppWindow::Use::user;
    if (seen && !previewStyle && kind != RunKind::Publish)
        showWorkingView(tr("Zunds is working, this may take a few moments."));
    // A still image of the canvas hides what the run does to it (the view
    // modes off) until the canvas is released.
    if (seen)
        previewHooks().generateNewTempScreenShot();
    QString error;
    if (!m_run->start(std::move(request), &error)) {
        previewHooks().hideTempScreenShotShot(false, 0);
        m_working->hide();
        if (prompter)
            prompter->basicAlert(tr("Zunds Export"), error);
        return false;
    }
    started = true;
    m_kind = kind;
    if (kind == RunKind::Export) {
        m_lastExportParent = QFileInfo(folder).absolutePath();
        // The working sheet plays the completion sound when the bar fills.
        setExportCompletionSoundPending(true);
    }
    return true;
}

bool ExportController::wantsThemeScreenshot(const QString &folder) const
{
    const ProjectState *state = ProjectFiles::of(m_window.document()).projectState(m_projectID);
    if (!state || state->projectCMS != QLatin1String("wordpress"))
        return false;
    // The project's own picture was copied in.
    return QDir(folder).entryList({QStringLiteral("screenshot.*")}, QDir::Files).isEmpty();
}

bool ExportController::saveThemeScreenshot(const QString &folder, const QImage &home)
{
    if (home.isNull())
        return false;
    // WordPress shows a theme's picture at 4:3, 1200 by 900: the home page
    // at that width, from its top.
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QImage scaled = home.scaledToWidth(1200, Qt::SmoothTransformation);
    QPainter painter(&picture);
    painter.drawImage(0, 0, scaled);
    painter.end();
    return picture.save(QDir(folder).filePath(QStringLiteral("screenshot.png")), "PNG");
}

void ExportController::finish(bool ok, const ExportReport &report, const QString &folder)
{
    // A WordPress theme without the project's picture gets one of the home
    // page, drawn off screen, before the export counts as finished; without
    // it the theme is still written, and the user is told.
    if (ok && m_kind == RunKind::Export && wantsThemeScreenshot(folder)) {
        m_drawingScreenshot = true;
        QPointer<ExportController> self(this);
        // The snapshot view draws the shown project: another one shown since
        // the run began gets no picture of it.
        const bool shown = m_projectID == m_window.document().activeOpenProjectID();
        auto drawn = [self, report, folder, shown](const QImage &home) {
            if (!self || !self->m_drawingScreenshot)
                return;
            self->m_drawingScreenshot = false;
            ExportReport completed = report;
            if (!shown || !self->saveThemeScreenshot(folder, home))
                completed.warnings << ExportProblem{
                    QStringLiteral("screenshot.png"),
                    tr("The theme's screenshot could not be drawn; the theme has none.")};
            self->finishRun(true, completed, folder);
        };
        if (shown)
            previewHooks().startCreateTemplateThumbnail(drawn);
        else
            drawn(QImage());
        return;
    }
    finishRun(ok, report, folder);
}

void ExportController::reEnableViewModes()
{
    previewHooks().hideTempScreenShotShot(true, 0);
    // The run took the outline and wireframe classes off its canvas.
    if (const auto *project = m_window.document().project(m_projectID); project && project->canvas)
        if (CanvasViewModes *modes = canvasViews(m_window.document()).modes)
            modes->reEnableCanvasViewModes(project->canvas);
}

void ExportController::finishRun(bool ok, const ExportReport &report, const QString &folder)
{
    // A run that failed before the canvas answered never released it.
    if (!ok)
        previewHooks().hideTempScreenShotShot(false, 0);
    if (ok && m_kind == RunKind::Export)
        m_lastExportFolder = folder;
    if (ok)
        m_working->setProgressBarFull();
    else
        setExportCompletionSoundPending(false); // a failed export ends silently
    if (m_working->isVisible() && !m_workingForSave)
        m_hideAfterRun->start();
    // A run that failed before the canvas was done gives the views back here.
    reEnableViewModes();
    Prompter *prompter = m_window.document().prompter();
    const RunKind kind = m_kind;
    m_kind = RunKind::Export;
    if (kind == RunKind::Export)
        DockTile::instance().resetDockIconProcessComplete();
    if (!ok) {
        if (prompter)
            prompter->basicAlert(tr("The export failed"),
                                 tr("Nothing was changed in %1.\n\n%2").arg(QDir::toNativeSeparators(folder),
                                                                           listProblems(report.errors)));
    } else if (!report.warnings.isEmpty() && prompter && (kind == RunKind::Export || kind == RunKind::Publish)) {
        prompter->basicAlert(tr("The site was exported with warnings"), listProblems(report.warnings));
    }
    // Forms post to their PHP handlers: said once the site is written (not
    // while the canvas is still answering), and no more once the box is ticked.
    const bool formsInRun = std::exchange(m_formsInRun, false);
    if (ok && formsInRun && (kind == RunKind::Export || kind == RunKind::Publish)
        && Preferences().stringValue(QStringLiteral("hideFormExportAlert")) != QLatin1String("1"))
        m_window.document().alertWithHideOption(
            tr("Your exported project contains a form. Forms will only work when hosted on a server with PHP enabled. "
               "When run from the desktop, form submissions will not be processed."),
            QStringLiteral("hideFormExportAlert"));
    // The canvas may add records of its own to the site's search data.
    if (ok && kind == RunKind::Export && QFileInfo::exists(QDir(folder).filePath(QStringLiteral("js/site-search-data.json"))))
        if (const auto *project = m_window.document().project(m_projectID); project && project->canvas)
            m_window.document().executeJS(QStringLiteral("getExternalSearchData();"), project->canvas);
    emit exportFinished(ok, folder);
    // Each kind of run ends with its owner.
    if (ok && kind == RunKind::Preview)
        previewHooks().loadPreview(folder);
    else if (ok && kind == RunKind::BrowserPreview)
        previewHooks().openWebBrowser(folder);
    if (kind == RunKind::Publish) {
        if (ok) {
            QPointer<ExportController> self(this);
            previewHooks().uploadSiteToServer(folder, [self] {
                if (self)
                    self->m_publishFolder.reset();
            });
        } else {
            // The publish window waits for the site: tell it there is none.
            m_publishFolder.reset();
            previewHooks().uploadSiteToServer(QString(), {});
        }
    }
}

void ExportController::exportProject()
{
    const QString id = m_window.document().activeOpenProjectID();
    const ProjectState *state = ProjectFiles::of(m_window.document()).projectState(id);
    if (!state || busy())
        return;
    const std::optional<ExportSettings> settings = showSheet(ExportSettings::fromArchive(state->exportSettings));
    if (!settings)
        return;
    if (const std::optional<QString> folder = exportDialog(true))
        processExport(*settings, *folder);
}

void ExportController::quickExport()
{
    const QString id = m_window.document().activeOpenProjectID();
    const ProjectState *state = ProjectFiles::of(m_window.document()).projectState(id);
    if (!state || busy())
        return;
    if (const std::optional<QString> folder = exportDialog(true))
        if (processExport(ExportSettings::fromArchive(state->exportSettings), *folder))
            addPublishingGuideNotice();
}

void ExportController::generateProjectPackage()
{
    ZundsDocument &document = m_window.document();
    if (ScriptView *view = document.WKwebCanvas())
        document.executeJS(QStringLiteral("window.webkit.messageHandlers.package.postMessage("
                                          "getAllProjectAssetPathsForPackage());"),
                           view);
}

void ExportController::processGenerateProjectPackage(const QString &projectID, const QStringList &assetPaths)
{
    ZundsDocument &document = m_window.document();
    ProjectFiles &files = ProjectFiles::of(document);
    const ProjectState *state = files.projectState(projectID);
    Prompter *prompter = document.prompter();
    if (!state || !prompter || projectID != document.activeOpenProjectID())
        return;
    const bool unsaved = !document.changesSaved(projectID);
    const QString path = files.documentPath(projectID);
    QString destination;
    // Nothing is asked while the project has changes the package would miss.
    if (!unsaved && !path.isEmpty()) {
        // A package is always placed by the user, never in the default
        // export folder, where it would meet the site of the same name.
        const std::optional<QString> chosen = exportDialog(false);
        if (!chosen)
            return;
        destination = *chosen;
    }
    zunds::processGenerateProjectPackage(
        PackageRequest::fromState(*state, path, unsaved, assetPaths, destination), *prompter);
}

void ExportController::generateExternalSearchData(const QString &records)
{
    // Further records go into the search data of the last site written.
    if (records.trimmed().isEmpty() || m_lastExportFolder.isEmpty())
        return;
    QFile file(QDir(m_lastExportFolder).filePath(QStringLiteral("js/site-search-data.json")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    if (text.isEmpty() || !text.endsWith(QLatin1Char(']')))
        return;
    text.chop(1);
    text += QLatin1Char(',') + records + QLatin1Char(']');
    QSaveFile out(file.fileName());
    if (out.open(QIODevice::WriteOnly)) {
        out.write(text.toUtf8());
        out.commit();
    }
}

void addExportMenuHandlers(MainMenuHandlers &handlers, mainAppWindow &window)
{
    mainAppWindow *w = &window;
    auto canExport = [w] {
        ExportController *c = ExportController::of(*w);
        return c && !c->busy() && !w->document().activeOpenProjectID().isEmpty();
    };
    handlers.set(menucommand::exportProject, [w] {
        if (ExportController *c = ExportController::of(*w))
            c->exportProject();
    }, canExport);
    handlers.set(menucommand::quickExport, [w] {
        if (ExportController *c = ExportController::of(*w))
            c->quickExport();
    }, canExport);
    handlers.set(
        menucommand::generatePackage,
        [w] {
            if (ExportController *c = ExportController::of(*w))
                c->generateProjectPackage();
        },
        [w] { return !w->document().activeOpenProjectID().isEmpty(); });
}

void wireExport(mainAppWindow &window)
{
    if (!ExportController::of(window))
        new ExportController(window);
}

} // namespace zunds
