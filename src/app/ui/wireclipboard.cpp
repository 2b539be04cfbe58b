// Copy, paste and drops on the canvases: the headless clipboard and drop
// rules wired to the document, its tabs and the neighbouring subsystems.
#include "app/ui/wireclipboard.h"

#include "app/document/canvasactions.h"
#include "app/document/zundsdocument.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirepagesclipboard.h"
#include "assets/assethooks.h"
#include "assets/assetrecords.h"
#include "canvas/clipboard/canvasclipboard.h"
#include "canvas/clipboard/canvasdrop.h"
#include "canvas/clipboard/ui/webelementdrag.h"
#include "canvas/contextmenu/contextmenuactions.h"
#include "canvas/scriptmessagedispatcher.h"
#include "classes/classsystemhooks.h"
#include "code/codepagehooks.h"
#include "colours/colourhooks.h"
#include "components/componenthooks.h"
#include "inspector/inspectorhooks.h"
#include "interactions/interactionhooks.h"
#include "model/project/projectstate.h"
#include "pages/pagehooks.h"
#include "platform/datapasteboard.h"
#include "platform/prompter.h"
#include "platform/supportpaths.h"
#include "platform/ui/webcanvasview.h"
#include "site/sitesettingshooks.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

namespace zunds {

namespace mc = menucommand;

namespace {

// Anything but an array becomes an empty list, so a project that holds no such list copies as
// having no records.
QVariantList wireClipList(const archive::Value &value)
{
    return value.isArray() ? value.toVariant().toList() : QVariantList{};
}

// Stands between the canvases and one CanvasClipboard. Commands, drops and dispatcher operations
// first put the canvas they concern in m_view; the clipboard then calls back through the host made
// by clipboardHost(), whose executeJS sends scripts to m_view. An entry point that leaves m_view
// alone would therefore paste into the canvas of the previous command. The object is a child of
// the window and is found again by its object name.
class CanvasClipboardWiring : public QObject, public WebCanvasClipboardDelegate
{
public:
    // The clipboard is made in the body, when all members, the paste folder included, already
    // exist. setClipboardDelegate is static, so this object becomes the delegate for the canvas
    // class as a whole, not for one view.
    explicit CanvasClipboardWiring(mainAppWindow &window) : QObject(&window), m_window(window)
    {
        setObjectName(QStringLiteral("canvasClipboardWiring"));
        m_clipboard = std::make_unique<CanvasClipboard>(clipboardHost());
        WebCanvasView::setClipboardDelegate(this);
        registerOperations();
    }
    ~CanvasClipboardWiring() override
    {
        // Unhooks only itself. If another wiring has registered since, clearing the pointer
        // without this test would leave the canvases without their current delegate.
        if (WebCanvasView::clipboardDelegate() == this)
            WebCanvasView::setClipboardDelegate(nullptr);
    }

    // Makes the wiring on first use and returns the same one afterwards. wireCanvasClipboard and
    // addCanvasClipboardMenuHandlers may therefore run in either order; a second instance would
    // replace the delegate and register the operations again.
    static CanvasClipboardWiring *of(mainAppWindow &window)
    {
        if (auto *existing = window.findChild<CanvasClipboardWiring *>(QStringLiteral("canvasClipboardWiring"),
                                                                       Qt::FindDirectChildrenOnly))
            return existing;
        return new CanvasClipboardWiring(window);
    }

    CanvasClipboard &clipboard() { return *m_clipboard; }
    // True while a project is active. The menu validators test this before they ask the clipboard.
    bool hasProject() { return !m_window.document().activeOpenProjectID().isEmpty(); }

    // Commands from the menus act on the active canvas.
    void run(const QString &command)
    {
        // Without an active canvas the command is dropped. Otherwise it takes the same path as a
        // command coming from the canvas itself, so both set m_view.
        if (WebCanvasView *view = m_window.WKwebCanvas())
            canvasCommand(*view, command);
    }

