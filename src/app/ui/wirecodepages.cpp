// Code pages in the document window: each canvas's code-page view, the
// code-page hooks, and what the views ask of the window.
#include "app/ui/wirecodepages.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/fixedlists.h"
#include "app/document/canvasactions.h"
#include "app/document/documentassets.h"
#include "app/document/wirelayers.h"
#include "app/document/wirepages.h"
#include "app/document/zundsdocument.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/documentshell.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecodeeditor.h"
#include "app/ui/wireoutsideeditors.h"
#include "code/outside/externaleditorbridge.h"
#include "app/ui/wirepagesclipboard.h"
#include "assets/assethooks.h"
#include "assets/assetrecords.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/clipboard/ui/webelementdrag.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/undo/canvasundo.h"
#include "classes/classsystemhooks.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "code/codepagehooks.h"
#include "code/codepages/codefolder.h"
#include "code/codepages/codepagetext.h"
#include "code/codepages/ui/codepagestartoverlay.h"
#include "code/codepages/ui/codepageview.h"
#include "code/ui/codepageviewhooks.h"
#include "code/zones/codezones.h"
#include "colours/swatchcss.h"
#include "fonts/documentfonts.h"
#include "fonts/fontfetcher.h"
#include "fonts/icons/ui/iconmanager.h"
#include "interactions/interactionhooks.h"
#include "model/neighbourhook.h"
#include "model/project/projectstate.h"
#include "pages/pagehooks.h"
#include "pages/pageoperations.h"
#include "platform/preferences.h"
#include "platform/browsers.h"
#include "platform/localfileroots.h"
#include "platform/supportpaths.h"
#include "preview/previewhooks.h"
#include "site/themes/themecss.h"
#include "site/themes/themelibrary.h"

#include <QApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

// Gives each canvas of the document window a code-page view and carries calls between that view
// and the rest of the window. CodePagesWiring makes the views and fills each session with
// callbacks that fetch project data and report selections, undo steps and layers back. Two hook
// classes turn calls from elsewhere in the program into calls on the wiring, and wireCodePages
// installs them and connects the document, the layer tree and the shell. Projects are looked up by
// id at the time of a call, because the one in front keeps its data in the live session and the
// others in cached snapshots. The window owns the wiring; the hooks hold it weakly and fall back
// to doing nothing or to an empty answer once it is gone.
Q_LOGGING_CATEGORY(lcCodePages, "zunds.code.pages", QtInfoMsg)

namespace zunds {

appPanelWindow *iconManagerWindow(mainAppWindow &window); // wireicons.cpp
iconManager *iconManagerView(mainAppWindow &window);

namespace {

// Null when the widget is no web canvas, or when the canvas has no code-page view of this type
// yet. A null canvas gives null as well, since qobject_cast accepts it, so callers test the result
// and not the argument.
CodePageViewFrame *frameOf(QWidget *canvas)
{
    auto *view = qobject_cast<WebCanvasView *>(canvas);
    return view ? qobject_cast<CodePageViewFrame *>(view->codePageWebView()) : nullptr;
}

// Linear search that skips null entries in the page list. A null state and an unknown id both give
// null, so the result of a project lookup can be passed in untested.
pageObjPtr pageIn(const ProjectState *state, const QString &pageID)
{
    if (!state)
        return nullptr;
    for (const pageObjPtr &page : state->pageData)
        if (page && page->pageId() == pageID)
            return page;
    return nullptr;
}

// A page's and the project's style sheet attachments as files of the code
// folder's css/ (written once from the attachment's data), as addresses.
QStringList cssAttachmentURLs(const QVariantList &attachments, const QString &codeFolder)
{
    QStringList urls;
    const QString folder = QDir(codeFolder).filePath(QStringLiteral("css"));
    for (const QVariant &item : attachments) {
        const QVariantMap record = item.toMap();
        const QString name = record.value(QStringLiteral("Name")).toString();
        // One plain file name: nothing of it may lead out of the folder.
        if (QFileInfo(name).suffix().toLower() != u"css" || name.contains(u'/') || name.startsWith(u'.'))
            continue;
        const QString path = QDir(folder).filePath(name);
        const QByteArray data = record.value(QStringLiteral("Data")).toByteArray();
        // An existing file is left as it is. QSaveFile writes beside the target and replaces it at
        // commit, so a failed or short write leaves no partial style sheet under the final name.
        if (!data.isEmpty() && !QFileInfo::exists(path) && QDir().mkpath(folder)) {
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
                file.commit();
        }
        // The address is relative to the project-code root and not built from the path on disk:
        // "print.css" becomes css/print.css under that root. It is listed whether or not the write
        // above took place.
        urls << LocalFileRoots::fileURL(QStringLiteral("project-code"), QStringLiteral("css/") + name).toString();
    }
    return urls;
}

// Brings the project's attachments into the same form as a page's, a list of variants, so that
// cssAttachmentURLs can read both. The array and its items are dereferenced before they are read.
QVariantList attachmentList(const archive::Value &array)
{
    QVariantList list;
    for (const archive::Value &item : array.deref().items())
        list << item.deref().toVariant();
    return list;
}

} // namespace

// One object per window, kept as its direct child. It is also the delegate of the code-page views,
// and since that delegate is a static setting of the view class, its calls cover whichever view
// sends them and mostly act on the active project.
class CodePagesWiring : public QObject, public CodePageViewDelegate
{
public:
    explicit CodePagesWiring(mainAppWindow &window) : QObject(&window), m_window(window)
    {
        // activeCodePageView and codePageStartOverlayOf find the wiring by this name among the
        // window's direct children. The class declares no Q_OBJECT, so its meta-object is that of
        // QObject and the name is what tells it apart; it has to stay unique there.
        setObjectName(QStringLiteral("codePagesWiring"));
        // The overlay is a child of the canvas container, which therefore deletes it. It stays
        // hidden until populateLayerTreeForCodePage finds an editable page without layers.
        m_overlay = new codePageStartOverlay(window.canvasContainer());
        m_overlay->hide();
        m_overlay->openCodeEditor = [this] { editActivePageCode(); };
        m_overlay->insertAction = [this](const QRect &button) { openInsertBar(button); };
        codePageWKWebView::setDelegate(this);
    }
    // When the window deletes its children, its own members have already been destroyed, so
    // nothing here goes through m_window.
    ~CodePagesWiring() override
    {
        // The delegate is shared by the whole view class. If another wiring has registered itself
        // since, its registration must stay, hence the comparison before clearing.
        if (codePageWKWebView::delegate() == this)
            codePageWKWebView::setDelegate(nullptr);
        // Views that outlive the window's wiring ask nothing of it any more.
        for (const QPointer<codePageWKWebView> &view : std::as_const(m_views))
            if (view) {
                // The file callbacks and the session host captured this wiring as a plain pointer.
                // Replacing both with empty ones keeps a surviving view from calling into a
                // destroyed object. Any new callback given to a view with such a capture has to be
                // cleared here too.
                view->setFiles({});
                view->session().setHost({});
            }
    }

