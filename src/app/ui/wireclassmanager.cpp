/*
 * Runs the class manager and class library windows of a document window, and holds the two writers
 * that copy a class link and add a class to the library. A holder owned by the window builds the
 * manager from a set of callbacks into the document and tabs, and connects it to the store's
 * signals. The windows themselves are made when first opened and then kept. Openers registered by
 * ID reach them from elsewhere, and two lookups return their contents, null until the first
 * opening. The class store must exist before the set-up, which otherwise does nothing.
 */
#include "app/ui/wireclassmanager.h"
#include "app/ui/wiretoolbarbuttons.h"

// Assets of copied classes.
#include "app/tabs/projecttabs.h"
#include "assets/assethooks.h"
#include "assets/assetrecords.h"
#include "model/project/projectstate.h"

#include "app/document/canvasviews.h"
#include "app/document/wirepages.h"
#include "app/document/zundsdocument.h"
#include "canvas/bridge/canvasmessagehandlers.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptview.h"
#include "classes/classmanager.h"
#include "classes/classstore.h"
#include "classes/classsystemhooks.h"
#include "classes/classlibrary.h"
#include "classes/ui/classlibrarywindow.h"
#include "classes/ui/classmanagerwindow.h"
#include "app/delegate/appdelegate.h"
#include "model/jsonlinks.h"
#include "pages/pageoperations.h"
#include "platform/prompter.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QPointer>

namespace zunds {

namespace {

// Shared by the constructor and the two lookups at the end, which cast whatever carries this name
// to the holder. No other direct child of the window may use it.
const char kHolderName[] = "classManagerHolder";

// Owns the manager and its window for the document window's life.
class ClassManagerHolder : public QObject
{
public:
    // Fills in all the services first, then makes the manager with them, then connects it. The
    // panels are not made here, so the manager works, and hears the store, before its window has
    // ever been opened.
    ClassManagerHolder(mainAppWindow &window, ClassStore &store) : QObject(&window), m_window(window)
    {
        setObjectName(QLatin1String(kHolderName));
        ZundsDocument &document = window.document();
        ClassManager::Services services;
        services.errorAlert = [&document](const QString &message) { document.errorAlert(message); };
        services.notice = [&document](const QString &message, const QString &title, const QString &button) {
            if (Prompter *prompter = document.prompter())
                prompter->choose(message, title, {button});
        };
        services.playSound = [&document](const QString &name) { document.playSound(name); };
        // With no canvas the answer callback is never called; the manager cannot count on a reply.
        services.evaluate = [&document](const QString &script, std::function<void(const QVariant &)> answer) {
            if (ScriptView *canvas = document.WKwebCanvas())
                canvas->evaluate(script, std::move(answer));
        };
        services.openEditor = [](const QString &name) { classSystemHooks().openClassEditor(name); };
        // The panel is null until open() has run, which counts as not visible.
        services.visible = [this] { return panel && panel->isVisible(); };
        // Copied classes take their background images along.
        services.clipboardSource = [&window, &document]() -> std::optional<ObjectClipboardSource> {
            // Gives no source when no project is open or the open one has no state.
            const QString id = document.activeOpenProjectID();
            ProjectState *state = id.isEmpty() ? nullptr : window.projectTabs().projectState(id);
            if (!state)
                return std::nullopt;
            // A stored value that is not an array, such as one never set, becomes an empty list
            // instead of failing.
            auto list = [](const archive::Value &value) {
                return value.isArray() ? value.toVariant().toList() : QVariantList{};
            };
            ObjectClipboardSource source;
            source.projectID = id;
            source.embedAssets = state->embedAssetsByDefault;
            source.embeddedAssets = list(state->projectEmbeddedAssetArray);
            source.assetRecords = list(state->projectAssetArray);
            source.tempAssetOriginalPath = [](const QString &path) { return assetHooks().getTempAssetOriginalPath(path); };
            return source;
        };
        // Answers for the project with the given ID, not just the active one. No value means that
        // the project has no state here, which differs from an empty list, a project without
        // assets.
        services.openProjectAssetPaths = [&window](const QString &id) -> std::optional<QStringList> {
            ProjectState *state = window.projectTabs().projectState(id);
            if (!state)
                return std::nullopt;
            return assetPaths(state->projectAssetArray) + assetPaths(state->projectEmbeddedAssetArray);
        };
        // The holder is the parent, so the manager goes with it. As it is also the receiver of the
        // connections below, these end when it is deleted.
        manager = new ClassManager(store, services, this);

        connect(&store, &ClassStore::classNamesChanged, manager, &ClassManager::syncRows);
        connect(&store, &ClassStore::lockChanged, manager, &ClassManager::lockToggled);
        connect(&store, &ClassStore::usageRecountRequested, manager, &ClassManager::calculateAllClassUsage);
        connect(&store, &ClassStore::classManagerRefreshRequested, manager, &ClassManager::refreshTable);
        connect(&document, &ZundsDocument::activeProjectChanged, manager, &ClassManager::refreshTable);
        // The counts and the mark are those of the page shown.
        connect(&documentPageOperations(document), &PageOperations::activePageChanged, manager,
                &ClassManager::activePageChanged);
        // A class named elsewhere (the add sheet of another view) joins through the manager's checks.
        NotificationBus::instance().addObserver(QStringLiteral("addNewClassName"), manager,
                                                [this](const QVariant &v) { manager->addCustomClass(v.toString()); });
        connect(&document, &ZundsDocument::projectContentShown, manager, &ClassManager::refreshTable);
    }