    // Runs one named command on the given canvas. The result is false for a canvas without a
    // project and for a name not listed here, and true once a command has been passed on, whether
    // or not the clipboard found anything to do.
    bool canvasCommand(WebCanvasView &view, const QString &command) override
    {
        if (view.projectID().isEmpty())
            return false;
        // The key view commands move between project tabs. They return before m_view is set
        // because they do not concern the content of this canvas.
        if (command == QLatin1String("selectNextKeyView") || command == QLatin1String("selectPreviousKeyView")) {
            TabBarModel &tabs = m_window.projectTabs().tabBar();
            command == QLatin1String("selectNextKeyView") ? tabs.selectNextTab() : tabs.selectPrevTab();
            return true;
        }
        // Must come before the calls below: the clipboard reaches the canvas through the host's
        // executeJS, which reads m_view at that moment.
        m_view = &view;
        if (command == QLatin1String("copy"))
            m_clipboard->copy();
        else if (command == QLatin1String("cut"))
            m_clipboard->cut();
        else if (command == QLatin1String("paste"))
            m_clipboard->paste();
        else if (command == QLatin1String("pasteReplaceContents"))
            m_clipboard->pasteReplaceContents();
        else if (command == QLatin1String("copyClasses"))
            m_clipboard->copyClasses();
        else if (command == QLatin1String("pasteClasses"))
            m_clipboard->pasteClasses();
        else
            return false;
        return true;
    }

    // Answers true just for the Copy operation; whatever else the drop rules return refuses the
    // drag. The facts and the host are built anew for the event, since the active project or the
    // view's visibility can differ from the last one.
    bool canvasDragEntered(WebCanvasView &view, const QMimeData *data, bool fromInside) override
    {
        return CanvasDrop::shared().draggingEntered(facts(view, data, fromInside), dropHost(view)) ==
               CanvasDrop::Operation::Copy;
    }
    bool canvasDragUpdated(WebCanvasView &) override { return CanvasDrop::shared().draggingUpdated(); }
    void canvasDragExited(WebCanvasView &view) override { CanvasDrop::shared().draggingExited(dropHost(view)); }
    bool canvasDropped(WebCanvasView &view, const QMimeData *data, bool fromInside) override
    {
        return CanvasDrop::shared().performDragOperation(facts(view, data, fromInside), dropHost(view));
    }
    void canvasDragEnded(WebCanvasView &view, const QMimeData *data) override
    {
        // This callback is not told where the drag began, so the facts are filled in with
        // fromInside as false.
        CanvasDrop::shared().draggingEnded(facts(view, data, false), dropHost(view));
    }

private:
    // Adds to what the mime data tells the things only the window and the view know: whether this
    // canvas is the active one, whose project it shows and whether it is hidden. In Multi View
    // Mode a drop can land on a pane that is not active, which is why the project ID comes from
    // the view and not from the document.
    CanvasDragFacts facts(WebCanvasView &view, const QMimeData *data, bool fromInside)
    {
        CanvasDragFacts f = canvasDragFactsFrom(data, fromInside);
        f.thisCanvasActive = m_window.WKwebCanvas() == &view;
        f.canvasProjectID = view.projectID();
        f.canvasHidden = !view.isVisible();
        return f;
    }

    void runOn(ScriptView *view, const QString &script)
    {
        if (view)
            view->executeJS(script);
    }

    // Builds the callbacks the drop rules use for one canvas. The canvas is held by a QPointer
    // because a callback may run after the event, for instance through later(); a script for a
    // canvas deleted in the meantime is then skipped.
    CanvasDrop::Host dropHost(WebCanvasView &view)
    {
        ZundsDocument *doc = &m_window.document();
        QPointer<WebCanvasView> target(&view);
        CanvasDrop::Host h;
        h.projectID = view.projectID();
        h.executeJS = [target](const QString &script) {
            if (target)
                target->executeJS(script);
        };
        h.selectProject = [doc](const QString &id) { doc->selectProjectWithID(id); };
        h.projectAssetPaths = [] { return assetHooks().projectAssetPaths(); };
        // The project the asset manager's tiles were dragged from, not this canvas's.
        h.assetSourceProjectID = [] { return assetHooks().assetSourceProjectID(); };
        h.setAssetSourceProjectID = [](const QString &id) { assetHooks().setAssetSourceProjectID(id); };
        // The added item has to go to the canvas under the pointer, so m_view is switched before
        // the clipboard processes it. Without that the item would go to the canvas of the last
        // command.
        h.processAddingItem = [this, target](const QString &path) {
            m_view = target;
            return m_clipboard->processAddingItem(path);
        };
        h.canvasAssetPath = [](const QString &path) { return assetHooks().checkIfPathHasATempPath(path); };
        h.externalDrivePaths = [] { return assetHooks().externalDrivePaths(); };
        h.patternAsset = [](const QString &path) { return assetHooks().chosenAssetIsPattern(path); };
        // Without a prompter the alert is dropped and the drop rules carry on.
        h.errorAlert = [doc](const QString &title, const QString &message) {
            if (Prompter *p = doc->prompter())
                p->basicAlert(title, message);
        };
        h.ask = [doc](const QString &message, const QString &title, const QString &yes, const QString &no) {
            return doc->callBackAlert(message, title, yes, no);
        };
        h.largeImageEditInAppPrompt = [](const QString &path) { assetHooks().largeImageEditInAppPrompt(path); };
        h.addPageAttachment = [](const QString &path) { pageHooks().addPageAttachmentViaDrag(path); };
        h.addProjectAttachment = [](const QString &path) { componentHooks().addItemToProjAttchments(path); };
        h.importPalettes = [](const QStringList &paths) { colourHooks().importColourPalettes(paths); };
        h.addInteractionFile = [](const QString &path) { interactionHooks().addInteractionToProjectFromFile(path); };
        h.installTheme = [](const QString &path) { siteSettingsHooks().installZundsTheme(path); };
        // The settings window takes its own attachment drops.
        h.projectSettingsOpen = [doc] { return doc->projSettingsOpen; };
        // Runs the work 100 ms later with this object as the timer's context, so it is cancelled
        // if the wiring is destroyed first.
        h.later = [this](std::function<void()> run) { QTimer::singleShot(100, this, std::move(run)); };
        h.resourceImageFolder = QDir(resourceRootPath()).filePath(QStringLiteral("editor/img/"));
        return h;
    }