    codePageStartOverlay *overlay() const { return m_overlay; }
    ZundsDocument &document() { return m_window.document(); }
    mainAppWindow &window() { return m_window; }

    // --- the views ---

    codePageWKWebView *viewOf(const QString &projectID)
    {
        // The canvas is stored under a type that is not a widget, so it takes a dynamic_cast to
        // reach its widget side. A project that is not open, or whose canvas has no code-page
        // frame, ends in null, and the callers rely on that.
        const ZundsDocument::OpenProject *p = document().project(projectID);
        CodePageViewFrame *frame = p ? frameOf(dynamic_cast<QWidget *>(p->canvas)) : nullptr;
        return frame ? frame->view() : nullptr;
    }
    codePageWKWebView *activeView() { return viewOf(document().activeOpenProjectID()); }

    ProjectState *stateOf(const QString &projectID) { return m_window.projectTabs().projectState(projectID); }

    // The project in front has its session in the live containers, any other open one in its
    // cached snapshot. A tab switch changes which of the two places holds a project's data, so the
    // pointer is meant for use at once and not for keeping. Null when the project has no snapshot.
    SessionContainers *sessionOf(const QString &projectID)
    {
        ProjectTabs &tabs = m_window.projectTabs();
        if (projectID == tabs.activeOpenProjectID())
            return &tabs.live().session;
        ProjectSnapshot *snapshot = tabs.cache().getCachedProjectWithID(projectID);
        return snapshot ? &snapshot->session : nullptr;
    }

    // The folder is worked out from the project's session name and id on each call. Without a
    // session the name "Zunds" stands in, so a folder can be named even for a project that is not
    // loaded.
    QString codeFolder(const QString &projectID)
    {
        const SessionContainers *session = sessionOf(projectID);
        return projectCodeFolder(supportFolderPath(),
                                 session ? session->sessionProjectName : QStringLiteral("Zunds"), projectID);
    }

    // Both halves are needed. The page hook speaks of the active page whatever project asks, so
    // without the id comparison a view in a background tab would fill the layer tree or move the
    // selection of the project in front.
    bool activeIsCodePage(const QString &projectID)
    {
        return projectID == document().activeOpenProjectID() && pageHooks().isActivePageCodePage();
    }

    // Builds the view for one canvas and hands its ownership to the caller; the wiring keeps just
    // a weak pointer for its destructor. The callbacks given to the view ask the canvas for its
    // project id each time, so they follow the canvas if that id changes.
    std::unique_ptr<QWidget> makeView(QWidget *canvas)
    {
        auto frame = std::make_unique<CodePageViewFrame>();
        QPointer<WebCanvasView> owner = qobject_cast<WebCanvasView *>(canvas);
        codePageWKWebView *view = frame->view();
        // A QPointer turns null when its view is deleted. Dropping those entries before adding one
        // keeps the list from growing as canvases come and go.
        m_views.removeAll(nullptr);
        m_views.append(view);
        // The id becomes an empty string once the canvas is gone, and lookups with it then find no
        // project and take their empty branches.
        auto projectID = [owner] { return owner ? owner->projectID() : QString(); };
        view->setProjectID(projectID());
        view->session().setProjectID(projectID());
        // The first function names the folder of the project's code files, the second decides path
        // by path whether another file may be loaded.
        view->setFiles({[this, projectID] { return codeFolder(projectID()); },
                        [this, projectID](const QString &path) { return projectFile(projectID(), path); }});
        view->session().setHost(sessionHost(view, frame.get(), projectID));
        // The code page is drawn at the canvas's zoom, so its page has the canvas's width.
        if (owner) {
            view->setZoomFactor(owner->zoomFactor());
            // The follower is a child of the view and filters the canvas's events. Qt drops an
            // event filter when its object is destroyed, so nothing needs to be removed when the
            // view goes first.
            auto *follower = new ZoomFollower(owner, view);
            owner->installEventFilter(follower);
        }
        return frame;
    }

    // --- what a session asks of the window ---

    // An outside editor with the page's file open shows the selected
    // element's code too.
    void revealInOutsideEditor(codePageWKWebView *v, const QString &projectID)
    {
        // Runs on each selection change, so it gives up early: without a bridge, a page, or live
        // editing under way there is no outside editor to move.
        ZundsExternalEditorBridge *bridge = outsideeditorcalls::codeEditorBridge(m_window);
        const pageObjPtr page = v ? v->session().targetPage() : nullptr;
        if (!bridge || !page || !bridge->liveEditRunning())
            return;
        // The bridge knows files by an id of this form. A page named Home with the id p1 gives
        // "Home [pageCode][p1]"; the form has to match the one under which the file was
        // registered, or the path lookup below comes back empty and nothing is revealed.
        const QString id = QStringLiteral("%1 [pageCode][%2]").arg(page->name(), page->pageId());
        if (bridge->pathForID(id, projectID).isEmpty())
            return;
        const QVariantList ranges =
            v->session().getTextRangesForSelectedElements(v->session().currentSelectionIDArray());
        if (ranges.isEmpty())
            return;
        // With several elements selected, the first range is the one revealed. Start 10 and end 25
        // reveal 15 characters from position 10. An end equal to the start is let through as a
        // length of zero, while a negative start or an end before the start is ignored.
        const QVariantMap range = ranges.first().toMap();
        const int start = range.value(QStringLiteral("start")).toInt(), end = range.value(QStringLiteral("end")).toInt();
        if (start >= 0 && end >= start)
            bridge->revealRange(start, end - start, id, projectID);
    }

