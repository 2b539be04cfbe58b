/*
 * Connects the assistant to a document window. An opener is registered for the assistant's panel,
 * which is built on first opening and found afterwards by its object name. The assistant reaches
 * the application only through a host structure of callbacks, which pass its requests to the
 * document, the main menu, the canvas, the preview and the tool windows. Most callbacks that need
 * the window hold a guarded pointer, so they do nothing once it has gone. In the other direction,
 * a dispatcher operation hands the selected object's content to the assistant if it exists.
 */
#include "app/ui/wireassistant.h"

#include "ai/assistant/interpreter.h"
#include "ai/assistant/ui/aiassistantwindow.h"
#include "app/document/zundsdocument.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/shellflags.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasactions.h"
#include "app/ui/wirepreview.h"
#include "colours/colourhooks.h"
#include "inspector/inspectorhooks.h"
#include "model/project/projectstate.h"
#include "pages/pagehooks.h"
#include "sections/sectionhooks.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>

namespace zunds {

namespace {

const char *kAssistantPanelName = "aiAssistantPanel";

appPanelWindow *assistantPanelOf(mainAppWindow &window)
{
    // The search covers direct children only, so the panel must be parented to the window itself
    // to be found.
    return window.findChild<appPanelWindow *>(QLatin1String(kAssistantPanelName), Qt::FindDirectChildrenOnly);
}

// Tells the assistant its window is closing.
class AssistantCloseWatch : public QObject
{
public:
    // The parent given is the watched panel, so the filter goes when the panel does; the assistant
    // is held by a guarded pointer because it may be destroyed first.
    AssistantCloseWatch(AiAssistantWindow *assistant, QObject *parent) : QObject(parent), m_assistant(assistant) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && m_assistant)
            m_assistant->windowShouldClose();
        // The event is passed on rather than swallowed, so the panel still closes after the
        // assistant has been told.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<AiAssistantWindow> m_assistant;
};

// A document command as the main menu runs it: nothing when it has no owner
// or is not available now.
void runMenuCommand(mainAppWindow &window, const QString &id)
{
    // The colour manager's menu item closes a shown manager; the assistant
    // only ever opens it.
    if (id == QLatin1String(assistantcommand::colourManager) &&
        ToolWindowOpeners::instance().isToolWindowVisible(toolwindow::colorManager))
        return;
    auto *menu = window.findChild<MainMenu *>(QString(), Qt::FindDirectChildrenOnly);
    if (!menu)
        return;
    const auto command = menu->handlers().commands.value(id);
    // An unknown ID yields a default entry whose run function is empty, so it stops here. A
    // command without an enabling test counts as available.
    if (!command.run || (command.enabled && !command.enabled()))
        return;
    command.run();
}

// Fills in the callbacks the assistant calls. They read their state when called, so answers such
// as the active project or preview mode are current rather than those of the moment the panel was
// made.
AssistantWindowHost assistantHost(mainAppWindow &window)
{
    QPointer<mainAppWindow> w(&window);
    ZundsDocument *document = &window.document();
    AssistantWindowHost host;
    host.executeJS = [document](const QString &script) { document->executeJS(script); };
    host.runCommand = [w](const QString &id) {
        if (w)
            runMenuCommand(*w, id);
    };
    host.undo = [w] {
        if (w)
            CanvasActionWidgets::of(*w)->undoCanvasHistory();
    };
    host.redo = [w] {
        if (w)
            CanvasActionWidgets::of(*w)->redoCanvasHistory();
    };
    // The hook takes a number for the position: 1 when the section goes after, 0 otherwise.
    host.addEmptyZund = [](int layout, bool after) { sectionHooks().addEmptyZund(layout, after ? 1 : 0); };
    host.swatches = [document] {
        QList<std::pair<QString, QString>> swatches;
        for (const QVariant &swatch : colourHooks().getProjectGlobalColours(document->activeOpenProjectID())) {
            const QVariantMap s = swatch.toMap();
            // The order within the pair matters, since both halves are strings: the name comes
            // first, then the ID.
            swatches.append({s.value(QStringLiteral("swatchName")).toString(),
                             s.value(QStringLiteral("swatchID")).toString()});
        }
        return swatches;
    };
    host.selectionType = [] { return inspectorHooks().currentSelection().value(QStringLiteral("type")).toString(); };
    host.writeToPasteBoard = [document](const QString &text) { document->writeToPasteBoard(text); };
    host.previewModeActive = [] { return shellFlags().previewModeActive; };
    host.fullScreenActive = [] { return shellFlags().fullScreenActive; };
    host.previewInBrowser = [w] {
        if (PreviewController *preview = w ? PreviewController::of(*w) : nullptr)
            preview->previewInBrowserExternalTrigger();
    };
    host.closeAllWindows = [] { ToolWindowOpeners::instance().closeAllWindows(true); };
    host.showHomePage = [w, document] {
        // The state is null when the window has gone or no tab matches the active project, and the
        // page is then left alone.
        ProjectState *state = w ? w->projectTabs().projectState(document->activeOpenProjectID()) : nullptr;
        if (state)
            pageHooks().setActiveProjPage(state->homePageID);
    };
    host.codeEditorVisible = [] { return ToolWindowOpeners::instance().isToolWindowVisible(toolwindow::codeEditor); };
    host.codePageShown = [document] { return document->dispatcher().activePageIsCodePage(); };
    host.bringToFront = [w] {
        if (appPanelWindow *panel = w ? assistantPanelOf(*w) : nullptr)
            panel->makeKeyAndOrderFront();
    };
    return host;
}

// Builds the panel, its content and the close watch in one go. The window owns the panel, and the
// object name set here is what later lookups depend on.
appPanelWindow *makeAssistantPanel(mainAppWindow &window)
{
    auto *panel = new appPanelWindow(&window, ToolWindowKind::Assistant);
    panel->setObjectName(QLatin1String(kAssistantPanelName));
    panel->setFrameAutosaveName(QStringLiteral("aiAssistantWindow"));
    // Undo in the assistant is the canvas's.
    panel->setProperty("sharesCanvasUndo", true);
    auto *assistant = new AiAssistantWindow(assistantHost(window), panel);
    panel->setContentWidget(assistant);
    panel->setWindowTitle(assistant->windowTitle());
    panel->resize(380, 560);
    // The panel's callback could outlast the assistant, so it tests a guarded pointer before
    // ending dictation.
    QPointer<AiAssistantWindow> guard(assistant);
    panel->endDictation = [guard] {
        if (guard)
            guard->endDictation();
    };
    panel->installEventFilter(new AssistantCloseWatch(assistant, panel));
    return panel;
}

} // namespace