    // Builds the clipboard's host once, for the life of the wiring. Most callbacks look up the
    // active project when they are called and so follow tab changes; plain values such as
    // magicLinkPrefix are read here and stay as they are.
    CanvasClipboard::Host clipboardHost()
    {
        ZundsDocument *doc = &m_window.document();
        ProjectTabs *tabs = &m_window.projectTabs();
        CanvasClipboard::Host h;
        h.refreshDownloadMenu = [] { inspectorHooks().populateAssetDropdownMenus(); };
        // Scripts go to the canvas of the current command. Before the first command, or once that
        // canvas has been deleted and the QPointer is null, the document picks the canvas instead.
        h.executeJS = [this, doc](const QString &script) {
            if (m_view)
                m_view->executeJS(script);
            else
                doc->executeJS(script);
        };
        h.activeProjectID = [doc] { return doc->activeOpenProjectID(); };
        // Shared with the pages clipboard
        h.copySource = [w = &m_window] { return activeClipboardSource(*w); };
        h.merge = objectPasteMergeHost(m_window);
        h.pastePages = [w = &m_window] { pastePagesIntoActiveProject(*w); };
        h.pasteInteraction = [] { interactionHooks().pasteInteractions(); };
        h.projectAssetPaths = [] { return assetHooks().projectAssetPaths(); };
        h.embedsAssets = [] { return assetHooks().embedsAssetsByDefault(); };
        h.canvasAssetPath = [](const QString &path) { return assetHooks().checkIfPathHasATempPath(path); };
        h.playSound = [doc](const QString &name) { doc->playSound(name); };
        // Gives an empty string when the active project has no state.
        h.activeAssetGroup = [doc, tabs] {
            ProjectState *state = tabs->projectState(doc->activeOpenProjectID());
            return state ? state->activeAssetGroup : QString();
        };
        // The asset is added before the group is reloaded, so that the reload can already find it.
        h.addHostedAsset = [](const QString &path, const QString &groups) {
            assetHooks().addItemToProjAsset(path, groups, false);
            assetHooks().markProjectUnsaved();
            assetHooks().reloadAssetGroup();
        };
        h.addLocalAsset = [](const QString &path) { assetHooks().processAddingNewAsset(path, true); };
        h.markUnsaved = [doc] { doc->setProjectStateUnsaved(); };
        // The selection keeps its classes as one string separated by spaces. Skipping empty parts
        // makes \"btn  wide\", with two spaces, give btn and wide without an empty name between
        // them. No selection gives an empty list.
        h.selectedClasses = [doc] {
            const QVariantMap *selection = doc->selection(doc->activeOpenProjectID());
            return selection ? selection->value(QStringLiteral("classes")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)
                             : QStringList{};
        };
        h.addInteractionFile = [](const QString &path) { interactionHooks().addInteractionToProjectFromFile(path); };
        h.installTheme = [](const QString &path) { siteSettingsHooks().installZundsTheme(path); };
        h.ask = [doc](const QString &message, const QString &title, const QString &yes, const QString &no) {
            return doc->callBackAlert(message, title, yes, no);
        };
        h.handleActionURL = [doc](const QUrl &url) {
            doc->dispatcher().call(QStringLiteral("handleZundsActionURL"), url, doc->activeCanvasTarget());
        };
        h.magicLinkPrefix = doc->dispatcher().magicLinkPrefix();
        // An empty path tells the clipboard that the temporary folder could not be created.
        h.pasteFolder = [this] { return m_pasteFolder.isValid() ? m_pasteFolder.path() : QString(); };
        h.pasteboard = &DataPasteboard::instance();
        return h;
    }