    // Fills the set of functions through which a session reaches the window. The view and the
    // frame are captured weakly and tested at each use; the wiring itself is captured plainly and
    // depends on its destructor emptying the host. The project id is passed as a function, so each
    // callback works with the canvas's current project.
    CodePageSession::Host sessionHost(codePageWKWebView *view, CodePageViewFrame *frame,
                                      std::function<QString()> projectID)
    {
        QPointer<codePageWKWebView> v(view);
        QPointer<CodePageViewFrame> f(frame);
        ZundsDocument *doc = &document();
        CodePageSession::Host host;
        host.executeJS = [v](const QString &script) {
            if (v)
                v->executeJS(script);
        };
        host.showPreview = [v](const QString &document) {
            if (v)
                v->showPreviewDocument(document);
        };
        host.showNotice = [f](const QString &text) {
            if (f)
                f->setNotice(text);
        };
        host.codeFolder = [this, projectID] { return codeFolder(projectID()); };
        host.frameworkVersion = [this, projectID] {
            const ProjectState *s = stateOf(projectID());
            return s ? s->frameworkVersion : QString();
        };
        host.previewInputs = [this, projectID](const pageObjPtr &page) { return previewInputs(projectID(), page); };
        host.projectThemeID = [this, projectID] {
            const ProjectState *s = stateOf(projectID());
            return s ? s->projectThemeID : QString();
        };
        host.activeBreakpoint = [] { return canvasViewState().activeBreakpoint; };
        // The display modes are read from the document at the moment of the call, so the session
        // sees the current setting without being told of a change.
        host.darkSiteMode = [doc] { return doc->canvasDarkSiteMode; };
        host.outlineMode = [doc] { return doc->canvasOutlineMode; };
        host.wireframeMode = [doc] { return doc->canvasWireframeMode; };
        host.isActivePageCodePage = [this, projectID] { return activeIsCodePage(projectID()); };
        // The document records the selection for any project, but the built-in editor follows it
        // just for the active code page. The outside editor is asked in either case, because its
        // bridge looks files up by project and can hold one from a background tab.
        host.setSelection = [this, doc, projectID, v](const QVariantMap &selection) {
            doc->setCodePageSelection(projectID(), selection);
            if (activeIsCodePage(projectID()))
                codeeditorcalls::showCodePageSelection(m_window);
            revealInOutsideEditor(v, projectID());
        };
        host.selectAsset = [](const QString &path) { assetHooks().selectActiveObjAsset(path); };
        host.storedAssetPaths = [this, projectID](const QString &markup) { return storedAssetPathsFor(projectID(), markup); };
        host.populateLayerTree = [this, projectID] {
            if (activeIsCodePage(projectID()))
                populateLayerTreeForCodePage();
        };
        host.selectLayers = [this, projectID](const QStringList &ids) {
            if (activeIsCodePage(projectID()))
                documentLayerTree(document()).selectCodePageLayers(ids);
        };
        host.createUndoState = [doc, projectID, v](const QVariantMap &step) {
            // Another tab's page (in the background) keeps its code without a step.
            if (projectID() != doc->activeOpenProjectID()) {
                if (v && v->session().targetPage())
                    v->session().targetPage()->setPageCode(step.value(QStringLiteral("new")).toString());
                return;
            }
            // Undo belongs to the project in front, so the step is recorded there. This branch
            // hands over the step as it came and does not set the page's code itself.
            if (CanvasUndo *undo = canvasActions(*doc).undo)
                undo->createCodePageUndoState(step);
        };
        host.coverWithSnapshot = [] { previewHooks().generateNewTempScreenShot(); };
        host.fadeOutWorkingView = [](double delay, double duration) {
            previewHooks().fadeoutWorkingViewWithDelay(delay, duration);
        };
        host.codePageUpdateTimerActive = [this] { return codeeditorcalls::codePageUpdatePending(m_window); };
        host.showAsset = [](bool open, const QString &path) {
            if (open)
                assetHooks().activateAssetManager();
            assetHooks().selectActiveObjAsset(path);
        };
        host.showIcon = [this](bool open, const QString &iconID) {
            // The window is opened before the view is asked for, since iconManagerView can give
            // null; in that case the icon is not selected.
            if (open)
                ToolWindowOpeners::instance().openToolWindow(toolwindow::iconManager);
            if (iconManager *icons = iconManagerView(m_window))
                icons->setActiveIcon(iconID);
        };
        host.openInsertBar = [doc](const QVariantMap &request, bool sections) {
            QVariantMap r = request;
            // Inserting replaces a mode already present in the request, so the bar gets "code"
            // whatever the page sent. The request is copied first because it arrives as const.
            r.insert(QStringLiteral("mode"), QStringLiteral("code"));
            doc->dispatcher().call(sections ? QStringLiteral("openZundBar") : QStringLiteral("openFeskBar"), r, {});
        };
        host.closeInsertBar = [doc] { doc->dispatcher().call(QStringLiteral("closeAddFeskPopOver"), {}, {}); };
        host.contextMenu = [v](const QVariantMap &) {
            if (v)
                v->showContextMenuForTarget();
        };
        host.startElementDrag = [v, projectID] {
            // The page's message can reach this point after the mouse button has been let go.
            // Starting a drag then would leave one running with no button held to end it.
            if (!v || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
                return;
            const QString id = projectID();
            // The drag waits for the next turn of the event loop, so the page's own message is
            // finished before it starts. The view is the timer's context, which cancels the start
            // if the view is deleted in between, and the project id is the one from before the
            // wait.
            QTimer::singleShot(0, v, [v, id] {
                if (v)
                    beginWebElementDrag(v, id);
            });
        };
        host.haptic = [doc] { doc->triggerHapticFeedback(); };
        return host;
    }

    // Gathers what a preview needs besides the page's code: framework, theme and class styles,
    // fonts, swatches, attachments and template values. Without a project or a page it returns an
    // untouched default, so the session gets a usable value in either case.
    CodePagePreviewInputs previewInputs(const QString &projectID, const pageObjPtr &page)
    {
        CodePagePreviewInputs in;
        const ProjectState *state = stateOf(projectID);
        if (!state || !page)
            return in;
        in.frameworkVersion = state->frameworkVersion;
        in.sharedStylesURL = LocalFileRoots::folderURL(QStringLiteral("code")) + QStringLiteral("css/");
        in.themesCSS = renameThemeIconClass(generateAllThemesCSS(state->projectThemeID, SiteThemeLibrary::instance().themes()));
        const QVariantMap rendered = renderedCSS(projectID);
        // An empty map is not assigned, so the field keeps its default when the project has no
        // rendered class styles.
        if (!rendered.isEmpty())
            in.renderedProjCSS = rendered;
        if (const DocumentFonts *fonts = document().findChild<DocumentFonts *>()) {
            in.hostedFontsCSS = fonts->hostedFontsCSS(fonts->canvasCacheBaseURL());
            in.localFontRules = fonts->localFontsCSS();
        }
        in.additionalCSS = state->docAdditionalCSSCode;
        const QString swatches = swatchCodePageCSS(buildSwatchCSSList(state->swatchThumb));
        // Cuts the 6 characters of ":root{" from the front and the closing brace from the end. For
        // ":root{--a:#fff;}", 16 characters long, this takes 9 characters from position 6 and
        // leaves "--a:#fff;". It depends on the text being a single rule with nothing before or
        // after it; a change to how that rule is written needs a change here.
        in.swatchVariables = swatches.mid(6, swatches.size() - 7); // the declarations inside ":root{…}"
        const QString folder = codeFolder(projectID);
        // The page's own style sheets come before the project's in the list. The project's are
        // held in archive form, so they are converted first.
        in.cssAttachmentURLs = cssAttachmentURLs(page->pageAttachments(), folder) +
                               cssAttachmentURLs(attachmentList(state->projectAttachmentArray), folder);
        auto text = [](const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); };
        // A value the page does not set still gets an entry, with empty text. The resource address
        // loses its last character, the slash that folderURL ends in, so a path in the markup that
        // begins with a slash does not end up with two.
        in.templateVariables = {
            {QStringLiteral("zunds-meta-title"), text(page->value(QStringLiteral("title")))},
            {QStringLiteral("zunds-meta-keywords"), text(page->value(QStringLiteral("keywords")))},
            {QStringLiteral("zunds-meta-description"), text(page->value(QStringLiteral("pageDescription")))},
            {QStringLiteral("zunds-social-title"), text(page->value(QStringLiteral("socialCardTitle")))},
            {QStringLiteral("zunds-social-description"), text(page->value(QStringLiteral("socialCardDesc")))},
            {QStringLiteral("zunds-meta-favicon-link"), QString()},
            {QStringLiteral("zunds-meta-additional"), QString()},
            {QStringLiteral("zunds-analytics"), state->googleTrackingCode},
            {QStringLiteral("zunds-google-fonts"), QString()},
            {QStringLiteral("zunds-css-attachments"), QString()},
            {QStringLiteral("app-placeholders"), LocalFileRoots::folderURL(schemeroot::resources).chopped(1)},
            {QStringLiteral("zunds-base-js"), QString()},
            {QStringLiteral("zunds-js-attachments"), QString()},
        };
        // Passed as a function because the markup to rewrite is not known yet. The project id is
        // fixed here, so the paths stay those of this page's project even if another tab comes to
        // the front.
        in.assetPaths = [this, projectID](const QString &markup) { return assetPathsFor(projectID, markup); };
        return in;
    }

