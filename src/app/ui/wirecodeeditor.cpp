/*
 * Connects the code zone session to the document and shows its text in the code editor window or
 * in an outside editor. A request from the canvas, the used-code button, a page or the tool window
 * menu sets the session's active zone, loads that zone's text as the feed and then launches an
 * editor that shows the feed; launching first would show the previous text. The session reaches
 * projects and pages through host callbacks that look them up at the time of the call. It is a
 * named child of the window and the holder of the editor window is a named child of the session.
 * The functions in codeeditorcalls find both by name, and do nothing or return an empty result
 * before wireCodeEditor has run.
 */
#include "app/ui/wirecodeeditor.h"

#include "app/document/bridgehost.h"
#include "app/document/wirepages.h"
#include "app/document/zundsdocument.h"
#include "app/shell/shellflags.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecodepages.h"
#include "app/ui/wireoutsideeditors.h"
#include "assets/assethooks.h"
#include "assets/workingcopies.h"
#include "canvas/notificationbus.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "code/codepagehooks.h"
#include "code/codepages/codepagesession.h"
#include "code/codepages/ui/codepageview.h"
#include "code/editor/ui/codeeditorwindow.h"
#include "code/editor/ui/codetextfield.h"
#include "code/zones/codewidgettext.h"
#include "code/zones/codezones.h"
#include "code/zones/codezonesession.h"
#include "code/zones/ui/usedcodezonebutton.h"
#include "inspector/panels/elementsvalues.h"
#include "model/archive/archivevalue.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"
#include "pages/pagehooks.h"
#include "pages/pageoperations.h"
#include "platform/supportpaths.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace zunds {

namespace {

// Both names are lookup keys: the objects are given them when made and findChild asks for them
// later, so the two uses must agree.
const char kCodeZoneSessionName[] = "codeZoneSession";
const char kCodeEditorHolderName[] = "codeEditorHolder";

} // namespace

// Walks the page list and returns the first page with this ID. A null state, null entries in the
// list and an unknown ID are all allowed; the last gives nullptr.
pageObjPtr codeeditorcalls::projectPage(const ProjectState *state, const QString &pageID)
{
    if (state)
        for (const pageObjPtr &page : state->pageData)
            if (page && page->pageId() == pageID)
                return page;
    return nullptr;
}

// Maps a zone key to the project field that stores it. The pointer leads into the state itself, so
// the same lookup serves reading and writing, and it must not be kept longer than the state.
// nullptr means the key is not a project-wide zone, which updateCodeZoneWithMCP takes as the cue
// to look at the page.
QString *codeeditorcalls::projectCodeZoneField(ProjectState &s, const QString &key)
{
    if (key == codezone::docStartGlobal)
        return &s.docStartExtraCodeGlobal;
    if (key == codezone::headerGlobal)
        return &s.headerExtraCodeGlobal;
    if (key == codezone::footerGlobal)
        return &s.footerExtraCodeGlobal;
    if (key == codezone::docEndGlobal)
        return &s.docEndExtraCodeGlobal;
    if (key == codezone::additionalCSS)
        return &s.docAdditionalCSSCode;
    if (key == codezone::additionalJS)
        return &s.docAdditionalJSCode;
    if (key == codezone::htaccess)
        return &s.htaccessCode;
    if (key == codezone::wpFunctions)
        return &s.wpFunctionsExtraCode;
    return nullptr;
}

