#include "app/ui/wireclasses.h"

#include "app/document/canvasviews.h"
#include "app/document/classhost.h"
#include "app/document/zundsdocument.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "canvas/bridge/viewmodes.h"
#include "classes/classnames.h"
#include "classes/ui/classeditorview.h"

#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Keeps the host alive as long as the window.
class ClassSystemHolder : public QObject
{
public:
    ClassSystemHolder(ZundsDocument &document, QObject *parent) : QObject(parent), host(document) {}
    DocumentClassHost host;
    QPointer<ClassEditorView> view;
};

} // namespace

void installClassSystem(mainAppWindow &window)
{
    ZundsDocument &document = window.document();
    ProjectTabs &tabs = window.projectTabs();
    auto *holder = new ClassSystemHolder(document, &window);
    DocumentClassHost &host = holder->host;
    host.setLookups(
        [&tabs](const QString &projectID) -> SessionContainers * {
            if (projectID == tabs.activeOpenProjectID())
                return &tabs.live().session;
            ProjectSnapshot *snapshot = tabs.cache().getCachedProjectWithID(projectID);
            return snapshot ? &snapshot->session : nullptr;
        },
        [&tabs](const QString &projectID) { return tabs.projectState(projectID); });

    SidebarPanel *sidebar = window.shell() ? window.shell()->rightSidebar() : nullptr;
    QPointer<ClassSystemHolder> keep(holder);
    ClassStore &store = installClassSystem(document, host, [keep, sidebar](const QString &name) {
        if (!keep || !keep->view)
            return;
        keep->view->model().populateClassData(name);
        if (sidebar)
            sidebar->selectPaneNamed(QStringLiteral("classEditor"));
    });
    auto *model = new ClassEditorModel(store, &store);
    if (!sidebar)
        return;
    QWidget *pane = sidebar->pane(QStringLiteral("classEditor"));
    if (!pane || !pane->layout())
        return;
    if (auto *caption = pane->findChild<QLabel *>(QStringLiteral("classEditorCaption")))
        caption->hide();
    pane->layout()->setContentsMargins(0, 0, 0, 0);
    auto *editor = new ClassEditorView(*model, pane);
    holder->view = editor;
    if (auto *box = qobject_cast<QVBoxLayout *>(pane->layout()))
        box->insertWidget(0, editor, 1);

    // The editor's breakpoint chooser switches the canvas like Mode ▸ Large…
    // Extra Small; the canvas then tells the editor what it shows.
    editor->setBreakpointHandler([&document](int breakpoint) {
        if (CanvasViewModes *modes = canvasViews(document).modes)
            modes->processSettingViewMode(breakpoint);
    });
    editor->setBreakpoint(host.activeBreakpoint());
    host.setBreakpointObservers([editor = QPointer<ClassEditorView>(editor)](int breakpoint) {
        if (editor)
            editor->setBreakpoint(breakpoint);
    },
                                [model] { model->refreshActiveClassData(); });
    editor->setErrorReporter([&window](const QString &message) {
        QMessageBox::warning(&window, QStringLiteral("Zunds"), message);
    });
    // The editor follows the canvas selection: the class that fits the
    // selected element, or the field for a new class.
    auto follow = [model, &document](const QString &projectID) {
        if (projectID != document.activeOpenProjectID())
            return;
        const ZundsDocument::OpenProject *p = document.project(projectID);
        const QVariantMap selection = p ? p->selection : QVariantMap();
        model->populateWithElementsFirstClass(
            selection.value(QStringLiteral("classes")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts),
            selection.value(QStringLiteral("lastEditedClass")).toString(),
            selection.value(QStringLiteral("styleAutoClass")).toString());
    };
    QObject::connect(&document, &ZundsDocument::selectionChanged, editor,
                     [follow](const QString &projectID, const QVariantMap &) { follow(projectID); });
    QObject::connect(&document, &ZundsDocument::activeProjectChanged, editor, follow);
    QObject::connect(&store, &ClassStore::classTargeted, editor, [model](const QString &name) {
        if (removeDotFromStartOfClassName(name) != model->activeClassName())
            model->populateClassData(name);
    });
}

} // namespace zunds