    // The class system keeps each project's rendered class CSS in its
    // session containers (the live ones for the project in front).
    QVariantMap renderedCSS(const QString &projectID)
    {
        const SessionContainers *session = sessionOf(projectID);
        return session ? session->renderedProjCSS : QVariantMap();
    }

    // The preview's loadable asset paths, and back to the page's own.
    QString assetPathsFor(const QString &projectID, const QString &markup)
    {
        return withWorkingCopies(projectID, markup, &WorkingCopies::applyCodePageCanvasAssetPaths);
    }

    QString storedAssetPathsFor(const QString &projectID, const QString &markup)
    {
        return withWorkingCopies(projectID, markup, &WorkingCopies::storedCodePageAssetPaths);
    }

    using AssetPathRewrite = QString (WorkingCopies::*)(const QString &, const ProjectState &, const QString &) const;
    // Shared by both directions of the path rewriting, with the member function to call passed in.
    // Keeping them together makes sure that they use the same working copies, project state and
    // resource address, without which a path changed for the preview could not be turned back.
    // With no state or no assets object the markup returns unchanged.
    QString withWorkingCopies(const QString &projectID, const QString &markup, AssetPathRewrite rewrite)
    {
        const ProjectState *state = stateOf(projectID);
        DocumentAssets *assets = DocumentAssets::of(&m_window);
        if (!state || !assets)
            return markup;
        // The brackets are required, since a call binds tighter than the .* operator. The working
        // copies object returned here lives until the end of the full expression, which covers the
        // call.
        return (assets->assets().workingCopies(projectID).*rewrite)(
            markup, *state, LocalFileRoots::folderURL(schemeroot::resources).chopped(1));
    }

    // A file the preview may load by its path: the project's assets (and
    // their working copies) and the fonts.
    bool projectFile(const QString &projectID, const QString &canonical)
    {
        // Tests whether the path lies below a folder, after links in the folder's path are
        // resolved; the path passed in must be canonical already. A missing folder resolves to an
        // empty string and is turned down, as "/" alone would otherwise match every absolute path
        // on Unix. The added slash keeps a folder "fonts" from matching "fonts2/x".
        auto inside = [&canonical](const QString &folder) {
            const QString root = QFileInfo(folder).canonicalFilePath();
            return !root.isEmpty() && canonical.startsWith(root + u'/');
        };
        // Fonts are shared by all projects, so they are checked before the project is looked up
        // and load even when it has no state.
        if (inside(FontFetcher::instance().cacheFolder()) || inside(supportFolderPath() + QStringLiteral("/fonts")))
            return true;
        const ProjectState *state = stateOf(projectID);
        DocumentAssets *assets = DocumentAssets::of(&m_window);
        if (!state || !assets)
            return false;
        const WorkingCopies copies = assets->assets().workingCopies(projectID);
        if (inside(copies.embeddedFolder()))
            return true;
        for (const QString &path : assetPaths(state->projectAssetArray)) {
            // Web addresses have no file on disk to compare with.
            if (path.isEmpty() || path.startsWith(QLatin1String("http")))
                continue;
            // An asset admits its own file and its working copy, compared as whole paths, and not
            // the folder around them. Other files next to an asset are therefore refused.
            for (const QString &candidate : {path, copies.checkIfPathHasATempPath(path)})
                if (QFileInfo(candidate).canonicalFilePath() == canonical)
                    return true;
        }
        return false;
    }

    // --- the active page ---

    void toggleActivePageType(const QString &pageID, bool isCode, bool reload)
    {
        ProjectTabs &tabs = m_window.projectTabs();
        // Stored before the early returns below, because followActiveProject reads this flag after
        // a tab switch to decide between canvas and code page. It has to be right even when no
        // view exists yet.
        tabs.live().session.isCodePage = isCode;
        WebCanvasView *canvas = m_window.WKwebCanvas();
        CodePageViewFrame *frame = frameOf(canvas);
        // Hidden first in every case; for a code page, populateLayerTreeForCodePage at the end
        // brings it back if the page turns out empty.
        m_overlay->hide();
        if (!canvas || !frame)
            return;
        showCodePage(canvas, frame, isCode);
        if (!isCode)
            return;
        codePageWKWebView *view = frame->view();
        const pageObjPtr page = pageIn(tabs.projectState(canvas->projectID()), pageID);
        const pageObjPtr shown = view->session().targetPage();
        // Pages are compared as objects and not by id, so a page object that replaced another
        // under the same id is loaded anew. If the view already shows this object and no reload
        // was asked for, it keeps its present state.
        if (reload || !shown || shown != page)
            view->session().loadPage(page);
        // Needed even without a load: while the canvas was showing, the layer tree may have held
        // the layers of another page.
        populateLayerTreeForCodePage();
    }

