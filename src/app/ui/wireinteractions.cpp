// The document window's interactions: the Interaction Manager as a tool
// window (Window ▸ Interaction Manager), the interaction hooks the other
// subsystems call, the inspector panels' services, exchange files opened
// with the program, and the desktop's reduced-motion setting.
#include "app/ui/wireinteractions.h"

#include "app/delegate/appdelegate.h"
#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "assets/assethooks.h"
#include "canvas/actions/focusedcommandtargets.h"
#include "canvas/notificationbus.h"
#include "code/codepagehooks.h"
#include "interactions/builder/ui/interactionbuilderwindow.h"
#include "interactions/interactiondocument.h"
#include "interactions/interactionexchange.h"
#include "interactions/panels/interactionpanels.h"
#include "model/project/projectstate.h"
#include "pages/pagefilename.h"
#include "platform/workspace.h"
#include "site/sitesettingshooks.h"

#include <QApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

namespace zunds {

// The generated script is logged under this category, so Qt's logging rules can switch it on or
// off by name.
Q_LOGGING_CATEGORY(lcInteractionWiring, "zunds.interactions")

namespace {

// Owns the interaction document, the builder's model and its window for the
// document window's life.
class InteractionWindows : public QObject
{
public:
    // Makes the document first and the builder's model second, because the model's host functions
    // and the connections below use the document. The panel is not made here but in open(). Both
    // objects are children of this one, and this one is a child of the window, so they share its
    // lifetime.
    explicit InteractionWindows(mainAppWindow &window) : QObject(&window), m_window(window)
    {
        // The lookup functions at the end of the file find this object by the same name among the
        // window's direct children; change the name in all places together.
        setObjectName(QStringLiteral("interactionWindows"));
        ZundsDocument &document = window.document();
        InteractionDocument::Host host;
        host.activeProjectID = [&document] { return document.activeOpenProjectID(); };
        host.projectState = [&window](const QString &id) { return window.projectTabs().projectState(id); };
        host.setProjectStateUnsaved = [&document] { document.setProjectStateUnsaved(document.activeOpenProjectID()); };
        host.errorAlert = [&document](const QString &message) { document.errorAlert(message); };
        // A builder that is already visible is left alone, so it isn't raised over the window in
        // use; a hidden or unmade one is opened.
        host.showBuilder = [this] {
            if (!panel || !panel->isVisible())
                open();
        };
        interactions = new InteractionDocument(std::move(host), this);

        InteractionBuilderModel::Host builderHost;
        // The model reads and writes the list through the interaction document, so imports, hooks
        // and the builder work on one list instead of separate copies.
        builderHost.interactions = [this] { return interactions->interactions(); };
        builderHost.setInteractions = [this](const archive::Value &list) { interactions->setInteractions(list); };
        builderHost.projectID = [&document] { return document.activeOpenProjectID(); };
        builderHost.interactionsChanged = [this] { interactions->customInteractionsChanged(); };
        builderHost.playSound = [&document](const QString &name) { document.playSound(name); };
        builderHost.errorAlert = [&document](const QString &message) { document.errorAlert(message); };
        builderHost.editorClosed = [this] { logScript(); };
        model = new InteractionBuilderModel(std::move(builderHost), this);
        // Interactions can also be inserted from outside the builder, for example by an opened
        // file, so the list has to be filled again then.
        connect(interactions, &InteractionDocument::interactionsInserted, model, &InteractionBuilderModel::populateData);
        // Another project, or a project loaded: the list shows it.
        connect(&document, &ZundsDocument::activeProjectChanged, model, &InteractionBuilderModel::populateData);
        connect(&document, &ZundsDocument::projectContentShown, model, &InteractionBuilderModel::populateData);
    }

    // Null when no project is open. Look it up anew for each use instead of keeping the pointer,
    // since another project may be active by the next call.
    ProjectState *activeState() const
    {
        const QString id = m_window.document().activeOpenProjectID();
        return id.isEmpty() ? nullptr : m_window.projectTabs().projectState(id);
    }

