// The canvas's actions in the document window: the context menu and the
// owners of its actions, Delete and Duplicate by focus, and writer mode.
#include "app/ui/wirecanvasactions.h"

#include "app/document/canvasactions.h"
#include "app/document/canvasviews.h"
#include "app/document/projectfiles.h"
#include "app/document/wirelayers.h"
#include "app/shell/toolwindowopeners.h"
#include "controls/ui/appsplitview.h"
#include "app/shell/ui/documentshell.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/appprojectwindow.h"
#include "app/ui/mainappwindow.h"
#include "canvas/actions/objectactions.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/bridge/ui/writerview.h"
#include "canvas/bridge/viewmodes.h"
#include "canvas/commands/selectioncommands.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/contextmenu/contextmenu.h"
#include "canvas/contextmenu/ui/contextmenuview.h"
#include "canvas/undo/canvasundo.h"
#include "classes/classstore.h"
#include "classes/classsystemhooks.h"
#include "code/codepagehooks.h"
#include "model/project/projectstate.h"
#include "model/text/scriptliteral.h"
#include "platform/browsers.h"
#include "platform/imageeditors.h"
#include "platform/ui/webcanvasview.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWebEngineView>

namespace zunds {

namespace {

// Connects the canvas's menu entries, page messages and focus-dependent keys to the objects that
// carry them out. The constructor fills the callbacks of ObjectActions and SelectionCommands, then
// registers the page operations and menu actions that call into them. A createContextMenu message
// gathers the project's state into ContextMenuFacts, turns that into items and pops up the menu,
// whose entries run the registered actions. focusFacts tells ObjectActions where the keyboard
// focus is, while the application-wide event filter decides which shortcuts the web page may not
// take.
bool isTextInput(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    // QPlainTextEdit does not derive from QTextEdit, so it needs a test of its own.
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    // A null widget fails the casts above and this one too, so no focus at all counts as no text
    // input.
    return qobject_cast<const QAbstractSpinBox *>(widget) != nullptr;
}

// The equality test is needed because isAncestorOf() is false for the widget itself. A null on
// either side gives false.
bool inside(const QWidget *widget, const QWidget *container)
{
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

} // namespace

// The window is the QObject parent and so owns this object. The callbacks below keep pointers and
// references to the window's document and tabs and look up changing state, such as the active
// project, when they are called.
CanvasActionWidgets::CanvasActionWidgets(mainAppWindow &window) : QObject(&window), m_window(window)
{
    // of() finds the existing instance by this name; a different name here would make it build a
    // second one.
    setObjectName(QStringLiteral("canvasActionWidgets"));
    ZundsDocument *doc = &window.document();

    ObjectActions::Host objects;
    objects.executeJS = [doc](const QString &script) { doc->executeJS(script); };
    objects.executeCodePageJS = [](const QString &script) { codePageHooks().executeCodePageJS(script); };
    objects.focus = [this] { return focusFacts(); };
    // Passes Delete on to the focused widget as a synthetic press and release. sendEvent()
    // delivers synchronously, so the two events can live on the stack.
    objects.deleteForward = [] {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
        QCoreApplication::sendEvent(focus, &release);
    };
    objects.selection = [doc] { return doc->selection(doc->activeOpenProjectID()); };
    objects.setSelectedLayersExcluded = [doc](const QString &flag) {
        documentLayerTree(*doc).setSelectedLayersExcluded(flag);
    };
    m_objects = std::make_unique<ObjectActions>(std::move(objects));

    SelectionCommands::Host commands;
    commands.executeJS = [doc](const QString &script) { doc->executeJS(script); };
    commands.executeCodePageJS = [](const QString &script) { codePageHooks().executeCodePageJS(script); };
    commands.activePageIsCodePage = [doc] { return doc->dispatcher().activePageIsCodePage(); };
    commands.documentWindowKey = [this] { return documentWindowIsKey(); };
    m_commands = std::make_unique<SelectionCommands>(std::move(commands));

    // The undo keeps each project's histories with the tabs' containers.
    ProjectTabs &tabs = window.projectTabs();
    canvasActions(*doc).undo->setLookups(
        [&tabs](const QString &projectID) -> SessionContainers * {
            // The active project's containers are the live ones; any other project is looked up in
            // the tab cache by its ID. A project found in neither place yields null, so the undo
            // has to cope with a missing session.
            if (projectID == tabs.activeOpenProjectID())
                return &tabs.live().session;
            ProjectSnapshot *snapshot = tabs.cache().getCachedProjectWithID(projectID);
            return snapshot ? &snapshot->session : nullptr;
        },
        [&tabs](const QString &projectID) { return tabs.projectState(projectID); });

    // Writer mode covers the window below its top bar.
    if (QWidget *central = window.centralWidget()) {
        // The central widget owns the writer view, and m_writer is a QPointer, so it turns null if
        // that widget is destroyed first. Without a central widget there is no writer view, which
        // is why its users test m_writer.
        m_writer = new writerView(central);
        writerView::Host host;
        host.executeJS = [doc](const QString &script) { doc->executeJS(script); };
        host.alertHandler = [doc](const QString &text) {
            doc->dispatcher().call(QStringLiteral("alertHandler"), text, doc->activeCanvasTarget());
        };
        host.focusCanvas = [&window] {
            if (WebCanvasView *canvas = window.WKwebCanvas())
                canvas->setFocus();
        };
        m_writer->setHost(std::move(host));
        central->installEventFilter(this);
        placeWriterView();
    }

    registerOperations();
    registerMenuActions();
    connect(canvasActions(*doc).undo, &CanvasUndo::historyChanged, this, &CanvasActionWidgets::retitleEditMenu);
    // Filtering on the application shows this object a ShortcutOverride before the focused widget
    // gets it, even when the focus is on a child widget that the web view made for itself.
    qApp->installEventFilter(this);
}

CanvasActionWidgets::~CanvasActionWidgets()
{
    // Runs before the members are destroyed, so no application event reaches eventFilter while the
    // object is being torn down.
    qApp->removeEventFilter(this);
}

// Returns the window's instance or makes it on the first call. A second call finds the first
// object by name among the window's direct children, so the event filters and actions are not
// installed twice.
CanvasActionWidgets *CanvasActionWidgets::of(mainAppWindow &window)
{
    if (auto *existing = window.findChild<CanvasActionWidgets *>(QStringLiteral("canvasActionWidgets"),
                                                                  Qt::FindDirectChildrenOnly))
        return existing;
    return new CanvasActionWidgets(window);
}

writerView *CanvasActionWidgets::writerModeView() const
{
    return m_writer.data();
}

bool CanvasActionWidgets::documentWindowIsKey() const
{
    const QWidget *active = QApplication::activeWindow();
    if (active == &m_window)
        return true;
    // Linux has no menu bar shared by the windows: the keys reach the
    // project window's project, which became the active one with it.
    const auto *projectWindow = qobject_cast<const appProjectWindow *>(active);
    // Two conditions must hold: this document knows the project, and that project is the active
    // one. With project A active, a project window showing B does not count, because commands
    // would then act on A. When no window is active the cast gives null and the result is false.
    return projectWindow && m_window.document().project(projectWindow->projectID()) &&
           m_window.document().activeOpenProjectID() == projectWindow->projectID();
}

FocusFacts CanvasActionWidgets::focusFacts() const
{
    FocusFacts facts;
    const QWidget *focus = QApplication::focusWidget();
    facts.documentWindowKey = documentWindowIsKey();
    // The writer page is a text view of the document window.
    facts.textInputFocused = isTextInput(focus) || (m_writer && m_writer->isVisible() && inside(focus, m_writer));
    // Stricter than textInputFocused: a text field in some other window sets that one but not
    // this, because the document window must be key as well.
    facts.textViewFocused = facts.documentWindowKey && facts.textInputFocused;
    facts.activePageIsCodePage = m_window.document().dispatcher().activePageIsCodePage();
    return facts;
}

// Places the view before toggling it, so that it opens with the shell's current geometry.
void CanvasActionWidgets::toggleWriterView()
{
    if (!m_writer)
        return;
    placeWriterView();
    m_writer->toggleWriterView();
}

void CanvasActionWidgets::placeWriterView()
{
    DocumentShell *shell = m_window.shell();
    if (!m_writer || !shell)
        return;
    // The shell's geometry is used as it stands, which is right as long as the shell and the
    // writer view share the same parent. raise() puts the view above its siblings there.
    m_writer->setGeometry(shell->geometry());
    m_writer->raise();
}

void CanvasActionWidgets::registerOperations()
{
    ZundsDocument &document = m_window.document();
    ScriptMessageDispatcher &d = document.dispatcher();
    d.setOperation(QStringLiteral("createContextMenu"), [this](const QVariant &body, const MessageTarget &) {
        // A body that is not a string is dropped without opening a menu.
        if (body.metaType().id() == QMetaType::QString)
            createContextMenu(body.toString());
    });
    d.setOperation(QStringLiteral("duplicateZundObject"),
                   [this](const QVariant &, const MessageTarget &) { m_objects->duplicateZundObject(); });
    // The markup arrives in the stored form (script-literal escapes); the
    // writer page gets it back as it was.
    d.setOperation(QStringLiteral("writerViewSetContent"), [this](const QVariant &parts, const MessageTarget &) {
        const QStringList list = parts.toStringList();
        // Both parts are needed; a list with fewer than two entries leaves the writer's content as
        // it was.
        if (m_writer && list.size() >= 2)
            m_writer->setContent(unescapeScriptLiteral(list.at(0)), unescapeScriptLiteral(list.at(1)));
    });
}

// Builds and shows the menu for one context string. The facts are collected anew at each call, so
// the menu reflects the selection, swatches and panes of that moment. A context containing "hide"
// anywhere opens nothing.
void CanvasActionWidgets::createContextMenu(const QString &context)
{
    if (context.contains(QLatin1String("hide")))
        return;
    ZundsDocument &document = m_window.document();
    const QString projectID = document.activeOpenProjectID();
    ContextMenuFacts facts;
    // The project may be unknown, for instance when none is active; the selection then keeps its
    // default and the menu is still built.
    if (const ZundsDocument::OpenProject *project = document.project(projectID))
        facts.selection = project->selection;
    facts.activeSwatch = canvasViewState().activeSwatch;
    if (const ProjectState *state = m_window.projectTabs().projectState(projectID)) {
        facts.projectCMS = state->projectCMS;
        for (const swatchObjectPtr &swatch : state->swatchThumb)
            if (swatch)
                facts.swatchHexes.insert(swatch->swatchID(), swatch->hexValue());
        facts.pageDataCount = int(state->pageData.size());
    }
    const QList<pageObjPtr> &workingPages = m_window.projectTabs().live().session.pageObjects;
    // The live page objects take precedence and the stored page data is the fallback. With 5
    // stored pages and no live ones the count is 5; with 2 live ones it is 2.
    facts.pageObjectsCount = workingPages.isEmpty() ? facts.pageDataCount : int(workingPages.size());
    if (DocumentShell *shell = m_window.shell()) {
        facts.layerTreeHidden = !shell->splitView()->showLeftPane();
        facts.inspectorHidden = !shell->splitView()->showRightPane();
    }
    for (const InstalledImageEditor &editor :
         findInstalledImageEditors(imageEditorIdentifiers(), applicationDirectories()))
        facts.imageEditors.append({editor.identifier, editor.title, editor.icon});
    facts.translate = [](const QString &title) { return QCoreApplication::translate("Zunds", title.toUtf8().constData()); };

    // getMenuItemArray may change the path through the pointer. The result goes back into the
    // shared view state before the menu pops up, so that code run from a menu entry reads the
    // updated path.
    QString imagePath = canvasViewState().contextImagePath;
    const ContextMenuItems items = getMenuItemArray(context, facts, &imagePath);
    canvasViewState().contextImagePath = imagePath;
    popUpContextMenu(items, *canvasActions(document).menuActions, &m_window, QCursor::pos());
}

// Binds action names to handlers. Where a third argument is given, it reports whether the action
// currently has something to act on. The handlers look up the writer view, shell and class store
// when they run, so those may appear or vanish after registration.
void CanvasActionWidgets::registerMenuActions()
{
    ZundsDocument *doc = &m_window.document();
    ContextMenuActions &a = *canvasActions(*doc).menuActions;
    using Item = const ContextMenuItem &;
    a.set(QStringLiteral("deleteObject"), [this](Item) { m_objects->deleteObject(); });
    a.set(QStringLiteral("duplicateObject"), [this](Item) { m_objects->duplicateObject(); });
    a.set(
        QStringLiteral("duplicateZundObject"), [this](Item) { m_objects->duplicateZundObject(); },
        [] { return FocusedCommandTargets::instance().hasTarget(FocusedCommandTargets::Owner::DuplicateMoveWindow); });
    a.set(QStringLiteral("selectParentObject"), [this](Item item) { m_objects->selectParentObject(item.tag); });
    a.set(QStringLiteral("selectAllMatchingElements"),
          [this](Item item) { m_objects->selectAllMatchingElements(item.tag); });
    a.set(QStringLiteral("wrapInDiv"), [this](Item) { m_objects->wrapInDiv(); });
    a.set(QStringLiteral("toggleExcludeFromExport"), [this](Item item) {
        // Folds the item's check state into a number: On gives 1, Off gives 0 and any other state,
        // such as mixed, gives -1.
        const int state = item.state == ContextMenuItem::State::On ? 1 : item.state == ContextMenuItem::State::Off ? 0 : -1;
        m_objects->toggleExcludeFromExport(state);
    });
    a.set(QStringLiteral("nudgeUp"), [this](Item) { m_commands->run(QStringLiteral("nudgeUp")); });
    a.set(QStringLiteral("nudgeDown"), [this](Item) { m_commands->run(QStringLiteral("nudgeDown")); });
    a.set(QStringLiteral("setViewMode"), [doc](Item item) { canvasViews(*doc).modes->setViewMode(item.tag); });
    a.set(QStringLiteral("toggleWriterView"), [this](Item) { toggleWriterView(); }, [this] { return !m_writer.isNull(); });
    a.set(QStringLiteral("hideSideBar"), [this](Item item) {
        if (DocumentShell *shell = m_window.shell())
            shell->hideSideBar(item.tag);
    });
    a.set(
        QStringLiteral("activateColorManager"),
        [doc](Item) {
            doc->dispatcher().call(QStringLiteral("activateColorManager"), {}, doc->activeCanvasTarget());
        },
        [doc] { return doc->dispatcher().hasOperation(QStringLiteral("activateColorManager")); });
    a.set(
        QStringLiteral("openClassManager"),
        [](Item) { ToolWindowOpeners::instance().openToolWindow(toolwindow::classManager); },
        [] { return ToolWindowOpeners::instance().toolWindowAvailable(toolwindow::classManager); });
    a.set(QStringLiteral("editCustomClass"),
          [](Item item) { classSystemHooks().openClassEditor(item.representedObject.toString()); });
    // Looks the store up by name at each use instead of keeping a pointer. The availability check
    // and the action share this lookup, and the action tests for null again because the store
    // could be gone by then.
    auto store = [doc]() -> ClassStore * {
        return doc->findChild<ClassStore *>(QStringLiteral("classStore"), Qt::FindDirectChildrenOnly);
    };
    a.set(
        QStringLiteral("removeClasses"),
        [store](Item) {
            if (ClassStore *s = store())
                s->removeClasses();
        },
        [store] { return store() != nullptr; });
}

// Handles two events: a resize of the writer's parent moves the writer view along, and a
// ShortcutOverride is held back from the page when the shortcut belongs to the window. Everything
// else passes through untouched.
bool CanvasActionWidgets::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_writer && watched == m_writer->parentWidget()) {
        placeWriterView();
        return false;
    }
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    // On the canvas, Undo and Redo (and, while no text is edited, Delete and
    // Duplicate) are the window's commands, not the web engine's editing.
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    const QKeyCombination combo = key->keyCombination();
    // The platform's Redo binding may be another key, such as Ctrl+Y, so Ctrl+Shift+Z is tested
    // separately.
    const bool historyKey = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                            combo == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    // A page in a tool window whose undo is the document's (the icon font
    // manager) would take Undo and Redo as editing commands of its own:
    // they go to the Edit menu instead.
    if (historyKey && widget && widget->window() != &m_window &&
        widget->window()->property("sharesCanvasUndo").toBool()) {
        // Only web pages in such a window are overridden; the walk up the parents finds no web
        // view for an ordinary text field, which keeps its own undo.
        for (QWidget *w = widget; w; w = w->parentWidget())
            if (qobject_cast<QWebEngineView *>(w)) {
                event->ignore();
                return true;
            }
    }
    WebCanvasView *canvas = nullptr;
    // The focus is often on an inner child of the web view, so the search climbs from there to the
    // enclosing canvas.
    for (QWidget *w = widget; w && !canvas; w = w->parentWidget())
        canvas = qobject_cast<WebCanvasView *>(w);
    const bool codePage = canvas && canvas->property("zundsCodePageView").toBool();
    // A canvas counts if it is a code page or belongs to this document's project views. Keys in
    // other web views are left alone.
    if (!canvas || (!codePage && !m_window.document().projectWebViewsArray().contains(canvas)))
        return false;
    const bool textEditing = codePage ? canvas->property("zundsTextEditing").toBool()
                                      : m_window.document().dispatcher().state().textEditModeActive;
    // Typing in a code page's element keeps the page's own undo.
    const bool history = !(codePage && textEditing) && historyKey;
    // While text is edited, Ctrl+Backspace and Ctrl+D stay with the page. On a canvas without text
    // editing, Ctrl+D sets element and is held back; in a code page being typed in, Ctrl+Z sets
    // neither flag and the page handles it.
    const bool element = !textEditing && (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace) ||
                                          combo == QKeyCombination(Qt::ControlModifier, Qt::Key_D));
    if (!history && !element)
        return false;
    // Accepting a ShortcutOverride would tell Qt that the widget wants the key. Ignoring it and
    // returning true keeps the event from the page and lets the key go on to the window's
    // shortcuts.
    event->ignore();
    return true;
}

void wireCanvasActionWidgets(mainAppWindow &window)
{
    CanvasActionWidgets::of(window);
}

} // namespace zunds
