#include "app/ui/wireextensions.h"
#include "app/ui/wiretoolbarbuttons.h"
#include "app/ui/wireacademy.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirerefresh.h"
#include "app/ui/wireassistant.h"
#include "app/ui/wirecodeeditor.h"
#include "app/ui/wirecodepages.h"
#include "app/ui/wirefesk.h"
#include "app/ui/wirepreview.h"
#include "app/ui/documentappevents.h"

#include "app/document/projectcontent.h"
#include "app/document/bridgehost.h"
#include "app/document/projectfiles.h"
#include "app/shell/ui/documentshell.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/appprojectwindow.h"
#include "app/tabs/purge.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/tabs/ui/canvassplitview.h"
#include "app/ui/filemenu.h"
#include "app/ui/wireclasses.h"
#include "app/ui/wireinspector.h"
#include "app/ui/wiretextpanels.h"
#include "app/ui/projectselectbutton.h"
#include "app/ui/wirefonts.h"
#include "app/ui/wirecanvasviews.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "app/ui/wireassets.h"
#include "app/ui/wireexport.h"
#include "app/ui/wiredeeplinks.h"
#include "app/ui/wirepages.h"
#include "app/ui/wirequickstart.h"
#include "app/ui/wirecolourmanager.h"
#include "app/ui/wirecanvasactions.h"
#include "app/ui/wiresections.h"
// Page templates and navigation menus
#include "app/ui/wiretemplates.h"
#include "app/ui/wireclipboard.h"
#include "app/ui/wireicons.h"
#include "app/ui/wirepagesclipboard.h"
#include "app/ui/wirewebimport.h"
#include "app/ui/wirelayers.h"
#include "app/ui/wireclassmanager.h"
#include "app/ui/wiremailservers.h"
#include "app/ui/wiresite.h"
#include "app/ui/wireinteractions.h"
#include "app/ui/wirewordpressdata.h"
#include "model/objecthelpers.h"
#include "platform/supportpaths.h"
#include "platform/ui/qtprompter.h"
#include "platform/ui/webcanvasview.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <utility>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWebEngineProfile>

namespace zunds {

namespace {
QPointer<mainAppWindow> s_documentWindow;
}

mainAppWindow::mainAppWindow(QWidget *parent, Use use)
    : QMainWindow(parent), m_document(std::make_unique<ZundsDocument>()),
      m_prompter(std::make_unique<QtPrompter>()), m_use(use)
{
    s_documentWindow = this;
    setWindowTitle(QStringLiteral("Zunds"));
    resize(1200, 780);

    m_tabs = new ProjectTabs(supportFolderPath(), this);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabBar = new appTabBar(*m_tabs, central);
    auto *topRow = new QHBoxLayout;
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    topRow->addWidget(m_tabBar, 1);
    layout->addLayout(topRow);
    m_canvasContainer = new canvasBG(central);
    m_emptyLabel = new QLabel(tr("No Content"), m_canvasContainer);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_canvasContainer->addWidget(m_emptyLabel);
    // A window built for an export opens one project, once it is built: its
    // canvas starts loading the editor page now, so the web engine starts
    // the page's process while the rest of the window is built (the open
    // takes this canvas and gives it everything else a new canvas gets).
    if (use == Use::exportOnly) {
        m_preloadedCanvas = new WebCanvasView(m_canvasContainer);
        m_preloadedCanvas->hide();
        m_preloadedCanvas->loadEditorPage();
    }
    m_shell = new DocumentShell(m_canvasContainer, m_document.get(), central);
    layout->addWidget(m_shell, 1);
    setCentralWidget(central);

    m_document->setPrompter(m_prompter.get());
    m_document->setHideOptionAlert([this](const QString &message, const QString &checkBoxTitle) {
        QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok, this);
        box.setWindowModality(Qt::ApplicationModal);
        auto *checkBox = new QCheckBox(checkBoxTitle, &box);
        box.setCheckBox(checkBox);
        box.exec();
        return checkBox->isChecked();
    });
    m_document->setLanguageCode(QLocale().name().section(QLatin1Char('_'), 0, 0));
    m_document->windowDidLoad();
    setUpMultiView();
    // Code pages, before the first canvas: each canvas gets its code-page view.
    wireCodePages(*this);
    setUpPagesUI(*this);
    setUpLayersUI(*this);
    setUpFindUI(*this);
    setUpMenus();
    installFileMenu(*this);
    m_projectSelect = new ProjectSelectButton(ProjectFiles::of(*m_document), *m_document, central);
    topRow->insertWidget(0, m_projectSelect);
    connect(&ProjectFiles::of(*m_document), &ProjectFiles::titleChanged, this, [this] {
        updateTitle();
        syncTabTitles();
    });
    setUpProjectTabs();
    // The code editor, once the tabs and their bridge host exist.
    wireCodeEditor(*this);
    installClassSystem(*this);
    wireClassManager(*this);
    connectDocumentAppEvents(*this);
    connectProjectSelectButton(*this, *m_projectSelect);
    wireFontWindows(*this);
    wireCanvasViewWidgets(*this);
    // The toolbar's Academy button
    wireAcademyButton(*this);
    wireToolbarButtons(*this);
    wireAssets(*this);
    wireExport(*this);
    wireDeepLinksIntoDocumentWindow(*this);
    wireQuickStart(*this);
    wireColourManager(*this);
    // The component side before the inspector, whose component panel uses it.
    wireComponents(*this);
    if (use == Use::user)
        wireInspector(*this);
    // The SMTP server manager
    wireMailServerManager(*this);
    wireTextPanels(*this);
    wireCanvasActionWidgets(*this);
    wireSections(*this);
    // Page templates and navigation menus
    wireTemplatesAndMenus(*this);
    // Canvas clipboard: copy, paste and drops.
    wireCanvasClipboard(*this);
    // The icon manager and the icon chooser
    wireIcons(*this);
    // The navigator's pages clipboard
    wirePagesClipboard(*this);
    wireWebPageImport(*this);
    // Project settings, site themes, overview and notes
    wireSite(*this);
    // Interactions, animations, scroll effects and buy buttons
    wireInteractions(*this);
    // The extension manager and the installer of opened packages
    wireExtensions(*this);
    // The WordPress data button and popover
    wireWordpressData(*this);
    // Preview mode, thumbnails and publishing (after the sections, whose
    // capture answer it routes)
    wirePreview(*this);
    // The AI assistant (after the menus, whose commands it runs)
    wireAssistant(*this);
    // The empty state of the window's controls after a new project or the last close
    wireAppRefresh(*this);