    // Collects what the rule menus offer: pages, asset paths and interaction names. Without an
    // open project the source comes back empty, with no realPath function set.
    RuleMenuSource menuSource() const
    {
        RuleMenuSource source;
        const ProjectState *state = activeState();
        if (!state)
            return source;
        for (const pageObjPtr &page : state->pageData)
            if (page)
                source.pages << QVariantMap{{QStringLiteral("name"), page->name()}, {QStringLiteral("pageId"), page->pageId()}};
        // deref() is applied to the array, each asset and its path, so a value held as a reference
        // reads the same as one held directly.
        for (const archive::Value &asset : state->projectAssetArray.deref().items())
            source.assetPaths << asset.deref().value(QStringLiteral("path")).deref().toString();
        source.interactions = interactionNames(state->customInteractionArray);
        source.realPath = [](const QString &path) { return assetHooks().getTempAssetOriginalPath(path); };
        return source;
    }

    // The builder makes the script when its editor closes, for the log.
    void logScript() const
    {
        const ProjectState *state = activeState();
        if (!state)
            return;
        InteractionScriptRun run;
        run.interactions = state->customInteractionArray.toVariant().toList();
        // File names depend on the full page list and on which page is home, so they are worked
        // out once here, and pagePath captures copies.
        const PageFileNames names = PageFileNames::build(state->pageData, state->homePageID);
        const QString home = state->homePageID;
        // Turns a page ID into the path used in the script. The home page becomes "index." plus
        // its suffix, such as "index.html"; another page's relative path is lowercased, so
        // "About/Team.html" becomes "about/team.html". An ID without a file name, such as that of
        // a deleted page, gives no value.
        run.pagePath = [names, home](const QString &id) -> std::optional<QString> {
            if (names.fileName(id).isEmpty())
                return std::nullopt;
            return id == home ? QStringLiteral("index.") + names.suffix(id)
                              : names.relativePath(id).toLower();
        };
        run.frameworkVersion = state->frameworkVersion;
        run.siteWebAddress = state->siteWebAddress;
        // Without noquote() the script would be printed in quotes, with its line breaks and
        // quotation marks escaped.
        qCInfo(lcInteractionWiring).noquote() << "customJS" << generateCustomInteractions(run).script;
    }

    // The first call builds the panel, its services and the keyboard target; later calls only
    // bring the panel forward. With no open project it returns before building anything, so
    // callers can't assume that a panel exists afterwards.
    void open()
    {
        if (m_window.document().activeOpenProjectID().isEmpty())
            return;
        if (!panel) {
            panel = new appPanelWindow(&m_window, ToolWindowKind::Panel);
            panel->setObjectName(QStringLiteral("interactionBuilderPanel"));
            panel->setWindowTitle(QObject::tr("Interaction Manager"));
            panel->setFrameAutosaveName(QStringLiteral("interactionBuilder"));
            panel->supportsExternalDrop = true;
            interactionBuilder::Services services;
            // Handed over as a function, so the menus can be filled from the project that is
            // active when they are needed.
            services.menuSource = [this] { return menuSource(); };
            services.importFile = [this](const QString &path) { interactions->addInteractionToProjectFromFile(path); };
            // Proposes the interaction's name plus the exchange suffix. The result is empty when
            // no file panels are installed, which the builder receives in place of a path.
            services.exportPath = [](const QString &name) {
                FilePanels *panels = FilePanels::instance();
                if (!panels)
                    return QString();
                FilePanelRequest request;
                request.title = QObject::tr("Export Interaction");
                request.message = QObject::tr("Export As:");
                request.fileTypes = {QString::fromLatin1(kInteractionFileSuffix)};
                request.proposedName = name + QLatin1Char('.') + QString::fromLatin1(kInteractionFileSuffix);
                return panels->chooseSaveLocation(request);
            };
            services.importPaths = [] {
                FilePanels *panels = FilePanels::instance();
                if (!panels)
                    return QStringList();
                FilePanelRequest request;
                request.title = QObject::tr("Import Interactions");
                request.message = QObject::tr("Choose one or more Zunds Custom Interactions to import.");
                request.fileTypes = {QString::fromLatin1(kInteractionFileSuffix)};
                request.multiple = true;
                return panels->choose(request);
            };
            ZundsDocument *document = &m_window.document();
            services.hapticFeedback = [document] { document->triggerHapticFeedback(); };
            services.playSound = [document](const QString &name) { document->playSound(name); };
            services.errorAlert = [document](const QString &message) { document->errorAlert(message); };
            // The services and the command target below are held by other objects, so they keep
            // guarded pointers to the panel and builder rather than relying on them to exist.
            QPointer<appPanelWindow> weak = panel;
            services.preventDimming = [weak](bool on) {
                if (weak)
                    weak->preventDimming = on;
            };
            // Hiding keeps the panel and its content, so the next open() shows the same builder
            // instead of making another.
            services.closeWindow = [weak] {
                if (weak)
                    weak->hide();
            };
            content = new interactionBuilder(*model, std::move(services));
            panel->setContentWidget(content);
            panel->resize(420, 620);
            // Comes after resize(), so a stored frame takes precedence and 420 × 620 serves as the
            // starting size when there is none.
            panel->restoreWindowFrame();
            // Lets the shared delete and duplicate commands act on the builder. hasFocus limits
            // that to the time its panel is the active window, so the same keys still serve the
            // canvas otherwise.
            FocusedCommandTargets::Target target;
            QPointer<interactionBuilder> builder = content;
            target.hasFocus = [weak] { return weak && weak->isActiveWindow(); };
            target.deleteAction = [builder] {
                if (builder)
                    builder->deleteKeyboardAction();
            };
            target.duplicateAction = [builder] {
                if (builder)
                    builder->duplicateKeyboardAction();
            };
            // The cleanup in wireInteractions() passes this same address to removeTarget(), so the
            // registration must be made under this object.
            target.registrant = this;
            FocusedCommandTargets::instance().setTarget(FocusedCommandTargets::Owner::InteractionBuilder, target);
        }
        // Ordering a minimized window to the front is not the same as restoring it, so it is
        // brought back to normal size first.
        if (panel->isMinimized())
            panel->showNormal();
        panel->makeKeyAndOrderFront();
    }