namespace {

QString *projectZoneField(ProjectState &s, const QString &key)
{
    return codeeditorcalls::projectCodeZoneField(s, key);
}

pageObjPtr zonePageIn(const ProjectState *state, const QString &pageID)
{
    return codeeditorcalls::projectPage(state, pageID);
}

// Follows a reference to its value before converting; a value that is not a list gives an empty
// one.
QVariantList zoneListOf(const archive::Value &value)
{
    return value.deref().toVariant().toList();
}

// The code ranges of the elements selected on the active code page
// (worked out anew first when `refresh`).
QList<QPair<int, int>> codePageSelectionRanges(mainAppWindow &window, bool refresh)
{
    // Without an active code page the result is empty. With refresh the session first works out
    // its ranges again; otherwise the ranges it already holds are returned. Callers that did not
    // just get a selection event should refresh.
    QList<QPair<int, int>> ranges;
    codePageWKWebView *v = activeCodePageView(window);
    if (!v)
        return ranges;
    if (refresh)
        v->session().selectElementInCodeEditor();
    for (const QVariant &range : v->session().selectionRanges()) {
        const QVariantMap r = range.toMap();
        ranges.append({r.value(QStringLiteral("start")).toInt(), r.value(QStringLiteral("end")).toInt()});
    }
    return ranges;
}

// The editor window, made the first time it opens.
class CodeEditorHolder : public QObject
{
public:
    // Owned by the session, which the window owns, so all three go together.
    CodeEditorHolder(mainAppWindow &window, CodeZoneSession &session)
        : QObject(&session), m_window(window), m_session(session)
    {
        setObjectName(QLatin1String(kCodeEditorHolderName));
    }

    appPanelWindow *panel() const { return m_panel; }
    codeEditor *view() const { return m_view; }
    // Also false before the first opening and after the panel has been deleted. create() makes the
    // panel and the view together, so callers use view() without a further test once this is true.
    bool visible() const { return m_panel && m_panel->isVisible(); }

    // Looked up on each call because the active project changes while the holder lives. The result
    // can be null, and callers have to test it.
    ProjectState *state() const
    {
        return m_window.projectTabs().projectState(m_window.document().activeOpenProjectID());
    }

    void create()
    {
        // The window is built once; later openings reuse it with its content.
        if (m_panel)
            return;
        m_panel = new appPanelWindow(&m_window, ToolWindowKind::Panel);
        m_panel->setWindowTitle(QObject::tr("Code Editor"));
        m_panel->setFrameAutosaveName(QStringLiteral("codeEditor"));
        mainAppWindow *w = &m_window;
        codeEditor::Host host;
        host.selectionIsCodeWidget = [w] {
            ZundsDocument &doc = w->document();
            const QVariantMap *selection = doc.selection(doc.activeOpenProjectID());
            return selection && selection->value(QStringLiteral("type")).toString() == QLatin1String("Code Widget");
        };
        host.executeCanvasJS = [w](const QString &script) { w->document().executeJS(script); };
        host.isWordpressProject = [this] {
            const ProjectState *s = state();
            return s && s->projectCMS == QLatin1String("wordpress");
        };
        // Asks for the ranges the session already holds, without working them out again.
        host.codePageSelectionRanges = [w] { return codePageSelectionRanges(*w, false); };
        host.assetPaths = [] { return assetHooks().projectAssetPaths(); };
        m_view = new codeEditor(m_session, std::move(host));
        m_panel->setContentWidget(m_view);
        m_panel->resize(680, 520);
        // Closing hides the panel and does not delete it, so text() and the other calls still
        // reach the editor afterwards.
        QObject::connect(m_view, &codeEditor::closeRequested, m_panel, &QWidget::hide);
        // A code font chosen in Settings reaches the open editor at once.
        NotificationBus::instance().addObserver(QStringLiteral("codeEditorFontChanged"), m_view,
                                                [view = m_view](const QVariant &) {
                                                    // The capture is a copy of the QPointer, so this
                                                    // test fails once the editor has been deleted.
                                                    if (view)
                                                        view->codeEditorView()->setEditorFont();
                                                });
    }

    // Shows the current zone (launchCodeEditor): in the chosen outside
    // editor, else in the built-in one.
    void launch()
    {
        // The choice of an outside editor is read at each launch, so a change in the settings
        // counts from the next opening on.
        if (outsideeditorcalls::useOutsideCodeEditor()) {
            outsideeditorcalls::openCodeZoneInExternalEditor(m_window);
            return;
        }
        launchBuiltIn();
    }

