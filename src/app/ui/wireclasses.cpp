/*
 * Builds the class system of a document window and keeps its one class editor in step with the
 * canvas. A holder owned by the window keeps the host, which finds each project's containers
 * through the tabs, and moves the editor view between the sidebar pane and a window of its own by
 * giving it a new parent. The set-up first makes the store, then the editor on the store's model,
 * then joins the editor to breakpoints, preferences, library and selection. Without a sidebar,
 * model or pane with a layout the store still stands, but there is no editor and requests to open
 * one do nothing.
 */
#include "app/ui/wireclasses.h"

#include "app/delegate/appdelegate.h"
#include "app/document/canvasviews.h"
#include "app/document/classhost.h"
#include "app/document/zundsdocument.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireclassmanager.h"
#include "canvas/bridge/viewmodes.h"
#include "classes/classnames.h"
#include "classes/ui/classeditorview.h"
#include "classes/ui/unusedclasseswindow.h"
#include "platform/preferences.h"

#include <QVBoxLayout>
#include <memory>

namespace zunds {

namespace {

// The saved choice between sidebar and window: written by the editor's window mode handler, read
// by placeEditor() and by the selection follower. Another string would forget what users have
// chosen.
const char kWindowModeKey[] = "Class_Editor_Window_Mode";

// Keeps the host alive as long as the window, and places the one class
// editor in the sidebar pane or in its own window.
class ClassSystemHolder : public QObject
{
public:
    ClassSystemHolder(mainAppWindow &window, ZundsDocument &document)
        : QObject(&window), host(document), m_window(window)
    {
    }

    DocumentClassHost host;
    // These pointers turn null when Qt deletes their widgets, which is why the methods test them
    // before use.
    QPointer<ClassEditorView> view;
    QPointer<QWidget> pane;
    QPointer<appPanelWindow> editorWindow;
    QPointer<UnusedClassesWindow> unusedWindow;

    SidebarPanel *sidebar() const { return m_window.shell() ? m_window.shell()->rightSidebar() : nullptr; }

    // Safe to repeat: the view is moved only if it is not in the pane yet, while the mode, the
    // sidebar's layout and the selected pane are set each time, so a call also brings a covered
    // editor pane to the front.
    void moveCSSEditorIntoSidebar()
    {
        if (!view || !pane)
            return;
        if (view->parentWidget() != pane) {
            if (SidebarPanel *s = sidebar())
                s->setPaneContent(QStringLiteral("classEditor"), view);
            // Qt hides a widget that gets a new parent, so the view has to be shown again after
            // the move.
            view->show();
            if (editorWindow)
                editorWindow->hide();
        }
        view->setWindowMode(false);
        if (m_window.shell())
            m_window.shell()->toggleRightSidebarSingleTabUIMode(false);
        if (SidebarPanel *s = sidebar())
            s->selectPaneNamed(QStringLiteral("classEditor"));
    }

    void moveCSSEditorToWindow()
    {
        if (!view)
            return;
        // Read before the view is moved. Adding it to the new layout changes its parent, and a
        // later test would never find it in the pane, so the sidebar would not switch to the
        // inspector.
        const bool fromSidebar = view->parentWidget() == pane;
        // Made at the first use and afterwards only hidden and shown. The size given here is the
        // starting one; the frame is restored after it, under the autosave name, so that a saved
        // frame wins.
        if (!editorWindow) {
            editorWindow = new appPanelWindow(&m_window, ToolWindowKind::SubWindow);
            editorWindow->setObjectName(QStringLiteral("cssEditorWindow"));
            editorWindow->setWindowTitle(QObject::tr("Class Editor"));
            editorWindow->setMinimumSize(250, 300);
            editorWindow->resize(600, 700);
            editorWindow->setFrameAutosaveName(QStringLiteral("cssEditor"));
            editorWindow->restoreWindowFrame();
        }
        // A new holder widget is built when the view comes from the pane or is not directly inside
        // the window's present content. A view already in place keeps its holder.
        if (fromSidebar || view->parentWidget() != editorWindow->contentWidget()) {
            auto *holder = new QWidget;
            auto *layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(view);
            view->show();
            editorWindow->setContentWidget(holder);
        }
        // With the editor gone, its pane would be empty, so the sidebar shows the inspector
        // instead. This is skipped when the editor was already outside, to leave the user's pane
        // alone.
        if (fromSidebar && m_window.shell()) {
            m_window.shell()->toggleRightSidebarSingleTabUIMode(true);
            if (SidebarPanel *s = sidebar())
                s->selectPaneNamed(QStringLiteral("inspector"));
        }
        view->setWindowMode(true);
        editorWindow->makeKeyAndOrderFront();
    }