    connect(m_document.get(), &ZundsDocument::activeProjectChanged, this, [this](const QString &projectID) {
        const auto *project = m_document->project(projectID);
        auto *view = project ? dynamic_cast<WebCanvasView *>(project->canvas) : nullptr;
        // In multi-view mode every canvas stays in its pane; a canvas in a
        // project window stays there.
        if (!m_document->canvasSplitViewMode && (!view || m_canvasContainer->indexOf(view) >= 0))
            m_canvasContainer->setCurrentWidget(view ? static_cast<QWidget *>(view) : m_emptyLabel);
        syncActiveProjectToTabs(projectID);
        updateTitle();
    });
    connect(m_document.get(), &ZundsDocument::unsavedStateChanged, this, [this] { updateTitle(); });
}

mainAppWindow::~mainAppWindow()
{
    // Canvases go first, so none of them can reach a document that is gone.
    const QList<WebCanvasView *> views = canvases();
    qDeleteAll(views);
    m_bridgeHost.reset();
    m_document.reset();
}

mainAppWindow *mainAppWindow::currentDocumentWindow()
{
    return s_documentWindow.data();
}

WebCanvasView *mainAppWindow::WKwebCanvas() const
{
    return dynamic_cast<WebCanvasView *>(m_document->WKwebCanvas());
}

QList<WebCanvasView *> mainAppWindow::canvases() const
{
    QList<WebCanvasView *> views;
    for (ScriptView *view : m_document->projectWebViewsArray())
        if (auto *canvas = dynamic_cast<WebCanvasView *>(view))
            views.append(canvas);
    return views;
}

WebCanvasView *mainAppWindow::createNewWebViewCanvas(const QString &projectID)
{
    WebCanvasView *preloaded = std::exchange(m_preloadedCanvas, nullptr);
    auto *view = preloaded ? preloaded : new WebCanvasView(m_canvasContainer);
    view->setProjectID(projectID);
    ZundsDocument *document = m_document.get();
    connect(view, &WebCanvasView::scriptMessageReceived, this,
            [document, view](const QString &name, const QVariant &body) {
                document->receiveScriptMessage(view, name, body);
            });
    connect(view, &QWebEngineView::loadFinished, this,
            [document, view](bool) { document->canvasDidFinishLoad(view, view->isLoading()); });
    m_canvasContainer->addWidget(view);
    // The canvas's thin frame and its code-page companion below it.
    view->showCanvasFrame();
    view->createCodePageWebView();
    if (!preloaded)
        view->loadEditorPage();
    return view;
}

QString mainAppWindow::openProjectContent(const ProjectStartContent &content)
{
    const QString projectID = generateShortID();
    WebCanvasView *view = createNewWebViewCanvas(projectID);
    m_document->addProject(projectID, view, content);
    return projectID;
}