    // Does nothing without an open project. Otherwise it builds the panel if there is none, brings
    // it to the front and refreshes the table.
    void open()
    {
        if (m_window.document().activeOpenProjectID().isEmpty())
            return;
        // A closed panel that still exists is reused with its content; only a first opening, or
        // one after the panel was deleted, builds it.
        if (!panel) {
            panel = new appPanelWindow(&m_window, ToolWindowKind::Panel);
            panel->setObjectName(QStringLiteral("classManagerPanel"));
            panel->setWindowTitle(QObject::tr("Class Manager"));
            panel->setFrameAutosaveName(QStringLiteral("classManager"));
            panel->setLaunchBtn(toolWindowLaunchButton(m_window, toolwindow::classManager));
            content = new ClassManagerWindow(*manager);
            ClassManagerWindow::SheetServices sheet;
            // Reads the live state when the sheet asks, so the framework is that of the project
            // open at that time, not the one open when the panel was built.
            sheet.framework = [this] { return m_window.projectTabs().live().state.frameworkVersion; };
            sheet.library = [] { return ClassLibrary::instance().records(); };
            sheet.insertLibraryClass = [](const QVariantMap &record) {
                classSystemHooks().addNewLibraryClassToDocument(record, QString(), false, QString());
            };
            sheet.openHelpPath = [this](const QString &path) {
                canvasViews(m_window.document()).handlers->openHelpPath(path);
            };
            content->setSheetServices(sheet);
            content->setOpenLibraryManager([this] { openLibrary(); });
            content->setRowAction(QStringLiteral("addToLibrary"), [this](const QString &name) { addToLibrary(name); });
            content->setRowAction(QStringLiteral("copyLink"), [this](const QString &name) { copyMagicLink(name); });
            content->setUnusedClassesHandler([this] { manager->store().getUnusedClasses(); });
            panel->setContentWidget(content);
            // The starting size comes first and the restored frame after it, so that a saved frame
            // wins.
            panel->resize(360, 560);
            panel->restoreWindowFrame();
        }
        // A minimised panel is brought back to its normal size before it is moved to the front.
        if (panel->isMinimized())
            panel->showNormal();
        panel->makeKeyAndOrderFront();
        // Comes after the panel is shown, so that the visible service already answers yes while
        // the table is refreshed.
        manager->refreshTable();
    }

    // Unlike open(), this needs no open project, as the library is one shared instance and not
    // part of a project. The table is refreshed at every opening, which picks up classes added
    // while the window was hidden.
    void openLibrary()
    {
        if (!libraryPanel) {
            libraryPanel = new appPanelWindow(&m_window, ToolWindowKind::Panel);
            libraryPanel->setObjectName(QStringLiteral("classLibraryPanel"));
            libraryPanel->setWindowTitle(QObject::tr("Class Library Manager"));
            libraryPanel->setFrameAutosaveName(QStringLiteral("classLibraryManager"));
            ZundsDocument *document = &m_window.document();
            // The alert callback returns the user's answer, so the library window can wait for a
            // choice between the two buttons.
            libraryContent = new ClassLibraryWindow(
                ClassLibrary::instance(), [document](const QString &message, const QString &title,
                                                     const QString &first, const QString &second) {
                    return document->callBackAlert(message, title, first, second);
                });
            libraryPanel->setContentWidget(libraryContent);
            libraryPanel->resize(340, 480);
            libraryPanel->restoreWindowFrame();
        }
        libraryContent->refreshTable();
        libraryPanel->makeKeyAndOrderFront();
    }

