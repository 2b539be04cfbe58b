// The main menu's canvas commands: Edit > Undo and Redo on the page's
// history, the Fesk menu (Delete, Duplicate, Select, Move, Scale, Align,
// Opacity) and Page > Page Guides.
#include "app/ui/wirecanvasactions.h"

#include "app/document/canvasactions.h"
#include "app/document/wirelayers.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/ui/mainappwindow.h"
#include "canvas/actions/focusedcommandtargets.h"
#include "canvas/actions/objectactions.h"
#include "canvas/bridge/ui/writerview.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/commands/selectioncommands.h"
#include "canvas/undo/canvasundo.h"
#include "platform/ui/webcanvasview.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace zunds {

namespace mc = menucommand;

namespace {

bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

} // namespace

bool CanvasActionWidgets::editCommandsUseHistory() const
{
    const QWidget *focus = QApplication::focusWidget();
    // Text fields keep their own undo, and so does the writer page,
    // except in tool windows whose undo is the page's, such as find.
    const bool sharedWindow = focus && focus->window()->property("sharesCanvasUndo").toBool();
    if (isTextField(focus) && !sharedWindow)
        return false;
    if (m_writer && focus && m_writer->isAncestorOf(focus))
        return false;
    for (const QWidget *w = focus; w; w = w->parentWidget())
        if (auto *web = qobject_cast<const QWebEngineView *>(w)) {
            auto *canvas = qobject_cast<const WebCanvasView *>(web);
            // A code page's view shares its page's history, but typing in it
            // keeps the page's own undo.
            if (canvas && canvas->property("zundsCodePageView").toBool()) {
                if (canvas->property("zundsTextEditing").toBool())
                    return false;
                break;
            }
            // A page of a tool window that answers the page's history as
            // its own (the icon font manager) has no editing history.
            if (sharedWindow)
                break;
            if (!canvas || !m_window.document().projectWebViewsArray().contains(const_cast<WebCanvasView *>(canvas)))
                return false;
            break;
        }
    // The document window, and the tool windows that answer the page's
    // history as their own (find, colours, icons, icon fonts, the assistant).
    const QWidget *active = QApplication::activeWindow();
    return !active || documentWindowIsKey() || active->property("sharesCanvasUndo").toBool();
}

bool CanvasActionWidgets::canUndo() const
{
    if (!editCommandsUseHistory())
        return true;
    const UndoHistory *history = canvasActions(m_window.document()).undo->windowWillReturnUndoManager();
    return history && history->canUndo();
}

bool CanvasActionWidgets::canRedo() const
{
    if (!editCommandsUseHistory())
        return true;
    const UndoHistory *history = canvasActions(m_window.document()).undo->windowWillReturnUndoManager();
    return history && history->canRedo();
}

void CanvasActionWidgets::undo()
{
    if (editCommandsUseHistory())
        applyHistory(true);
    else
        routeEditCommand(QString::fromLatin1(mc::undo));
}

void CanvasActionWidgets::redo()
{
    if (editCommandsUseHistory())
        applyHistory(false);
    else
        routeEditCommand(QString::fromLatin1(mc::redo));
}

void CanvasActionWidgets::applyHistory(bool undo)
{
    QPointer<CanvasUndo> history = canvasActions(m_window.document()).undo;
    auto apply = [history, undo] {
        if (!history)
            return;
        if (undo)
            history->undo();
        else
            history->redo();
    };
    ScriptView *canvas = m_window.document().WKwebCanvas();
    if (!canvas || !history) {
        apply();
        return;
    }
    // What the page still holds back (typing before its pause) becomes its
    // step first, so undo never skips it. Its message may arrive before or
    // after the answer; the step is applied once it has been taken.
    const quint64 before = history->registrations();
    canvas->evaluate(QStringLiteral("typeof flushUndoState === 'function' ? flushUndoState() : 0"),
                     [history, apply, before](const QVariant &posted) {
                         if (!history || posted.toInt() == 0 || history->registrations() > before) {
                             apply();
                             return;
                         }
                         auto connection = std::make_shared<QMetaObject::Connection>();
                         auto once = [connection, apply] {
                             if (!*connection)
                                 return;
                             QObject::disconnect(*connection);
                             *connection = {};
                             apply();
                         };
                         *connection = QObject::connect(history, &CanvasUndo::stepRegistered, history, once);
                         // A step the page posted but the history refused never arrives.
                         QTimer::singleShot(2000, history, once);
                     });
}