bool mainAppWindow::openProjectFile(const QString &path)
{
    if (path.endsWith(QLatin1String(".zund"), Qt::CaseInsensitive))
        return ProjectFiles::of(*m_document).processOpenZundsDoc(path);
    QString error;
    const QString projectID = generateShortID();
    const auto content = readProjectStartContent(path, projectID, &error);
    if (!content) {
        m_document->fileErrorAlert(error);
        return false;
    }
    WebCanvasView *view = createNewWebViewCanvas(projectID);
    m_document->addProject(projectID, view, *content);
    return true;
}

void mainAppWindow::clearWebViewCache()
{
    QWebEngineProfile::defaultProfile()->clearHttpCache();
}

void mainAppWindow::toggleWebInspector()
{
    WebCanvasView *view = WKwebCanvas();
    if (!view)
        return;
    if (view->inspectorIsVisible())
        view->closeInspector();
    else
        view->showInspector();
}

void mainAppWindow::updateTitle()
{
    // Each window shows the name and state of the project it shows: a
    // project moved into a window of its own there, and this window the
    // project of its selected tab, even while the other one is active.
    ProjectFiles &files = ProjectFiles::of(*m_document);
    QString shown = m_document->activeOpenProjectID();
    if (findProjectWindow(shown))
        shown = m_tabs->tabBar().selectedTabID();
    setWindowTitle(files.windowTitle(shown));
    for (const QString &projectID : m_tabs->openProjectWindows())
        if (appProjectWindow *window = findProjectWindow(projectID))
            window->setWindowTitle(files.windowTitle(projectID));
}

bool mainAppWindow::event(QEvent *event)
{
    // Back in this window, its keys and menus act on the project it shows.
    if (event->type() == QEvent::WindowActivate && m_tabs)
        m_tabs->makeMainWindowProjectActive();
    // The first time anything in the window is drawn off screen (a picture
    // of the canvas, a fading sheet), Qt lays out every widget that was never
    // shown: the hidden panels and menus, tens of milliseconds. That happens
    // once the window is up, not in the middle of the first export or fade.
    // A window built for an export alone fades nothing and draws only its
    // canvas, so it never lays out the rest.
    if (event->type() == QEvent::Show && !m_hiddenWidgetsLaidOut && m_use == Use::user) {
        m_hiddenWidgetsLaidOut = true;
        QTimer::singleShot(0, this, [this] {
            QPixmap pixel(1, 1);
            render(&pixel, QPoint(), QRegion(0, 0, 1, 1));
        });
    }
    return QMainWindow::event(event);
}

std::optional<QString> mainAppWindow::selectSaveLocation(const QVariantMap &options)
{
    QFileDialog dialog(this, tr(options.value(QStringLiteral("title")).toString().toUtf8()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setLabelText(QFileDialog::Accept, tr("Save"));
    const QStringList types = options.value(QStringLiteral("fileTypes")).toStringList();
    if (!types.isEmpty()) {
        QStringList patterns;
        for (const QString &type : types)
            patterns.append(QStringLiteral("*.") + type);
        dialog.setNameFilter(patterns.join(QLatin1Char(' ')));
        dialog.setDefaultSuffix(types.first());
    }
    dialog.selectFile(options.value(QStringLiteral("fileName")).toString());
    const QString message = options.value(QStringLiteral("message")).toString();
    if (!message.isEmpty())
        dialog.setToolTip(tr(message.toUtf8()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void centerWindowOverWindow(QWidget *first, QWidget *second)
{
    if (!first || !second)
        return;
    const QRect a = first->frameGeometry();
    const QRect b = second->frameGeometry();
    second->move(a.x() + a.width() / 2 - b.width() / 2, a.y() + a.height() / 2 - b.height() / 2);
}

mainAppWindow *showDocumentWindow(const QStringList &projectPaths)
{
    mainAppWindow *window = mainAppWindow::currentDocumentWindow();
    if (!window) {
        window = new mainAppWindow();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    // Project files open one after another; a file that cannot be read opens
    // nothing (no empty project stands in for it).
    QStringList projects;
    for (const QString &path : projectPaths) {
        if (path.endsWith(QLatin1String(".zund"), Qt::CaseInsensitive))
            projects << path;
        else
            window->openProjectFile(path);
    }
    ProjectFiles &files = ProjectFiles::of(window->document());
    if (!projects.isEmpty())
        files.openFiles(projects);
    if (projectPaths.isEmpty() && window->document().openProjectDataArray().isEmpty())
        files.createNewZundsProject();
    return window;
}

} // namespace zunds