    // The canvas or its code-page view, whichever the page needs, where the canvas is.
    void showCodePage(WebCanvasView *canvas, CodePageViewFrame *frame, bool isCode)
    {
        if (isCode) {
            // Does nothing when the code page is already up and the canvas is hidden. The frame is
            // shown before the canvas is hidden, so there is no moment with neither of them
            // visible.
            if (canvas->isVisible() || !frame->isVisible()) {
                frame->show();
                canvas->hide();
            }
            // Set on each switch and not left to ZoomFollower, which acts on resizes of the canvas
            // alone.
            frame->view()->setZoomFactor(canvas->zoomFactor());
        } else {
            frame->hide();
            // The canvas comes back just when it is the container's current widget. Otherwise it
            // would appear over whatever the container is showing in its place.
            if (!canvas->isVisible() && m_window.canvasContainer()->currentWidget() == canvas)
                canvas->show();
        }
    }

    // After a tab switch: the active project's page decides again.
    void followActiveProject()
    {
        WebCanvasView *canvas = m_window.WKwebCanvas();
        CodePageViewFrame *frame = frameOf(canvas);
        // In split view the arrangement of the canvases is left as it is.
        if (!canvas || !frame || document().canvasSplitViewMode)
            return;
        const bool code = m_window.projectTabs().live().session.isCodePage;
        // If the container shows something else and no code-page view is visible, neither widget
        // is touched. The layer tree below is still brought up to date.
        if (m_window.canvasContainer()->currentWidget() == canvas || frame->isVisible())
            showCodePage(canvas, frame, code);
        if (code)
            populateLayerTreeForCodePage();
        else
            m_overlay->hide();
    }

    // Reads layers and selection from the same session, so the rows marked in the tree belong to
    // the page it lists. It checks the active page itself, which lets its callers call it without
    // knowing what kind of page is in front.
    void populateLayerTreeForCodePage()
    {
        if (!pageHooks().isActivePageCodePage())
            return;
        codePageWKWebView *view = activeView();
        if (!view)
            return;
        const layerTreeLayerList layers = view->session().getCodePageLayerTreeArray();
        documentLayerTree(document()).populateLayerTreeForCodePage(layers, view->session().currentSelectionIDArray());
        // A page whose source cannot be edited gets no start overlay, even with no layers, since
        // its buttons lead to editing and inserting.
        const bool empty = layers.isEmpty() && view->session().source().editable();
        m_overlay->setVisible(empty);
        if (empty)
            m_overlay->centreOnParent();
    }

    void editActivePageCode()
    {
        PageOperations &pages = documentPageOperations(document());
        const pageObjPtr page = pages.getSelectedPageObj();
        if (!page)
            return;
        // Without the code editor, the page settings' Code tab edits the code.
        if (!codePageHooks().editCodePage(page->pageId())) {
            // The tab is chosen before the options open, as the opening call itself takes no tab.
            pages.requestedSettingsTab = 3;
            pages.openPageOptions();
        }
    }

    // Serves the overlay's insert button. It asks for the same two bars as the session's
    // openInsertBar callback, but builds the request itself and places the bar by the button's top
    // left corner.
    void openInsertBar(const QRect &button)
    {
        PageOperations &pages = documentPageOperations(document());
        const pageObjPtr page = pages.getSelectedPageObj();
        // The placeholder in the page's code decides the bar: with it openZundBar is called,
        // without it, or with no page selected, openFeskBar.
        const bool sections = page && page->pageCode().contains(QLatin1String("{zunds-base-css}"));
        const QVariantMap request{{QStringLiteral("mode"), QStringLiteral("code")},
                                  {QStringLiteral("startUI"), 1},
                                  {QStringLiteral("position"), 0},
                                  {QStringLiteral("left"), double(button.x())},
                                  {QStringLiteral("top"), double(button.y())}};
        document().dispatcher().call(sections ? QStringLiteral("openZundBar") : QStringLiteral("openFeskBar"), request,
                                     {});
    }

    // --- CodePageViewDelegate ---

    void pasteInteractions() override { interactionHooks().pasteInteractions(); }
    void pastePages() override { pastePagesIntoActiveProject(m_window); }
    void refuseCanvasElements() override
    {
        document().errorAlert(tr("Sorry you can't paste Zunds elements into a code page."));
    }
    void handleActionLink(const QUrl &link) override
    {
        // The target names the active project and its canvas and not the code-page view, so the
        // link is dispatched as a message of that canvas.
        MessageTarget target;
        target.projectID = document().activeOpenProjectID();
        target.active = true;
        target.view = document().WKwebCanvas();
        document().dispatcher().call(QStringLiteral("handleZundsActionURL"), link, target);
    }
    void addAsset(const QString &pathOrAddress) override
    {
        // The path may be that of a working copy, so its original is looked up as well. Without
        // the second test, an asset dragged from the preview would be added to the project again.
        if (assetHooks().projectAssetPaths().contains(pathOrAddress) ||
            assetHooks().projectAssetPaths().contains(assetHooks().getTempAssetOriginalPath(pathOrAddress)))
            return;
        // A web address is entered as it stands, and the project is marked unsaved and the group
        // reloaded here. A local file goes to processAddingNewAsset with neither of these calls.
        // The prefix matches https too.
        if (pathOrAddress.startsWith(QLatin1String("http"))) {
            assetHooks().addItemToProjAsset(pathOrAddress, QStringLiteral("asset-group-all"), false);
            assetHooks().markProjectUnsaved();
            assetHooks().reloadAssetGroup();
        } else {
            assetHooks().processAddingNewAsset(pathOrAddress, true);
        }
    }
    QString previewAssetPaths(const QString &markup) override
    {
        // The delegate call names no project, so the active one is assumed.
        return assetPathsFor(document().activeOpenProjectID(), markup);
    }
    QString actionLinkPrefix() override { return document().dispatcher().magicLinkPrefix(); }
    void showContextMenu(codePageWKWebView &view, const QPoint &at) override
    {
        const QVariantMap target = view.session().contextMenuTarget();
        qCInfo(lcCodePages).noquote() << "zundID" << target.value(QStringLiteral("id")).toString() << "tag"
                                      << target.value(QStringLiteral("tag")).toString();
        QMenu menu;
        QMenu *editors = menu.addMenu(tr("Edit Code"));
        editors->setObjectName(QStringLiteral("codeEditorMenu"));
        populateCodeEditorMenu(*editors);
        QAction *inspect = menu.addAction(tr("Inspect"), &view, &codePageWKWebView::showWebInspector);
        inspect->setObjectName(QStringLiteral("inspectCodePage"));
        // exec runs its own event loop and returns when the menu closes, so a menu on the stack
        // lives long enough for the choice to be carried out. The pointer is set just for that
        // time.
        m_lastMenu = &menu;
        menu.exec(view.mapToGlobal(at));
        m_lastMenu = nullptr;
    }
    void selectNextTab(bool next) override
    {
        TabBarModel &tabs = m_window.projectTabs().tabBar();
        next ? tabs.selectNextTab() : tabs.selectPrevTab();
    }
    void playSound(const QString &name) override { document().playSound(name); }