    // Registers the messages a canvas can send and the context menu's clipboard items. The
    // handlers capture this object and use the window's document when they run.
    void registerOperations()
    {
        ZundsDocument &doc = m_window.document();
        ScriptMessageDispatcher &d = doc.dispatcher();
        d.setOperation(QStringLiteral("copyZundsObjectToPasteboard"), [this](const QVariant &copy, const MessageTarget &target) {
            // The objects belong to the project whose canvas copied them; in
            // Multi View Mode (an element dragged out of another pane) that
            // need not be the active one, and the dictionary must name it.
            ZundsDocument &document = m_window.document();
            // The third condition makes sure the target is a project the document knows; for an
            // unknown ID the active project stays selected.
            if (!target.projectID.isEmpty() && target.projectID != document.activeOpenProjectID() &&
                document.project(target.projectID))
                document.selectProjectWithID(target.projectID);
            // A message without an \"objects\" map passes on an empty map.
            m_clipboard->copyZundsObjectToPasteboard(copy.toMap().value(QStringLiteral("objects")).toMap());
        });
        d.setOperation(QStringLiteral("pasteDraggedWebElementIntoProjectWithID"),
                       [this](const QVariant &projectID, const MessageTarget &) {
                           ZundsDocument &document = m_window.document();
                           // Selected first because the clipboard's host answers activeProjectID
                           // and the merge questions from the active project. Pasting before the
                           // switch would merge into the project the drag came from.
                           document.selectProjectWithID(projectID.toString());
                           // A project that is not open, or whose canvas is not a WebCanvasView,
                           // gets no paste, but the pasteboard is cleared all the same.
                           if (const ZundsDocument::OpenProject *p = document.project(projectID.toString()))
                               if (auto *view = dynamic_cast<WebCanvasView *>(p->canvas)) {
                                   m_view = view;
                                   m_clipboard->paste();
                               }
                           // The dragged objects are not left behind on the clipboard.
                           DataPasteboard::instance().clear();
                       });
        d.setOperation(QStringLiteral("beginWebElementDrag"), [this](const QVariant &, const MessageTarget &target) {
            // The message can arrive after the button has been released. Starting a drag then
            // would leave it running with no button held.
            if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
                return;
            // The drag starts from the canvas the pointer left (in Multi View
            // Mode any pane, not only the active project's).
            ZundsDocument &document = m_window.document();
            QString projectID = target.projectID;
            QPointer<WebCanvasView> source;
            if (const ZundsDocument::OpenProject *p = document.project(projectID))
                source = dynamic_cast<WebCanvasView *>(p->canvas);
            // Falls back to the active canvas when the message names no open project or its canvas
            // is of another kind. The ID and the canvas are replaced together so that they keep
            // describing the same project.
            if (!source) {
                projectID = document.activeOpenProjectID();
                source = m_window.WKwebCanvas();
            }
            // The drag runs its own loop: started after the message's callback.
            QTimer::singleShot(0, this, [source, projectID] {
                // The canvas may be deleted between the message and this turn of the event loop.
                if (source)
                    beginWebElementDrag(source, projectID);
            });
        });

        ContextMenuActions &a = *canvasActions(doc).menuActions;
        using Item = const ContextMenuItem &;
        auto has = [this] { return hasProject(); };
        // The command name serves twice: run() takes it as it is, while validation takes the title
        // from menuTitle(). The name is captured by value because the handlers outlive the loop.
        for (const char *command : {"copy", "cut", "paste", "copyClasses", "pasteClasses"}) {
            const QString name = QString::fromLatin1(command);
            a.set(name, [this, name](Item) { run(name); },
                  [this, name, has] { return has() && m_clipboard->validateMenuItem(menuTitle(name)); });
        }
    }

    // Translates a command to the name validateMenuItem is asked with. The two class commands go
    // by their menu titles, so \"copyClasses\" becomes \"Copy Classes\", while \"copy\", \"cut\"
    // and \"paste\" pass unchanged.
    static QString menuTitle(const QString &command)
    {
        if (command == QLatin1String("copyClasses"))
            return QStringLiteral("Copy Classes");
        if (command == QLatin1String("pasteClasses"))
            return QStringLiteral("Paste Classes");
        return command;
    }