    // Opens the editor where the user keeps it.
    void placeEditor()
    {
        if (Preferences().boolValue(QLatin1String(kWindowModeKey)))
            moveCSSEditorToWindow();
        else
            moveCSSEditorIntoSidebar();
    }

private:
    mainAppWindow &m_window;
};

} // namespace

void installClassSystem(mainAppWindow &window)
{
    ZundsDocument &document = window.document();
    ProjectTabs &tabs = window.projectTabs();
    auto *holder = new ClassSystemHolder(window, document);
    DocumentClassHost &host = holder->host;
    // The open project's containers are the live ones; those of other projects come from the
    // snapshot cache. An ID found in neither gives null.
    host.setLookups(
        [&tabs](const QString &projectID) -> SessionContainers * {
            if (projectID == tabs.activeOpenProjectID())
                return &tabs.live().session;
            ProjectSnapshot *snapshot = tabs.cache().getCachedProjectWithID(projectID);
            return snapshot ? &snapshot->session : nullptr;
        },
        [&tabs](const QString &projectID) { return tabs.projectState(projectID); });
    host.setEditorWindowVisible([holder] { return holder->editorWindow && holder->editorWindow->isVisible(); });

    // The callbacks below hold this guarded pointer, so one that runs after the holder is gone
    // returns early instead of using a dead object.
    QPointer<ClassSystemHolder> keep(holder);
    ClassStore &store = installClassSystem(document, host, [keep](const QString &name) {
        if (!keep || !keep->view)
            return;
        // The class is loaded before the editor is placed, so the editor comes into view with the
        // right class.
        keep->view->model().populateClassData(name);
        keep->placeEditor();
    });
    // The model is looked up by name among the store's children; a renamed model would leave the
    // window without an editor.
    auto *model = store.findChild<ClassEditorModel *>(QStringLiteral("classEditorModel"));
    SidebarPanel *sidebar = holder->sidebar();
    if (!sidebar || !model)
        return;
    QWidget *pane = sidebar->pane(QStringLiteral("classEditor"));
    if (!pane || !pane->layout())
        return;
    holder->pane = pane;
    auto *editor = new ClassEditorView(*model, pane);
    holder->view = editor;
    sidebar->setPaneContent(QStringLiteral("classEditor"), editor);

    // The editor's breakpoint chooser switches the canvas like Mode ▸ Large…
    // Extra Small; the canvas then tells the editor what it shows.
    editor->setBreakpointHandler([&document](int breakpoint) {
        if (CanvasViewModes *modes = canvasViews(document).modes)
            modes->processSettingViewMode(breakpoint);
    });
    // Gives the editor its starting breakpoint; later changes reach it through the observer below.
    editor->setBreakpoint(host.activeBreakpoint());
    // The editor is held by a guarded pointer because the host, part of the holder, can outlive
    // it.
    host.setBreakpointObservers([editor = QPointer<ClassEditorView>(editor)](int breakpoint) {
        if (editor)
            editor->setBreakpoint(breakpoint);
    },
                                [model] { model->refreshActiveClassData(); });
    editor->setSoundHandler([&document](const QString &name) { document.playSound(name); });
    editor->setReduceMotionHandler([] { return AppDelegate::instance() && AppDelegate::instance()->reduceMotion(); });
    editor->setErrorReporter([&document](const QString &message) { document.errorAlert(message); });
    editor->setWindowModeHandler([keep](bool windowMode) {
        if (!keep)
            return;
        // Saved before the move, so that anything reading the preference during or after it sees
        // the new choice.
        Preferences().setBool(QLatin1String(kWindowModeKey), windowMode);
        if (windowMode)
            keep->moveCSSEditorToWindow();
        else
            keep->moveCSSEditorIntoSidebar();
    });
    editor->setUnusedClassesHandler([&store] { store.getUnusedClasses(); });
    editor->setAddToLibraryHandler([&window](const QString &name) { addClassToLibrary(window, name); });
    // The window is made when the first result arrives and then reused with new names; if it has
    // been deleted, the guarded pointer is null and another is made.
    QObject::connect(&store, &ClassStore::unusedClassesFound, editor, [keep, &window, &store](const QStringList &names) {
        if (!keep)
            return;
        if (!keep->unusedWindow)
            keep->unusedWindow = new UnusedClassesWindow(store, &window);
        keep->unusedWindow->setUnusedClassArray(names);
        keep->unusedWindow->showCentredOver(&window);
    });
    // The editor follows the canvas selection: the class that fits the
    // selected element, or the field for a new class. The page reports the
    // selected element again after every change; while the element still
    // wears the class the editor shows, the editor keeps its place (state,
    // search, history).
    auto followed = std::make_shared<QString>();
    // This lambda is copied into two connections below. The last element is kept behind a shared
    // pointer so that both copies remember the same one; a plain captured string would give each
    // its own.
    auto follow = [model, editor, keep, followed, &document](const QString &projectID) {
        if (projectID != document.activeOpenProjectID())
            return;
        const ZundsDocument::OpenProject *p = document.project(projectID);
        const QVariantMap selection = p ? p->selection : QVariantMap();
        // Skipping empty parts keeps double spaces from making nameless classes: "btn  red" gives
        // btn and red, and an empty value gives an empty list.
        const QStringList classes =
            selection.value(QStringLiteral("classes")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString elementID = selection.value(QStringLiteral("elementID")).toString();
        // The project ID is part of the key because two projects can hold the same element ID.
        // Without an element ID the key stays empty and never counts as the same element.
        const QString element = elementID.isEmpty() ? QString() : projectID + QLatin1Char('/') + elementID;
        const bool sameElement = !element.isEmpty() && element == *followed;
        *followed = element;
        editor->setSelectionClasses(classes);
        // With "btn red" on the element and red in the editor, another report of that element
        // changes nothing here. If red has been taken off, or another element is selected, the
        // editor is filled again.
        if (sameElement && model->hasClass() && classes.contains(model->activeClassName()))
            return;
        model->populateWithElementsFirstClass(classes, selection.value(QStringLiteral("lastEditedClass")).toString(),
                                              selection.value(QStringLiteral("styleAutoClass")).toString());
        // A user who keeps the editor in its window gets it with the first
        // class of the run (after that, closing the window is respected).
        if (keep && !keep->editorWindow && model->hasClass() &&
            Preferences().boolValue(QLatin1String(kWindowModeKey)))
            keep->moveCSSEditorToWindow();
    };
    // The map sent with the signal is dropped; follow() reads the selection from the document, so
    // both signals take the same path.
    QObject::connect(&document, &ZundsDocument::selectionChanged, editor,
                     [follow](const QString &projectID, const QVariantMap &) { follow(projectID); });
    QObject::connect(&document, &ZundsDocument::activeProjectChanged, editor, follow);
    // Compared without the leading dot, so that targeting ".btn" while btn is shown does not load
    // it again.
    QObject::connect(&store, &ClassStore::classTargeted, editor, [model](const QString &name) {
        if (removeDotFromStartOfClassName(name) != model->activeClassName())
            model->populateClassData(name);
    });
}

} // namespace zunds