    // The editors the page's code can be edited in: the program's own first,
    // then those of the list found on this machine.
    void populateCodeEditorMenu(QMenu &menu)
    {
        const QString own = QString::fromLatin1(kOwnBundleIdentifier);
        const AppDelegate *delegate = AppDelegate::instance();
        // Falls back to the built-in editor when there is no application delegate or no editor has
        // been chosen.
        const QString chosen = delegate && !delegate->chosenCodeEditor().isEmpty() ? delegate->chosenCodeEditor() : own;
        const QStringList ids = delegate ? delegate->codeEditorBundleIDs() : QStringList{own};
        QList<std::pair<QString, QString>> items{{own, QStringLiteral("Zunds")}};
        // The built-in editor is already the first item, so it is skipped here if the search
        // reports it too.
        for (const InstalledApp &app : findInstalledApps(ids, applicationDirectories(), programSearchPath()))
            if (app.id != own)
                items.append({app.id, app.name});
        for (const auto &[id, name] : items) {
            QAction *item = new QAction(name, &menu);
            item->setData(id);
            item->setCheckable(true);
            item->setChecked(id == chosen);
            // The id is copied under its own name because a structured binding cannot be captured
            // directly before C++20.
            connect(item, &QAction::triggered, this, [this, id = id] {
                outsideeditorcalls::quickEditPageCode(m_window, id);
            });
            // Moves the chosen editor to the top. With Zunds, A and B in the list and B chosen,
            // the menu reads B, Zunds, A. The test for an empty menu protects the call to first().
            // If the chosen editor is not found on this machine, no item carries a check mark.
            if (id == chosen && !menu.actions().isEmpty())
                menu.insertAction(menu.actions().first(), item);
            else
                menu.addAction(item);
        }
        // The chosen AI coding application, where it takes deep links.
        const QString ai = delegate ? delegate->chosenAIAssistantApp() : QString();
        // Separator and entry are added together, and just when the application takes deep links
        // and is also found on this machine.
        if (!ai.isEmpty() && outsideeditorcalls::aiAppAcceptsDeepLinks(ai))
            if (const std::optional<InstalledApp> app = findInstalledApp(ai, applicationDirectories(), programSearchPath())) {
                menu.addSeparator();
                QAction *open = menu.addAction(tr("Open in %1").arg(app->name));
                open->setObjectName(QStringLiteral("openInAIApp"));
                connect(open, &QAction::triggered, this, [this, ai] { outsideeditorcalls::openCodePageInAIApp(m_window, ai); });
            }
    }

    QPointer<QMenu> m_lastMenu; // the context menu while it shows (tests)

private:
    // Keeps a code-page view at its canvas's zoom.
    class ZoomFollower : public QObject
    {
    public:
        ZoomFollower(WebCanvasView *canvas, codePageWKWebView *view) : QObject(view), m_canvas(canvas), m_view(view) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            // A zoom change is picked up when the canvas is resized. The comparison avoids setting
            // a zoom the view already has. Returning false lets the canvas handle the event as
            // usual.
            if (event->type() == QEvent::Resize && m_canvas && m_view &&
                !qFuzzyCompare(m_view->zoomFactor(), m_canvas->zoomFactor()))
                m_view->setZoomFactor(m_canvas->zoomFactor());
            return false;
        }

    private:
        QPointer<WebCanvasView> m_canvas;
        QPointer<codePageWKWebView> m_view;
    };

    mainAppWindow &m_window;
    // Weak because the canvas container owns the overlay and may be destroyed before the wiring.
    QPointer<codePageStartOverlay> m_overlay;
    QList<QPointer<codePageWKWebView>> m_views; // every view made, for the wiring's end
};

namespace {

// Entry point for a canvas that wants its code-page view. It is held by a shared pointer outside
// the window, so the wiring is kept weakly, and a request after the window has closed gives null.
class CodePageViewHooksImpl : public CodePageViewHooks
{
public:
    explicit CodePageViewHooksImpl(CodePagesWiring *wiring) : m_wiring(wiring) {}
    std::unique_ptr<QWidget> createCodePageWebView(QWidget *canvas) override
    {
        return m_wiring ? m_wiring->makeView(canvas) : nullptr;
    }

private:
    QPointer<CodePagesWiring> m_wiring;
};

// Passes calls from the rest of the program to the wiring, the active view or the code editors. It
// can outlive the window, so each use of the wiring is tested first; the answers without one are
// false, an empty value or "none".
class CodePageHooksImpl : public CodePageHooks
{
public:
    explicit CodePageHooksImpl(CodePagesWiring *wiring) : m_wiring(wiring) {}

    // Looked up anew on each call, so it follows the tab in front. A view can exist while the
    // canvas is showing, which is why several methods below also ask whether the active page is a
    // code page.
    codePageWKWebView *view() { return m_wiring ? m_wiring->activeView() : nullptr; }