    mainAppWindow &m_window;
    std::unique_ptr<CanvasClipboard> m_clipboard;
    // The canvas the current command works on. It is not owned, and turns null when the canvas is
    // deleted.
    QPointer<WebCanvasView> m_view;
    // The six X are replaced by random characters, giving each wiring its own folder.
    // QTemporaryDir deletes the folder with its content when the wiring goes, so files pasted from
    // it must have been taken over by then.
    QTemporaryDir m_pasteFolder{QDir::temp().filePath(QStringLiteral("zunds-paste-XXXXXX"))};
};

} // namespace

// The copy source and merge host, shared with the pages clipboard
std::optional<ObjectClipboardSource> activeClipboardSource(mainAppWindow &window)
{
    ZundsDocument *doc = &window.document();
    ProjectTabs *tabs = &window.projectTabs();
    const QString id = doc->activeOpenProjectID();
    ProjectState *state = id.isEmpty() ? nullptr : tabs->projectState(id);
    // No active project, or one without state, has nothing to copy from; nullopt keeps that apart
    // from a project whose lists are merely empty.
    if (!state)
        return std::nullopt;
    ObjectClipboardSource s;
    s.projectID = id;
    s.classRecords = classSystemHooks().classCoreDataArray();
    // Swatches are stored as dictionaries rather than shared objects, so later edits in the
    // project do not reach the copy. Null entries are skipped.
    for (const swatchObjectPtr &swatch : state->swatchThumb)
        if (swatch)
            s.swatches << swatch->dictionaryRepresentation();
    s.embedAssets = state->embedAssetsByDefault;
    s.embeddedAssets = wireClipList(state->projectEmbeddedAssetArray);
    s.assetRecords = wireClipList(state->projectAssetArray);
    s.tempAssetOriginalPath = [](const QString &path) { return assetHooks().getTempAssetOriginalPath(path); };
    s.interactions = wireClipList(state->customInteractionArray);
    s.widgets = wireClipList(state->codeSnippetData);
    return s;
}

// Collects the calls that bring pasted colours, assets, classes, interactions and widgets into the
// project. The host holds no project of its own, so one instance can serve pastes into different
// projects.
ObjectPasteMergeHost objectPasteMergeHost(mainAppWindow &window)
{
    ProjectTabs *tabs = &window.projectTabs();
    ObjectPasteMergeHost m;
    m.insertPastedGlobalColours = [](const QVariantList &swatches) {
        return colourHooks().insertPastedGlobalColours(swatches);
    };
    m.insertPastedAssets = [](const QVariantList &assets, const QVariantList &temps, const QString &id) {
        return assetHooks().insertPastedAssets(assets, temps, id);
    };
    m.insertPastedClasses = [](const QVariantList &classes) { return classSystemHooks().insertPastedClasses(classes); };
    m.insertPastedCustomInteractions = [](const QVariantList &records) {
        interactionHooks().insertPastedCustomInteractions(records);
    };
    m.insertPastedCodeWidget = [](const QVariantList &records) { codePageHooks().insertPastedCodeWidget(records); };
    m.openProjectAssetPaths = [tabs](const QString &id) -> std::optional<QStringList> {
        ProjectState *state = tabs->projectState(id);
        // nullopt means that the project has no state here, which differs from an open project
        // without assets: that one returns an empty list.
        if (!state)
            return std::nullopt;
        // Linked and embedded assets are kept in two arrays; the answer joins both.
        return assetPaths(state->projectAssetArray) + assetPaths(state->projectEmbeddedAssetArray);
    };
    return m;
}

// Fetching the wiring is enough, as its constructor does the registering.
void wireCanvasClipboard(mainAppWindow &window)
{
    CanvasClipboardWiring::of(window);
}

// Makes the wiring if it does not exist yet, then gives the menu handlers a plain pointer to it.
void addCanvasClipboardMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers)
{
    CanvasClipboardWiring *wiring = CanvasClipboardWiring::of(window);
    auto has = [wiring] { return wiring->hasProject(); };
    // Enabled whenever a project is active, without asking the clipboard; the two class commands
    // below also need its consent.
    handlers.set(mc::pasteAndReplaceContent, [wiring] { wiring->run(QStringLiteral("pasteReplaceContents")); }, has);
    handlers.set(mc::copyClasses, [wiring] { wiring->run(QStringLiteral("copyClasses")); },
                 [wiring, has] { return has() && wiring->clipboard().validateMenuItem(QStringLiteral("Copy Classes")); });
    handlers.set(mc::pasteClasses, [wiring] { wiring->run(QStringLiteral("pasteClasses")); },
                 [wiring, has] { return has() && wiring->clipboard().validateMenuItem(QStringLiteral("Paste Classes")); });
}

} // namespace zunds