AiAssistantWindow *existingAssistantWindow(mainAppWindow &window)
{
    appPanelWindow *panel = assistantPanelOf(window);
    // Null both when there is no panel and when its content is not an assistant; this lookup never
    // builds one.
    return panel ? qobject_cast<AiAssistantWindow *>(panel->contentWidget()) : nullptr;
}

void wireAssistant(mainAppWindow &window)
{
    QPointer<mainAppWindow> w(&window);
    // The three functions are, in order, open, close and the visibility test.
    ToolWindowOpeners::instance().registerOpener(
        toolwindow::aiAssistant, {[w] {
                                      if (!w)
                                          return;
                                      appPanelWindow *panel = assistantPanelOf(*w);
                                      // A panel that still exists is reused, which keeps its
                                      // assistant and avoids a second panel of the same name.
                                      if (!panel)
                                          panel = makeAssistantPanel(*w);
                                      panel->makeKeyAndOrderFront();
                                      // Runs on every opening, once the panel is in front, and not
                                      // only when the panel is first made.
                                      if (auto *assistant = existingAssistantWindow(*w))
                                          assistant->toggleHeyZunds();
                                  },
                                  [w] {
                                      if (appPanelWindow *panel = w ? assistantPanelOf(*w) : nullptr)
                                          panel->close();
                                  },
                                  [w] {
                                      appPanelWindow *panel = w ? assistantPanelOf(*w) : nullptr;
                                      return panel && panel->isVisible();
                                  }});
    window.document().dispatcher().setOperation(
        QStringLiteral("setSelectedObjContent"), [w](const QVariant &body, const MessageTarget &) {
            // Selection content is dropped when no assistant exists, so selecting something on the
            // canvas doesn't create the panel.
            if (AiAssistantWindow *assistant = w ? existingAssistantWindow(*w) : nullptr)
                assistant->setSelectedObjContent(body.toString());
        });
}

} // namespace zunds