    // An exchange file opened with the program, dropped or pasted.
    bool openFile(const QString &path)
    {
        // The return value means "this file is mine", not "the import worked". False lets the
        // opener that was installed before try the file. The dot is part of the test, so a name
        // that merely ends in the same letters does not match.
        if (!path.endsWith(QLatin1Char('.') + QLatin1String(kInteractionFileSuffix)))
            return false;
        if (m_window.document().activeOpenProjectID().isEmpty()) {
            m_window.document().errorAlert(QObject::tr("Open a project to import the custom interaction into."));
            // Still counts as handled: the user has been told, and passing the file on could bring
            // a second message.
            return true;
        }
        interactions->addInteractionToProjectFromFile(path);
        return true;
    }

    // Plain pointers, set in the constructor and owned as children, so they are valid for as long
    // as this object is.
    InteractionDocument *interactions = nullptr;
    InteractionBuilderModel *model = nullptr;
    // Both are null until open() has built them, and become null again if the panel is destroyed;
    // open() then builds a new one.
    QPointer<appPanelWindow> panel;
    QPointer<interactionBuilder> content;

private:
    mainAppWindow &m_window;
};

} // namespace

// Connects one window's interactions to the program. The hooks are filled in completely before
// they are installed, and the functions that may run after the window has gone go through the
// guarded pointer.
void wireInteractions(mainAppWindow &window)
{
    auto *windows = new InteractionWindows(window);
    auto hooks = std::make_shared<InteractionHooksImpl>(windows->interactions);
    QPointer<InteractionWindows> keep(windows);
    // Before the builder is first opened there is no menu to refresh, so the call is dropped; the
    // menus get their pages from menuSource() anyway.
    hooks->pagesChanged = [keep] {
        if (keep && keep->content)
            keep->content->populateMasterPageMenu();
    };
    hooks->mediaChanged = [keep](bool reload) {
        if (keep && keep->content)
            keep->content->populateMasterDownloadMenu(reload);
    };
    hooks->pasteCopied = [keep] {
        if (!keep)
            return;
        // Pasting needs the builder, so it is opened first. open() does nothing without a project,
        // which is why the content is tested again before the paste.
        if (!keep->panel || !keep->panel->isVisible())
            keep->open();
        if (keep->content)
            keep->content->paste();
    };
    NeighbourHook<InteractionHooks>::install(hooks);
    // Another window's later registration stays when this one goes.
    const void *registrant = windows;
    // The hooks were built on this window's interaction document, so they must not stay installed
    // after it. They are removed only if they are still the current ones. Both captured addresses
    // serve for comparison here, not for access.
    QObject::connect(&window, &QObject::destroyed, [raw = hooks.get(), registrant] {
        if (&NeighbourHook<InteractionHooks>::get() == raw)
            NeighbourHook<InteractionHooks>::install(nullptr);
        FocusedCommandTargets::instance().removeTarget(FocusedCommandTargets::Owner::InteractionBuilder, registrant);
    });

    ToolWindowOpeners::instance().registerOpener(toolwindow::interactionBuilder, ToolWindowOpeners::heldPanelHooks(keep));

    ProjectFiles &files = ProjectFiles::of(window.document());
    // Openers form a chain. The previous one is read while the argument is built, before the new
    // one replaces it. A file with another suffix makes openFile() return false and goes on to
    // that previous opener, if there is one; a handled file stops here.
    files.setPackageOpener([keep, next = files.packageOpener()](const QString &path) {
        return (keep && keep->openFile(path)) || (next && next(path));
    });

    // What the inspector's panels read of the project and the program.
    ZundsDocument *document = &window.document();
    mainAppWindow *w = &window;
    InteractionPanelServices &services = interactionPanelServices();
    // A missing window, no open project and a stored value that is not an array all give an empty
    // list, so the panels have one case to handle.
    services.interactions = [keep] {
        const ProjectState *state = keep ? keep->activeState() : nullptr;
        return state && state->customInteractionArray.isArray() ? state->customInteractionArray.toVariant().toList()
                                                                : QVariantList();
    };
    services.pages = [keep] {
        QVariantList pages;
        if (const ProjectState *state = keep ? keep->activeState() : nullptr)
            for (const pageObjPtr &page : state->pageData)
                if (page)
                    pages << QVariantMap{{QStringLiteral("name"), page->name()}, {QStringLiteral("pageId"), page->pageId()}};
        return pages;
    };
    // Without a project the map has no keys at all; with one, all five keys are present even if
    // their values are empty.
    services.projectValues = [keep] {
        const ProjectState *state = keep ? keep->activeState() : nullptr;
        if (!state)
            return QVariantMap();
        return QVariantMap{{QStringLiteral("stripeUserID"), state->stripeUserID},
                           {QStringLiteral("paddleUserID"), state->paddleUserID},
                           {QStringLiteral("ecwidStoreID"), state->ecwidStoreID},
                           {QStringLiteral("snipcartApiKey"), state->snipcartApiKey},
                           {QStringLiteral("siteWebAddress"), state->siteWebAddress}};
    };
    services.activePageIsCode = [document] { return document->dispatcher().activePageIsCodePage(); };
    services.executeCodePageJS = [](const QString &script) { codePageHooks().executeCodePageJS(script); };
    services.setProjectStateUnsaved = [document] { document->setProjectStateUnsaved(document->activeOpenProjectID()); };
    services.openProjectSettingTab = [](int tab) { siteSettingsHooks().openProjectSettingTab(tab); };
    services.reducedMotionAlert = [document] { document->reducedMotionAlert(); };
    // Counts as off while there is no application delegate to ask.
    services.reduceMotion = [] { return AppDelegate::instance() && AppDelegate::instance()->reduceMotion(); };
    services.resolvePath = [](const QString &path) { return assetHooks().checkIfPathHasATempPath(path); };
    Q_UNUSED(w);

    // The desktop's reduced-motion setting, as it changes.
    if (AppDelegate *delegate = AppDelegate::instance())
        QObject::connect(delegate, &AppDelegate::reduceMotionChanged, windows, [] {
            // The change goes out twice: the hub reaches the interaction panels, and the bus
            // reaches listeners that know only the notification's name. The connection ends with
            // the interaction object, its context.
            emit InteractionPanelHub::instance().reduceMotionChanged();
            NotificationBus::instance().post(QStringLiteral("reduceMotionChanged"));
        });
}

// Null until wireInteractions() has run for this window; after that the model is there even if the
// builder has not been opened.
InteractionBuilderModel *interactionBuilderModel(mainAppWindow &window)
{
    auto *windows = window.findChild<InteractionWindows *>(QStringLiteral("interactionWindows"), Qt::FindDirectChildrenOnly);
    return windows ? windows->model : nullptr;
}

// Unlike the model, the builder widget stays null until open() has made it, so test the result
// even on a wired window.
interactionBuilder *interactionBuilderWindow(mainAppWindow &window)
{
    auto *windows = window.findChild<InteractionWindows *>(QStringLiteral("interactionWindows"), Qt::FindDirectChildrenOnly);
    return windows ? windows->content.data() : nullptr;
}

InteractionDocument *interactionDocument(mainAppWindow &window)
{
    auto *windows = window.findChild<InteractionWindows *>(QStringLiteral("interactionWindows"), Qt::FindDirectChildrenOnly);
    return windows ? windows->interactions : nullptr;
}

} // namespace zunds