    void updateHostedFont(const QString &, const QString &) override
    {
        if (!m_wiring || !pageHooks().isActivePageCodePage())
            return;
        // The font named in the arguments is not used: the style text for all hosted fonts is
        // built again and replaces what the session had.
        if (const DocumentFonts *fonts = m_wiring->document().findChild<DocumentFonts *>())
            if (codePageWKWebView *v = view())
                v->session().updateHostedFonts(fonts->hostedFontsCSS(fonts->canvasCacheBaseURL()));
    }
    void updateProjectSwatchCSS(const QString &css) override
    {
        if (codePageWKWebView *v = view())
            v->session().updateProjectSwatchCSS(css);
    }
    void reloadCodePageAssets() override
    {
        if (codePageWKWebView *v = view(); v && pageHooks().isActivePageCodePage())
            v->session().reloadPreview();
    }
    void toggleActivePageType(const QString &pageID, bool isCode, bool reload) override
    {
        if (m_wiring)
            m_wiring->toggleActivePageType(pageID, isCode, reload);
    }
    void executeCodePageJS(const QString &script) override
    {
        if (codePageWKWebView *v = view(); v && pageHooks().isActivePageCodePage())
            v->executeJS(script);
    }
    void setCodePageElementHTML(const QString &html, const QString &nodeID) override
    {
        if (codePageWKWebView *v = view(); v && pageHooks().isActivePageCodePage())
            v->session().setInnerHTML(html, nodeID);
    }
    // --- the code editor ---
    bool editCodePage(const QString &pageID) override
    {
        return m_wiring && codeeditorcalls::editCodePage(m_wiring->window(), pageID);
    }
    bool openCodeEditorZone(const QString &key) override
    {
        return m_wiring && codeeditorcalls::openZone(m_wiring->window(), key);
    }
    void resetCodeEditorFeed() override
    {
        if (m_wiring)
            codeeditorcalls::resetCodeEditorFeed(m_wiring->window());
    }
    void refreshCodeEditorFeed() override
    {
        if (!m_wiring)
            return;
        // The second call sets the editor's mode by the page now active, so the editor does not
        // stay in code-page mode after a change to an ordinary page.
        codeeditorcalls::refreshCodeEditorFeed(m_wiring->window());
        codeeditorcalls::toggleCodePageMode(m_wiring->window(), pageHooks().isActivePageCodePage());
    }
    void insertPastedCodeWidget(const QVariantList &records) override
    {
        if (m_wiring)
            codeeditorcalls::insertPastedCodeWidget(m_wiring->window(), records);
    }
    void updateCodeZoneWithMCP(const QString &projectID, const QString &pageID, const QString &zone,
                               const QString &) override
    {
        // The new value is not passed on, because it has been stored already and the editor takes
        // it from the project.
        if (m_wiring)
            codeeditorcalls::updateCodeZoneWithMCP(m_wiring->window(), projectID, pageID, zone);
    }
    void toggleUsedCodeBtn() override
    {
        if (m_wiring)
            codeeditorcalls::toggleUsedCodeBtn(m_wiring->window());
    }
    // --- outside editors ---
    void createCodePageFile(const QString &pageID, const QString &name, const QString &suffix,
                            const QString &code) override
    {
        if (m_wiring)
            outsideeditorcalls::createCodePageFile(m_wiring->window(), pageID, name, suffix, code);
    }
    void pushZundsMCPChangesToCodePage(const QString &projectID, const QString &pageID) override
    {
        if (!m_wiring)
            return;
        // The page's view shows the new code now, its working file 0.4 s later.
        const QString id = projectID.isEmpty() ? m_wiring->document().activeOpenProjectID() : projectID;
        codePageWKWebView *v = m_wiring->viewOf(id);
        const pageObjPtr page = pageIn(m_wiring->stateOf(id), pageID);
        // The view is reloaded just when it shows this very page. For another page the stored code
        // is enough, and only its working file is updated below.
        if (v && page && v->session().targetPage() && v->session().targetPage()->pageId() == pageID) {
            // Set before loadPage, as the load that follows is the one the flag is for.
            v->session().codeEditorReload = true;
            v->session().loadPage(page);
        }
        QPointer<CodePagesWiring> wiring = m_wiring;
        // The project id was settled before the wait, so a tab switch within the 0.4 s does not
        // send the push to another project. The wiring is the timer's context, and its destruction
        // cancels the push.
        QTimer::singleShot(400, wiring, [wiring, id, pageID] {
            if (wiring)
                outsideeditorcalls::pushCodePageDocument(wiring->window(), id, pageID);
        });
    }
    void updateExtensionForID(const QString &fileID, const QString &projectID, const QString &extension) override
    {
        if (m_wiring)
            outsideeditorcalls::updateExtensionForID(m_wiring->window(), fileID, projectID, extension);
    }
    bool editEmbeddedAttachment(const QVariantMap &record, const QString &projectID, const QString &pageID) override
    {
        if (!m_wiring)
            return false;
        const QString name = record.value(QStringLiteral("Name")).toString();
        // An empty page id means an attachment of the project, identified by name alone. A page's
        // attachment takes the page id as well, which keeps files of the same name on two pages
        // apart.
        const QString id = pageID.isEmpty() ? projectAttachmentIdentifier(name) : pageAttachmentIdentifier(pageID, name);
        return outsideeditorcalls::editEmbeddedAttachment(m_wiring->window(), id, name,
                                                          record.value(QStringLiteral("Data")).toByteArray(), projectID);
    }
    bool isWatchingID(const QString &fileID, const QString &projectID) override
    {
        return m_wiring && outsideeditorcalls::isWatchingID(m_wiring->window(), fileID, projectID);
    }
    bool codeEditorOpen() override { return m_wiring && codeeditorcalls::isOpen(m_wiring->window()); }
    QString codeEditorText() override { return m_wiring ? codeeditorcalls::text(m_wiring->window()) : QString(); }
    void appendContent(const QString &text) override
    {
        if (m_wiring)
            codeeditorcalls::appendContent(m_wiring->window(), text);
    }
    void replaceContent(const QString &text) override
    {
        if (m_wiring)
            codeeditorcalls::replaceContent(m_wiring->window(), text);
    }
    void loadPageUndoState(const QString &pageID, const QVariantMap &step) override
    {
        codePageWKWebView *v = view();
        if (!v || !m_wiring)
            return;
        const QString projectID = m_wiring->document().activeOpenProjectID();
        // An undo step names its page by id, so the page is looked up in the active project now.
        // An id that no longer exists gives null, which is passed on to the session.
        const pageObjPtr page = pageIn(m_wiring->stateOf(projectID), pageID);
        v->session().loadPageUndoState(page, step);
        // An outside editor holding the page's file gets the code back too.
        QPointer<CodePagesWiring> wiring = m_wiring;
        QTimer::singleShot(400, wiring, [wiring, projectID, pageID] {
            if (wiring)
                outsideeditorcalls::pushCodePageDocument(wiring->window(), projectID, pageID);
        });
    }
    QVariantMap collectPageCodeResources(const QString &pageID, const QString &code) override
    {
        Q_UNUSED(pageID)
        CodePageResourceContext context;
        // The class names known to the project are collected first, so the search through the code
        // has something to check the names it meets against.
        for (const QVariant &record : classSystemRecords())
            context.projectClasses.insert(record.toMap().value(QStringLiteral("name")).toString());
        const QString projectID = m_wiring ? m_wiring->document().activeOpenProjectID() : QString();
        // Brings asset paths into the form the preview loads. Without a wiring the text stays as
        // it is, and the search still runs.
        context.assetPaths = [this, projectID](const QString &text) {
            return m_wiring ? m_wiring->assetPathsFor(projectID, text) : text;
        };
        const CodePageResources found = resourcesUsedByCodePage(code, true, context);
        return {{QStringLiteral("assets"), found.assets},
                {QStringLiteral("classes"), found.classes},
                {QStringLiteral("interactions"), found.interactions}};
    }
    void updateProjectCSS(const QString &key, const QString &projectID) override
    {
        if (!m_wiring)
            return;
        const QString id = projectID.isEmpty() ? m_wiring->document().activeOpenProjectID() : projectID;
        codePageWKWebView *v = m_wiring->viewOf(id);
        const ProjectState *state = m_wiring->stateOf(id);
        if (!v || !state)
            return;
        // The additional styles are the user's own and sit in the project state; any other key
        // names a part of the rendered class styles. A key missing there gives empty text.
        const QString css = key == u"additional" ? state->docAdditionalCSSCode
                                                 : m_wiring->renderedCSS(id).value(key).toString();
        v->session().updateProjectCSS(key, css);
    }
    QString codePageFramework() override
    {
        codePageWKWebView *v = view();
        return v ? v->session().getPageFramework() : QStringLiteral("none");
    }
    // The view's picture while it shows that page; another page keeps the
    // thumbnail it has.
    void captureCodePageThumb(const QString &pageID, std::function<void(const QImage &)> done) override
    {
        codePageWKWebView *v = view();
        const bool shown = v && v->isVisible() && v->session().targetPage() &&
                           v->session().targetPage()->pageId() == pageID;
        // The callback runs before this method returns, and also when the page is not showing,
        // then with a null image. A caller waiting for it is therefore not left without an answer.
        if (done)
            done(shown ? v->grab().toImage() : QImage());
    }

private:
    static QVariantList classSystemRecords();
    QPointer<CodePagesWiring> m_wiring;
};

} // namespace