void CanvasActionWidgets::retitleEditMenu()
{
    MainMenu *menu = MainMenu::current();
    if (!menu || menu->window() != &m_window)
        return;
    const UndoHistory *history = canvasActions(m_window.document()).undo->windowWillReturnUndoManager();
    const bool useHistory = editCommandsUseHistory();
    auto retitle = [menu](const char *command, const QString &key, const QString &name) {
        if (QAction *action = menu->actionForCommand(QString::fromLatin1(command)))
            action->setText(name.isEmpty() ? menu->translate(key) : menu->translate(key) + QLatin1Char(' ') + name);
    };
    retitle(mc::undo, QStringLiteral("Undo"),
            useHistory && history && history->canUndo() ? history->undoActionName() : QString());
    retitle(mc::redo, QStringLiteral("Redo"),
            useHistory && history && history->canRedo() ? history->redoActionName() : QString());
    menu->validateMenuItems();
}

void addCanvasActionMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers)
{
    CanvasActionWidgets *actions = CanvasActionWidgets::of(window);
    ZundsDocument *doc = &window.document();
    auto hasProject = [doc] { return !doc->activeOpenProjectID().isEmpty(); };

    handlers.set(mc::undo, [actions] { actions->undo(); }, [actions] { return actions->canUndo(); });
    handlers.set(mc::redo, [actions] { actions->redo(); }, [actions] { return actions->canRedo(); });

    // The extension manager takes Delete with no project open.
    auto canDelete = [hasProject] {
        return hasProject()
            || FocusedCommandTargets::instance().focused(FocusedCommandTargets::Owner::ExtensionManager);
    };
    handlers.set(QStringLiteral("deleteFesk"), [actions] { actions->objectActions().deleteObject(); }, canDelete);
    handlers.set(QStringLiteral("duplicateFesk"), [actions] { actions->objectActions().duplicateObject(); },
                 hasProject);
    handlers.set(QStringLiteral("togglePageGuides"), [actions] { actions->objectActions().togglePageGuides(); },
                 hasProject);
    // Fesk > Add Fesk Above / Below: the component popover at the selection,
    // its choice going before or after it.
    auto hasSelection = [doc, hasProject] { return hasProject() && !documentLayerTree(*doc).selection().isEmpty(); };
    for (const auto &[command, position] : {std::pair{"addFeskAbove", 0}, std::pair{"addFeskBelow", 1}}) {
        const int where = position;
        handlers.set(
            QString::fromLatin1(command),
            [doc, where] { doc->executeJS(QStringLiteral("openAddContentPop(0, %1);").arg(where)); }, hasSelection);
    }
    // Fesk > Toggle Visibility on Canvas: the layer tree's eye for the selection.
    handlers.set(
        QStringLiteral("toggleFeskVisibility"),
        [doc] {
            LayerTreeController &tree = documentLayerTree(*doc);
            if (!tree.selection().isEmpty())
                tree.toggleLayerVisible(tree.selection().first());
        },
        hasSelection);

    // Fesk > Select, Move, Scale, Align.
    const QList<std::pair<const char *, const char *>> commands = {
        {"selectFeskAbove", "selectAbove"},  {"selectFeskBelow", "selectBelow"},
        {"selectFeskLeft", "selectLeft"},    {"selectFeskRight", "selectRight"},
        {"moveFeskUp", "nudgeUp"},           {"moveFeskDown", "nudgeDown"},
        {"moveFeskLeft", "nudgeLeft"},       {"moveFeskRight", "nudgeRight"},
        {"scaleFeskUp", "sizeNudgeUp"},      {"scaleFeskDown", "sizeNudgeDown"},
        {"toggleFeskAlignLeft", "alignNudgeLeft"}, {"toggleFeskAlignRight", "alignNudgeRight"},
    };
    for (const auto &[command, operation] : commands) {
        const QString op = QString::fromLatin1(operation);
        handlers.set(QString::fromLatin1(command), [actions, op] { actions->selectionCommands().run(op); },
                     hasProject);
    }
    for (const QString &title : opacityMenuTitles())
        handlers.set(QStringLiteral("setObjOpacity:") + title,
                     [actions, title] { actions->selectionCommands().setObjOpacity(title); }, hasProject);

    // The Edit menu names the step Undo and Redo would apply when it opens.
    QObject::connect(
        &window.document(), &ZundsDocument::activeProjectChanged, actions, [actions] { actions->retitleEditMenu(); },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        actions,
        [actions] {
            if (MainMenu *menu = MainMenu::current())
                if (QMenu *edit = menu->menu(QStringLiteral("editMenu")))
                    QObject::connect(edit, &QMenu::aboutToShow, actions, [actions] { actions->retitleEditMenu(); });
        },
        Qt::QueuedConnection);
}

} // namespace zunds