    void launchBuiltIn()
    {
        // Returns before create(), so in preview mode or without a project no window is built.
        // Code after a launch cannot take for granted that the window is showing.
        if (shellFlags().previewModeActive || m_window.document().activeOpenProjectID().isEmpty())
            return;
        create();
        // Qt counts a minimised window as visible, so the visibility test below would not bring it
        // back; it is restored here first.
        if (m_panel->isMinimized())
            m_panel->showNormal();
        if (!m_panel->isVisible())
            m_panel->makeKeyAndOrderFront();
        // Fills the editor from the session's feed, which the caller must have loaded. Code page
        // mode is set again because the active page may have changed while the window was hidden.
        // The text gets the focus last, once the window is up.
        m_view->populateCodeData();
        m_view->toggleCodePageMode(pageHooks().isActivePageCodePage());
        m_view->codeEditorView()->setFocus();
    }

    // Window > Code Editor: opens on the current zone, or closes.
    void toggle()
    {
        // An outside editor has no window to hide here, so each call loads the current zone and
        // opens it again.
        if (outsideeditorcalls::useOutsideCodeEditor()) {
            m_session.setCodeEditorDataFeed();
            launch();
            return;
        }
        // A minimised window still counts as visible, but the user cannot see it; it is restored
        // instead of hidden.
        if (visible()) {
            if (m_panel->isMinimized())
                m_panel->showNormal();
            else
                m_panel->hide();
            return;
        }
        // launch() shows whatever the session holds. Loading first picks up changes made to the
        // zone while the editor was closed.
        m_session.setCodeEditorDataFeed();
        launch();
        // The ranges are worked out afresh, since the elements may have been selected on the page
        // while no editor was open to follow them.
        if (m_session.activeCodeZone() == codezone::pageCode && pageHooks().isActivePageCodePage())
            m_view->setSelectionRanges(codePageSelectionRanges(m_window, true));
    }