QVariantList CodePageHooksImpl::classSystemRecords()
{
    return classSystemHooks().classCoreDataArray();
}

// Called once for a window. The wiring has to exist before the hooks that point to it are
// installed, and the window deletes it as its child.
void wireCodePages(mainAppWindow &window)
{
    auto *wiring = new CodePagesWiring(window);
    NeighbourHook<CodePageViewHooks>::install(std::make_shared<CodePageViewHooksImpl>(wiring));
    NeighbourHook<CodePageHooks>::install(std::make_shared<CodePageHooksImpl>(wiring));

    ZundsDocument &document = window.document();
    // What the canvas's messages and the inspector's edits ask: the active
    // page is a code page, so they go to its view.
    document.dispatcher().setCodePageQuery([] { return pageHooks().isActivePageCodePage(); });
    // The zero timer puts the work off until the handlers of this signal have finished, so the
    // live session and the canvas are those of the new tab when followActiveProject reads them.
    QObject::connect(&document, &ZundsDocument::activeProjectChanged, wiring,
                     [wiring] { QTimer::singleShot(0, wiring, [wiring] { wiring->followActiveProject(); }); });
    // The tree's rows select the code page's elements; drops move them there.
    QPointer<CodePagesWiring> weak(wiring);
    documentLayerTree(document).setCodePageCalls(
        [weak](const QStringList &ids) {
            codePageWKWebView *v = weak ? weak->activeView() : nullptr;
            if (!v)
                return;
            // The page scrolls to the element only with "Scroll to Selected" on.
            v->setFocus();
            // The ids go in as compact JSON, which is also a valid script array with its quotes
            // escaped: ids a and b with the setting on give restoreSelection(["a","b"], true);.
            // Both arguments are filled in by one arg call, so a "%2" within an id is not taken
            // for a placeholder.
            v->executeJS(QStringLiteral("restoreSelection(%1, %2);")
                             .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact)),
                                  Preferences().boolValue(QStringLiteral("layerTreeScrollToLayer")) ? QStringLiteral("true")
                                                                                                    : QStringLiteral("false")));
            v->session().selectElementInCodeEditor();
        },
        [weak](const QVariantMap &edit) {
            // False tells the layer tree that the move did not happen, either because no view is
            // there or because the session turned the edit down. The preview is then left alone.
            codePageWKWebView *v = weak ? weak->activeView() : nullptr;
            if (!v || !v->session().processCodePageEdit(edit))
                return false;
            // The page shows the moved elements where the code now has them.
            v->session().codeEditorReload = true;
            v->session().reloadPreview();
            return true;
        });
    // Goes through the hooks and not straight to the view, so scripts from the shell run just
    // while the active page is a code page.
    if (DocumentShell *shell = window.shell())
        shell->executeCodePageJS = [](const QString &script) { codePageHooks().executeCodePageJS(script); };
    // A code-page element dropped onto another project's canvas: its markup
    // goes over the clipboard.
    document.dispatcher().setOperation(QStringLiteral("performCodePageCopy"), [weak](const QVariant &, const MessageTarget &) {
        // The view is looked up when the operation is called, so the markup comes from the code
        // page in front at that time.
        if (codePageWKWebView *v = weak ? weak->activeView() : nullptr)
            v->performCopy();
    });
}

codePageWKWebView *activeCodePageView(mainAppWindow &window)
{
    // The search stops at direct children, so an object of the same name deeper in the window is
    // not taken for the wiring. Null before wireCodePages has run.
    auto *wiring = window.findChild<CodePagesWiring *>(QStringLiteral("codePagesWiring"), Qt::FindDirectChildrenOnly);
    return wiring ? wiring->activeView() : nullptr;
}

codePageStartOverlay *codePageStartOverlayOf(mainAppWindow &window)
{
    // The overlay belongs to the canvas container, so the result can be null even when the wiring
    // is found.
    auto *wiring = window.findChild<CodePagesWiring *>(QStringLiteral("codePagesWiring"), Qt::FindDirectChildrenOnly);
    return wiring ? wiring->overlay() : nullptr;
}

} // namespace zunds