    void addToLibrary(const QString &name) { addClassToLibrary(m_window, name); }

    void copyMagicLink(const QString &name) { copyMagicClassLink(m_window, name); }

    ClassManager *manager = nullptr;
    // Guarded pointers: the panels belong to the document window, not to this holder, and turn
    // null here when they are deleted.
    QPointer<appPanelWindow> panel;
    QPointer<appPanelWindow> libraryPanel;
    QPointer<ClassLibraryWindow> libraryContent;
    QPointer<ClassManagerWindow> content;

private:
    mainAppWindow &m_window;
};

} // namespace

// The magic link writer, shared by the manager's rows and the class field.
void copyMagicClassLink(mainAppWindow &window, const QString &name)
{
    // Looked up at each call, so callers need only the window and the name. Without a store, or
    // with an empty name, nothing is copied.
    auto *store = window.document().findChild<ClassStore *>(QStringLiteral("classStore"));
    if (!store || name.isEmpty())
        return;
    // There are three ways on: no record ends silently, a class too large for a link gets an
    // alert, and in both cases the clipboard keeps what it had. Only the remaining outcome writes
    // to it.
    const MagicClassLink made = createMagicClassLink(*store, name);
    if (made.outcome == MagicClassLink::Outcome::NoRecord)
        return;
    if (made.outcome == MagicClassLink::Outcome::TooLarge) {
        if (Prompter *prompter = window.document().prompter())
            prompter->basicAlert(QObject::tr("Magic Link Can’t Be Created"),
                                 QObject::tr("This class is too large to share using a Magic Link."));
        return;
    }
    QGuiApplication::clipboard()->setText(made.link);
    // The link is already on the clipboard here; without a delegate only the notification is left
    // out.
    if (AppDelegate *delegate = AppDelegate::instance())
        delegate->requestSystemNotification(QObject::tr("Magic Class Link Copied to Pasteboard"));
}

// The library writer, shared by the manager's rows and the class editor.
void addClassToLibrary(mainAppWindow &window, const QString &name)
{
    auto *store = window.document().findChild<ClassStore *>(QStringLiteral("classStore"));
    if (!store || name.isEmpty())
        return;
    // The message appears only if the library reports that it took the record; otherwise the call
    // ends silently. Despite its name, errorAlert() carries good news here.
    if (ClassLibrary::instance().add(classLibraryRecord(*store, name, true)))
        window.document().errorAlert(
            QObject::tr("The (%1) custom class has been added to your local class library.").arg(name));
}

// Call it once per window, after the class store is made: each call makes another holder, and
// without a store no opener is registered.
void wireClassManager(mainAppWindow &window)
{
    auto *store = window.document().findChild<ClassStore *>(QStringLiteral("classStore"));
    if (!store)
        return;
    auto *holder = new ClassManagerHolder(window, *store);
    // The openers are a shared instance that can outlive this window. The hooks therefore hold a
    // guarded pointer and do nothing, or answer not visible, once the holder is gone.
    QPointer<ClassManagerHolder> keep(holder);
    ToolWindowOpeners::instance().registerOpener(toolwindow::classManager, ToolWindowOpeners::heldPanelHooks(keep));
    ToolWindowOpeners::Hooks library;
    library.open = [keep] {
        if (keep)
            keep->openLibrary();
    };
    // Closing only hides the panel, so the next opening finds the same window and content.
    library.close = [keep] {
        if (keep && keep->libraryPanel)
            keep->libraryPanel->hide();
    };
    library.isVisible = [keep] { return keep && keep->libraryPanel && keep->libraryPanel->isVisible(); };
    ToolWindowOpeners::instance().registerOpener(QStringLiteral("classLibraryManager"), library);
}

ClassLibraryWindow *classLibraryWindow(mainAppWindow &window)
{
    // The holder does not declare Q_OBJECT, so it can't be searched for by its own type. It is
    // found as a plain QObject by name and then cast, which relies on the name being unique.
    auto *found = window.findChild<QObject *>(QLatin1String(kHolderName), Qt::FindDirectChildrenOnly);
    return found ? static_cast<ClassManagerHolder *>(found)->libraryContent.data() : nullptr;
}

ClassManagerWindow *classManagerWindow(mainAppWindow &window)
{
    auto *found = window.findChild<QObject *>(QLatin1String(kHolderName), Qt::FindDirectChildrenOnly);
    // Null both without a holder and before the manager's first opening; callers have to test the
    // result.
    return found ? static_cast<ClassManagerHolder *>(found)->content.data() : nullptr;
}

} // namespace zunds