    // The openers outlive a closed document window.
    void activate() { toggle(); }

private:
    mainAppWindow &m_window;
    CodeZoneSession &m_session;
    // The panel belongs to the window and the view to the panel. The holder merely watches them,
    // and both pointers turn null on deletion.
    QPointer<appPanelWindow> m_panel;
    QPointer<codeEditor> m_view;
};

// Keeps the used-code button at the canvas's top right corner.
class CornerKeeper : public QObject
{
public:
    // A child of the button, so the filter ends with it. The button is placed once at the start,
    // because the area may not be resized for a long time.
    CornerKeeper(QWidget *button, QWidget *area) : QObject(button), m_button(button)
    {
        area->installEventFilter(this);
        place(area);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning false lets the area handle its own resize as usual. The cast holds because the
        // filter is installed on that one widget.
        if (event->type() == QEvent::Resize)
            place(static_cast<QWidget *>(watched));
        return false;
    }

private:
    void place(QWidget *area)
    {
        // The size is brought up to date first, as the position depends on it. In an area 800
        // wide, a button 60 wide goes to x = 800 - 60 - 12 = 728, y = 8. Raising it keeps it above
        // its sibling widgets.
        m_button->adjustSize();
        m_button->move(area->width() - m_button->width() - 12, 8);
        m_button->raise();
    }
    QWidget *m_button;
};

// The holder is a direct child of the session, so without a session there is no holder either.
CodeEditorHolder *holderOf(mainAppWindow &window)
{
    CodeZoneSession *session = codeZoneSession(window);
    return session ? session->findChild<CodeEditorHolder *>(QLatin1String(kCodeEditorHolderName), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

} // namespace

// Null until wireCodeEditor has run for this window.
CodeZoneSession *codeZoneSession(mainAppWindow &window)
{
    return window.findChild<CodeZoneSession *>(QLatin1String(kCodeZoneSessionName), Qt::FindDirectChildrenOnly);
}

// Null until the editor has been opened for the first time in its built-in form.
appPanelWindow *codeEditorWindow(mainAppWindow &window)
{
    CodeEditorHolder *holder = holderOf(window);
    return holder ? holder->panel() : nullptr;
}

// Like codeEditorWindow, null before the first opening; a hidden editor is still returned.
codeEditor *codeEditorController(mainAppWindow &window)
{
    CodeEditorHolder *holder = holderOf(window);
    return holder ? holder->view() : nullptr;
}

// Builds the host, then the session and the holder that take it up, and last the signals, messages
// and openers that lead to them. Call it once for a window: it makes a new session and a new
// button each time.
void wireCodeEditor(mainAppWindow &window)
{
    mainAppWindow *w = &window;
    ZundsDocument *doc = &window.document();
    // The state is fetched at each use, so the host callbacks follow the active project when the
    // user changes tabs.
    auto state = [w, doc]() { return w->projectTabs().projectState(doc->activeOpenProjectID()); };
    CodeZoneSession::Host host;
    host.activeProjectID = [doc] { return doc->activeOpenProjectID(); };
    host.activePageID = [] { return pageHooks().activePageID(); };
    host.activePageIsCodePage = [] { return pageHooks().isActivePageCodePage(); };
    host.pageExists = [state](const QString &pageID) { return zonePageIn(state(), pageID) != nullptr; };
    // An unknown key and a missing project both read as an empty string, so a caller cannot tell
    // them from an empty zone.
    host.projectZone = [state](const QString &key) {
        ProjectState *s = state();
        const QString *field = s ? projectZoneField(*s, key) : nullptr;
        return field ? *field : QString();
    };
    // Without a project, or with a key that is no project zone, the text is dropped.
    host.setProjectZone = [state](const QString &key, const QString &text) {
        if (ProjectState *s = state())
            if (QString *field = projectZoneField(*s, key))
                *field = text;
    };
    host.pageField = [state](const QString &pageID, const QString &key) {
        const pageObjPtr page = zonePageIn(state(), pageID);
        return page ? page->value(key).toString() : QString();
    };
    // Page fields go through the document's page operations, while project zones are written
    // straight to the state.
    host.setPageField = [doc](const QString &pageID, const QString &key, const QString &text) {
        documentPageOperations(*doc).setPageField(pageID, key, text);
    };
    host.executeCanvasJS = [doc](const QString &script) { doc->executeJS(script); };
    host.reloadCodePage = [w, state](const QString &pageID) {
        const pageObjPtr page = zonePageIn(state(), pageID);
        codePageWKWebView *v = activeCodePageView(*w);
        // The request may concern a page the user has since left. Only when the page is the active
        // code page is it loaded; otherwise the view would jump to another page.
        if (!page || !v || !pageHooks().isActivePageCodePage() || pageHooks().activePageID() != pageID)
            return;
        // Set before loadPage so that the load can be recognised as coming from the editor.
        v->session().codeEditorReload = true;
        v->session().loadPage(page);
    };
    host.refreshAdditionalCSS = [doc] {
        codePageHooks().updateProjectCSS(QStringLiteral("additional"), doc->activeOpenProjectID());
    };
    host.codeWidgets = [state] {
        ProjectState *s = state();
        return s ? zoneListOf(s->codeSnippetData) : QVariantList();
    };
    host.setCodeWidgets = [state](const QVariantList &records) {
        if (ProjectState *s = state())
            s->codeSnippetData = archive::Value::fromVariant(records);
    };
    host.applyAssetPaths = [state](const QString &text) {
        ProjectState *s = state();
        // Without a project there are no assets to resolve, and the text comes back unchanged.
        if (!s)
            return text;
        return applyAssetPathsForCodeWidgets(text, zoneListOf(s->projectAssetArray), s->projectEmbeddedAssetArray.isArray(),
                                             [](const QString &path) { return assetHooks().checkIfPathHasATempPath(path); });
    };
    // Unlike state above, this takes an ID: attachments can belong to a project that is not the
    // active one.
    auto stateOf = [w](const QString &projectID) { return w->projectTabs().projectState(projectID); };
    host.projectAttachments = [stateOf](const QString &projectID) {
        ProjectState *s = stateOf(projectID);
        return s ? zoneListOf(s->projectAttachmentArray) : QVariantList();
    };
    host.setProjectAttachments = [stateOf](const QString &projectID, const QVariantList &list) {
        if (ProjectState *s = stateOf(projectID))
            s->projectAttachmentArray = archive::Value::fromVariant(list);
    };
    host.pageAttachments = [stateOf](const QString &projectID, const QString &pageID) {
        const pageObjPtr page = zonePageIn(stateOf(projectID), pageID);
        return page ? page->value(QStringLiteral("pageAttachments")).toList() : QVariantList();
    };
    host.setPageAttachments = [stateOf](const QString &projectID, const QString &pageID, const QVariantList &list) {
        if (const pageObjPtr page = zonePageIn(stateOf(projectID), pageID))
            page->setValue(QStringLiteral("pageAttachments"), list);
    };
    host.pushCodePageDocument = [w, doc](const QString &pageID) {
        outsideeditorcalls::pushCodePageDocument(*w, doc->activeOpenProjectID(), pageID);
    };
    host.reloadCSSAttachment = [w, state](const QString &name) {
        const pageObjPtr page = zonePageIn(state(), pageHooks().activePageID());
        // Needs both an active code page view and its page in the project; otherwise nothing is
        // reloaded. Both session flags are set before loadPage, which they describe.
        if (codePageWKWebView *v = activeCodePageView(*w); v && page) {
            // The preview writes the sheet's file again from the new bytes.
            v->deleteCodePageCSSAttachment(name);
            v->session().logExternalUndo = true;
            v->session().codeEditorReload = true;
            v->session().loadPage(page);
        }
    };
    // An edit can fill or empty a zone, so the used-code button is brought up to date along with
    // the unsaved mark.
    host.changed = [doc] {
        codePageHooks().toggleUsedCodeBtn();
        doc->setProjectStateUnsaved();
    };
    host.projectChanged = [w, doc](const QString &projectID) {
        // A cached snapshot carries its own saved flag. It is cleared together with the project's,
        // so the two do not disagree.
        if (ProjectSnapshot *snapshot = w->projectTabs().cache().getCachedProjectWithID(projectID))
            snapshot->session.changesSaved = false;
        doc->setProjectStateUnsaved(projectID);
    };
    host.embeddedAssetFolder = [] {
        return WorkingCopies(supportFolderPath()).embeddedFolder();
    };
    auto *session = new CodeZoneSession(std::move(host), &window);
    session->setObjectName(QLatin1String(kCodeZoneSessionName));
    auto *holder = new CodeEditorHolder(window, *session);
    // The callbacks below are held by objects that may live longer than the holder, so they test
    // this weak pointer before they use it.
    const QPointer<CodeEditorHolder> weak(holder);

    // The canvas's "edit" message opens what it carries; widget messages
    // store, make live, copy and load code widgets.
    QObject::connect(session, &CodeZoneSession::zoneOpened, holder, [weak] {
        if (weak)
            weak->launch();
    });
    QObject::connect(session, &CodeZoneSession::feedChanged, holder, [weak] {
        // A hidden editor is not filled here; launchBuiltIn fills it when it opens.
        if (weak && weak->visible())
            weak->view()->populateCodeData();
    });
    ScriptMessageDispatcher &dispatcher = doc->dispatcher();
    const QPointer<CodeZoneSession> weakSession(session);
    // Registers a message whose body is passed as a string to one method of the session. The
    // dispatcher is captured by reference for the calls just below, while the registered handler
    // keeps only the weak session and the method pointer.
    auto operation = [&dispatcher, weakSession](const char *name, void (CodeZoneSession::*call)(const QString &)) {
        dispatcher.setOperation(QString::fromLatin1(name), [weakSession, call](const QVariant &body, const MessageTarget &) {
            if (weakSession)
                (weakSession.data()->*call)(body.toString());
        });
    };
    operation("editHandler", &CodeZoneSession::editHandler);
    operation("loadHTMLWidgetData", &CodeZoneSession::loadHTMLWidgetData);
    operation("storeCodeWidgetData", &CodeZoneSession::storeCodeWidgetData);
    operation("removeCodeWidgetData", &CodeZoneSession::removeCodeWidgetData);
    operation("duplicateCodeWidgetData", &CodeZoneSession::duplicateCodeWidgetData);

    // The inspector's Code Widget tab: the preview switch and Edit Code.
    ElementsEnvironment &elements = elementsEnvironment();
    elements.setHTMLWidgetPreview = [weakSession](bool live) {
        if (weakSession)
            weakSession->setHTMLWidgetPreview(live);
    };
    // Runs a script in the canvas instead of opening the editor directly, because the canvas knows
    // which code widget is selected.
    elements.openCodeEditor = [doc] { doc->executeJS(selectedCodeWidgetPostScript(QStringLiteral("edit"))); };

    // The selection leaving the code widget the editor shows takes the
    // editor back to the project header.
    QObject::connect(doc, &ZundsDocument::selectionChanged, holder,
                     [weak, weakSession](const QString &, const QVariantMap &selection) {
                         // Nothing changes while a code widget is selected or before the editor
                         // has been made.
                         if (!weak || !weak->view() || !weakSession ||
                             selection.value(QStringLiteral("type")).toString() == QLatin1String("Code Widget"))
                             return;
                         // The widget's menu item goes in either case, but the feed is reset only
                         // when a widget zone was showing. Someone editing the page header keeps
                         // that text while clicking around on the canvas.
                         weak->view()->hideCodeWidgetZoneMenuItem();
                         if (isCodeWidgetZone(weakSession->activeCodeZone()))
                             weak->view()->resetCodeEditorFeed();
                     });

    // A new project or page goes back to the project header.
    QObject::connect(doc, &ZundsDocument::activeProjectChanged, holder, [weak] {
        if (weak && weak->view())
            weak->view()->resetCodeEditorFeed();
    });

    // The parent matters: toggleUsedCodeBtn looks for the button among the container's direct
    // children.
    auto *usedCode = new usedCodeZonePopoverBtn(window.canvasContainer());
    new CornerKeeper(usedCode, window.canvasContainer());
    usedCode->openZone = [w](const QString &zone) { codeeditorcalls::openZone(*w, zone); };

    // Zones the automation bridge stored reach the editor.
    window.bridgeHost().hooks().codeZoneChanged = [w](const QString &projectID, const QString &setting) {
        // Runs once control is back in the event loop, after the bridge's own call has finished.
        // With the window as context, it is dropped if the window goes first.
        QTimer::singleShot(0, w, [w, projectID, setting] {
            codeeditorcalls::updateCodeZoneWithMCP(*w, projectID, QString(), setting);
        });
    };

    ToolWindowOpeners::Hooks opener;
    // Opening means toggling: asked for while the editor is visible, it hides the window, or
    // restores a minimised one.
    opener.open = [weak] {
        if (weak)
            weak->toggle();
    };
    opener.close = [weak] {
        if (weak && weak->panel())
            weak->panel()->hide();
    };
    opener.isVisible = [weak] { return weak && weak->visible(); };
    // The openers are a shared instance and can outlive this window, so the hooks above go through
    // the weak holder.
    ToolWindowOpeners::instance().registerOpener(toolwindow::codeEditor, opener);
}

namespace codeeditorcalls {

// Makes the zone active, loads its text and then shows it, in that order. When the text cannot be
// loaded the result is false and no editor opens, but the active zone has already changed.
bool openZone(mainAppWindow &window, const QString &key)
{
    CodeZoneSession *session = codeZoneSession(window);
    CodeEditorHolder *holder = holderOf(window);
    if (!session || !holder)
        return false;
    session->setActiveCodeZone(key);
    if (!session->setCodeEditorDataFeed())
        return false;
    holder->launch();
    return true;
}

// Goes past the choice of an outside editor that launch() respects.
void launchBuiltIn(mainAppWindow &window)
{
    if (CodeEditorHolder *holder = holderOf(window))
        holder->launchBuiltIn();
}

bool editCodePage(mainAppWindow &window, const QString &pageID)
{
    CodeZoneSession *session = codeZoneSession(window);
    CodeEditorHolder *holder = holderOf(window);
    // The page is looked up through the holder, so a missing holder also gives no page and the
    // test below covers both.
    const pageObjPtr page = holder ? zonePageIn(holder->state(), pageID) : nullptr;
    if (!session || !page)
        return false;
    session->setActiveCodeZone(codezone::pageCode);
    // The text is taken from the page that was asked for, not loaded through
    // setCodeEditorDataFeed, so the page is named by the caller and not by the session.
    session->setCodeEditorFeedText(page->pageCode());
    holder->launch();
    return true;
}

// Reloads the visible editor when it shows one of the page's own zones or the page code.
// Project-wide zones and code widgets are left alone, so text being edited there is not replaced.
void refreshCodeEditorFeed(mainAppWindow &window)
{
    CodeZoneSession *session = codeZoneSession(window);
    CodeEditorHolder *holder = holderOf(window);
    if (!session || !holder || !holder->visible())
        return;
    const QString key = session->activeCodeZone();
    if (key != codezone::docStart && key != codezone::header && key != codezone::footer && key != codezone::docEnd &&
        key != codezone::pageCode)
        return;
    // When the session cannot load the zone, the editor keeps the text it has.
    if (session->setCodeEditorDataFeed())
        holder->view()->populateCodeData();
}

void resetCodeEditorFeed(mainAppWindow &window)
{
    // Resets a hidden editor too, as long as it has been made.
    if (CodeEditorHolder *holder = holderOf(window); holder && holder->view())
        holder->view()->resetCodeEditorFeed();
}

void toggleCodePageMode(mainAppWindow &window, bool codePage)
{
    // A hidden editor can be skipped: launchBuiltIn sets the mode again when it opens.
    if (CodeEditorHolder *holder = holderOf(window); holder && holder->visible())
        holder->view()->toggleCodePageMode(codePage);
}

void showCodePageSelection(mainAppWindow &window)
{
    CodeEditorHolder *holder = holderOf(window);
    CodeZoneSession *session = codeZoneSession(window);
    // The ranges refer to the text of the page code, so marking them in another zone would select
    // the wrong text.
    if (!holder || !holder->visible() || !session || session->activeCodeZone() != codezone::pageCode)
        return;
    holder->view()->setSelectionRanges(codePageSelectionRanges(window, true));
}

// A minimised editor counts as open.
bool isOpen(mainAppWindow &window)
{
    CodeEditorHolder *holder = holderOf(window);
    return holder && holder->visible();
}

// Empty when the editor has not been made yet as well as when it holds no text; use
// codeEditorController to tell the two apart.
QString text(mainAppWindow &window)
{
    CodeEditorHolder *holder = holderOf(window);
    return holder && holder->view() ? holder->view()->codeEditorView()->text() : QString();
}

// Works on a hidden editor as well, but before the first opening the text is dropped.
void appendContent(mainAppWindow &window, const QString &text)
{
    if (CodeEditorHolder *holder = holderOf(window); holder && holder->view())
        holder->view()->appendContent(text);
}

void replaceContent(mainAppWindow &window, const QString &text)
{
    if (CodeEditorHolder *holder = holderOf(window); holder && holder->view())
        holder->view()->replaceContent(text);
}

void insertPastedCodeWidget(mainAppWindow &window, const QVariantList &records)
{
    if (CodeZoneSession *session = codeZoneSession(window))
        session->insertPastedCodeWidget(records);
}

bool codePageUpdatePending(mainAppWindow &window)
{
    CodeZoneSession *session = codeZoneSession(window);
    // Without a session nothing can be pending, so the answer is false.
    return session && session->codePageUpdatePending();
}

// Brings the editors in line after a zone has been stored from elsewhere. The outside editor's
// document is updated for any project that has state here; the built-in editor, the preview's
// additional CSS and the used-code button concern just the active project. An empty projectID
// stands for the active one.
void updateCodeZoneWithMCP(mainAppWindow &window, const QString &projectID, const QString &pageID,
                           const QString &zone)
{
    const bool active = projectID.isEmpty() || projectID == window.document().activeOpenProjectID();
    CodeZoneSession *session = codeZoneSession(window);
    CodeEditorHolder *holder = holderOf(window);
    if (!session || !holder)
        return;
    if (ProjectState *target = window.projectTabs().projectState(active ? window.document().activeOpenProjectID() : projectID)) {
        const QString *field = projectZoneField(*target, zone);
        const pageObjPtr page = zonePageIn(target, pageID);
        // A project field comes first, then the page's value. For headerGlobal the text is read
        // from the project even if a page was named.
        const QString value = field ? *field : page ? page->value(zone).toString() : QString();
        // A key that belongs to no project field, with no such page, has no known text; pushing
        // would send an empty one.
        if (field || page)
            outsideeditorcalls::pushZoneDocument(window, projectID, pageID, zone, value);
    }
    if (!active)
        return;
    // A page zone is of interest only if its page is in the active project.
    if (isPageCodeZone(zone) && !zonePageIn(holder->state(), pageID))
        return;
    // The order of the tests matters: setCodeEditorDataFeed changes the session's feed, so it is
    // reached only when the visible editor shows this very zone.
    if (holder->visible() && session->activeCodeZone() == zone && session->setCodeEditorDataFeed())
        holder->view()->populateCodeData();
    if (zone == codezone::additionalCSS && pageHooks().isActivePageCodePage())
        codePageHooks().updateProjectCSS(QStringLiteral("additional"), window.document().activeOpenProjectID());
    toggleUsedCodeBtn(window);
}

// Collects the text of the zones of the active project and page and hands the button the list of
// those in use. Despite the name it switches nothing itself: what the button shows follows from
// the list.
void toggleUsedCodeBtn(mainAppWindow &window)
{
    auto *button = window.canvasContainer()
                       ? window.canvasContainer()->findChild<usedCodeZonePopoverBtn *>(
                             QStringLiteral("usedCodePopoverBtn"), Qt::FindDirectChildrenOnly)
                       : nullptr;
    CodeEditorHolder *holder = holderOf(window);
    if (!button || !holder)
        return;
    ProjectState *s = holder->state();
    if (!s) {
        // With no project the list is emptied, so zones of the project last shown do not stay
        // behind.
        button->setUsedCodeZoneArray({});
        return;
    }
    QMap<QString, QString> project;
    for (const QString &key : projectCodeZones())
        if (const QString *field = projectZoneField(*s, key))
            project.insert(key, *field);
    QMap<QString, QString> page;
    if (const pageObjPtr selected = zonePageIn(s, pageHooks().activePageID()))
        for (const QString &key : pageCodeZones())
            if (const QVariant value = selected->value(key); value.isValid())
                page.insert(key, value.toString());
    // Outside editors are not offered yet: only zones with code are listed.
    button->setUsedCodeZoneArray(usedCodeZones(project, page, pageHooks().isActivePageCodePage(), false));
}

} // namespace codeeditorcalls

} // namespace zunds
