// The canvas's undo history and context-menu action owners, wired to the
// document at set-up.
#include "app/document/canvasactions.h"

#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "app/shell/shellflags.h"
#include "canvas/contextmenu/contextmenuactions.h"
#include "canvas/undo/canvasundo.h"

#include <QCoreApplication>

namespace zunds {

namespace {

// Target for calls that start in the app instead of a canvas message: the active project, with its
// canvas as the view.
MessageTarget activeTarget(ZundsDocument &document)
{
    MessageTarget target;
    target.projectID = document.activeOpenProjectID();
    target.active = true;
    target.view = document.WKwebCanvas();
    return target;
}

// Owns the actions for the document's lifetime; found by its object name.
class CanvasActionsHolder : public QObject
{
public:
    explicit CanvasActionsHolder(ZundsDocument &document) : QObject(&document)
    {
        setObjectName(QStringLiteral("canvasActions"));
        ZundsDocument *doc = &document;
        // The closures ask the document at call time, so undo follows whichever project is active
        // then.
        CanvasUndo::Host host;
        host.activeProjectID = [doc] { return doc->activeOpenProjectID(); };
        host.state = [doc](const QString &projectID) { return ProjectFiles::of(*doc).projectState(projectID); };
        host.executeJS = [doc](const QString &script) { doc->executeJS(script); };
        host.setProjectStateUnsaved = [doc] { doc->setProjectStateUnsaved(); };
        // Only raises a flag; the next closure is the one that dispatches the refresh.
        host.raisePageThumbNeedsRefresh = [doc] { doc->dispatcher().state().pageThumbNeedsRefresh = true; };
        host.refreshPageThumbIfPageActive = [doc] {
            doc->dispatcher().call(QStringLiteral("refreshPageThumbIfPageActive"), {}, activeTarget(*doc));
        };
        host.textEditModeActive = [doc] { return doc->dispatcher().state().textEditModeActive; };
        host.previewModeActive = [] { return shellFlags().previewModeActive; };
        host.localise = [](const QString &title) {
            return QCoreApplication::translate("Zunds", title.toUtf8().constData());
        };
        // Parented to the holder, which is itself a child of the document, so both go when it
        // does.
        actions.undo = new CanvasUndo(std::move(host), this);
        actions.menuActions = new ContextMenuActions(this);
    }

    CanvasActions actions;
};

// Null until the holder is made. The class has no Q_OBJECT, so the search tells it apart by object
// name alone: the name must match the constructor's and stay unique among the document's direct
// children.
CanvasActionsHolder *actionsHolderOf(ZundsDocument &document)
{
    return document.findChild<CanvasActionsHolder *>(QStringLiteral("canvasActions"), Qt::FindDirectChildrenOnly);
}

} // namespace

// Builds the holder on the first call and returns the same one afterwards; the reference is good
// as long as the document lives.
CanvasActions &canvasActions(ZundsDocument &document)
{
    if (CanvasActionsHolder *holder = actionsHolderOf(document))
        return holder->actions;
    return (new CanvasActionsHolder(document))->actions;
}

// Meant to run once per document, since a second call would connect both signals again.
void wireCanvasActions(ZundsDocument &document)
{
    CanvasUndo *undo = canvasActions(document).undo;
    undo->registerOperations(document.dispatcher());
    // A project whose content has just gone into its canvas starts without
    // history; another project or page brings its own to the Edit menu.
    QObject::connect(&document, &ZundsDocument::projectContentShown, undo,
                     [undo](const QString &projectID) { undo->resetUndo(projectID); });
    // The return value is dropped; the call is made for its effect on the Edit menu.
    QObject::connect(&document, &ZundsDocument::activeProjectChanged, undo, [undo] { undo->undoManager(); });
}

} // namespace zunds
