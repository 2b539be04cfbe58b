// The asset side of the document window: its projects, canvases, files,
// notifications and hooks.
#include "app/document/documentassets.h"

#include "code/codepagehooks.h"

#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "assets/assethooksimpl.h"
#include "assets/assetrecords.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptview.h"
#include "inspector/inspectorhooks.h"
#include "model/filewatcher/filewatcher.h"
#include "model/text/jsliteral.h"
#include "platform/supportpaths.h"

namespace zunds {

namespace {
// The constructor gives the object this name and of() searches by it, so both must keep using the
// one constant.
const char kObjectName[] = "documentAssets";
}

// Only the window's direct children are searched, so the object has to be created with the window
// itself as parent to be found. The result is null for a null window and also before the object
// exists, so callers check it.
DocumentAssets *DocumentAssets::of(QObject *window)
{
    return window ? window->findChild<DocumentAssets *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly) : nullptr;
}

// The order matters here: the host callbacks are filled first, the asset document takes them over,
// the manager is built on that document, and only then are the hooks and signals connected, since
// their lambdas dereference both. The document and the tabs are held by reference and raw pointer,
// so they must outlive this object.
DocumentAssets::DocumentAssets(ZundsDocument &document, ProjectTabs &tabs, QObject *parent)
    : QObject(parent), m_document(document), m_tabs(tabs)
{
    setObjectName(QLatin1String(kObjectName));
    ZundsDocument *doc = &document;
    ProjectTabs *t = &tabs;
    AssetDocument::Host host;
    host.activeProjectID = [doc] { return doc->activeOpenProjectID(); };
    host.withProject = [t](const QString &projectID,
                           const std::function<void(ProjectState &, SessionContainers &)> &apply) {
        return t->cache().applyToProject(projectID, apply);
    };
    host.projectFilePath = [doc](const QString &projectID) { return ProjectFiles::of(*doc).documentPath(projectID); };
    host.openProjectIDs = [doc] {
        QStringList ids;
        for (const ZundsDocument::OpenProject &p : doc->openProjectDataArray())
            ids << p.projectID;
        return ids;
    };
    host.executeJS = [doc](const QString &projectID, const QString &script) {
        // A project that has been closed, or has no canvas, drops the script silently.
        if (const ZundsDocument::OpenProject *p = doc->project(projectID); p && p->canvas)
            p->canvas->executeJS(script);
    };
    host.setProjectStateUnsaved = [doc](const QString &projectID) { doc->setProjectStateUnsaved(projectID); };
    host.logBackgroundChange = [t](const QString &projectID, const QString &change) {
        // Only a project the cache holds a snapshot of gets the change logged; for any other ID
        // the call does nothing.
        if (ProjectSnapshot *snapshot = t->cache().getCachedProjectWithID(projectID))
            t->cache().logCachedProjectBackgroundChange(*snapshot, change);
    };
    host.queueAssetsToEmbed = [t](const QString &projectID, const QStringList &paths) {
        if (ProjectSnapshot *snapshot = t->cache().getCachedProjectWithID(projectID)) {
            // Each path is queued once: with a.png waiting, a call with a.png, b.png, b.png adds
            // b.png a single time.
            for (const QString &path : paths)
                if (!snapshot->assetsToEmbed.contains(path))
                    snapshot->assetsToEmbed << path;
            // Derived from the whole queue and not from this call's paths, so a call with an empty
            // list keeps the flag set while earlier assets still wait.
            snapshot->hasAssetsToEmbed = !snapshot->assetsToEmbed.isEmpty();
        }
    };
    host.callBackAlert = [doc](const QString &message, const QString &title, const QString &first,
                               const QString &second) { return doc->callBackAlert(message, title, first, second); };
    host.alertHandler = [doc](const QString &message) { doc->errorAlert(message); };
    host.errorAlert = [doc](const QString &message) { doc->errorAlert(message); };
    host.alertWithHideOption = [doc](const QString &message, const QString &key) { doc->alertWithHideOption(message, key); };
    host.addNewNotification = [this](const QString &text, const QString &type) {
        // The poster is looked up at each call because it is set after construction; notifications
        // that arrive before then are dropped.
        if (m_notify)
            m_notify(text, type);
    };
    host.selectionType = [doc] {
        const ZundsDocument::OpenProject *p = doc->project(doc->activeOpenProjectID());
        // With no active project the type is an empty string.
        return p ? p->selection.value(QStringLiteral("type")).toString() : QString();
    };
    host.projSettingsOpen = [doc] { return doc->projSettingsOpen; };
    host.pageSettingsOpen = [doc] { return doc->pageSettingsOpen; };
    host.activePageIsCodePage = [t] { return t->live().session.isCodePage; };
    host.executeCodePageJS = [](const QString &script) { codePageHooks().executeCodePageJS(script); };
    host.watchFile = [doc](const QString &path) {
        if (FileWatcher *watcher = ProjectFiles::of(*doc).fileWatcher())
            watcher->watchFileAtURL(path);
    };
    host.playSound = [doc](const QString &name) { doc->playSound(name); };
    host.cleanBackgroundClasses = [doc] { doc->cleanBackgroundClasses(); };
    // Unlike the callbacks around them, the two folders are plain values, read once when the host
    // is built.
    host.supportFolder = supportFolderPath();
    host.resourceRoot = resourceRootPath();
    // The local host is moved from here, so later code reads it through m_assets->host().
    m_assets = std::make_unique<AssetDocument>(std::move(host), this);
    m_manager = std::make_unique<AssetManagerModel>(*m_assets, this);

    // Working copies left by an earlier run that no open project owns go.
    WorkingCopies::clearTempAssetDir(supportFolderPath(), m_assets->host().openProjectIDs());
    // The installed hooks refer to the asset document and the manager without owning them, which
    // is why the destructor has to take them out again.
    NeighbourHook<AssetHooks>::install(
        std::make_shared<AssetHooksImpl>(*m_assets, *m_manager, [this] { activateAssetManager(); }));
    wireDocument();
    wireNotifications();
}

// The body runs before the members are destroyed, so the hooks are gone while the objects they
// refer to still exist. The manager then goes before the asset document it was built on, by the
// reverse order of their declaration.
DocumentAssets::~DocumentAssets()
{
    NeighbourHook<AssetHooks>::install(nullptr);
}

// Replaces any earlier poster; an empty function silences the notifications.
void DocumentAssets::setNotificationPoster(std::function<void(const QString &, const QString &)> poster)
{
    m_notify = std::move(poster);
}

// Reached from the asset hooks and from the canvas operation; without an activation function it
// does nothing.
void DocumentAssets::activateAssetManager()
{
    if (m_activate)
        m_activate();
}

void DocumentAssets::wireDocument()
{
    ProjectFiles &files = ProjectFiles::of(m_document);
    files.setTempAssetPathsProvider(
        [this](const QString &projectID) { return m_assets->workingCopies(projectID).tempAssetPaths(); });
    // ProjectFiles emits this while opening a file, after the project's containers are adopted.
    // The version and the legacy asset text are parked by project ID until the content is shown.
    connect(&files, &ProjectFiles::projectFileRead, this,
            [this](const QString &projectID, const QString &versionUsed, const QString &legacy) {
                m_pendingOpens.insert(projectID, {versionUsed, legacy});
            });
    // The library build needs the project's content in its canvas (its
    // fixes go into the page), so it runs once the page shows it.
    connect(&m_document, &ZundsDocument::projectContentShown, this, [this](const QString &projectID) {
        // A project that was not read from a file has no entry, and one already handled has lost
        // its entry, so the asset build runs once per read.
        auto it = m_pendingOpens.find(projectID);
        if (it == m_pendingOpens.end())
            return;
        // Copied out because erasing invalidates the iterator, and erased before the call so that
        // a repeated signal during it finds nothing left to do.
        const PendingOpen open = it.value();
        m_pendingOpens.erase(it);
        m_assets->projectOpened(projectID, open.versionUsed, open.legacyAssetText);
        // A project that finishes loading in the background leaves the manager's library alone;
        // the refresh comes when it is made active.
        if (projectID == m_document.activeOpenProjectID())
            m_manager->refreshLibrary(m_tabs.live().state.activeAssetGroup);
    });
    // The asset group is read when the queued call runs, not when the signal arrives, so it is
    // that of the containers live by then.
    connect(&m_document, &ZundsDocument::activeProjectChanged, this, [this](const QString &) {
        // Queued behind the tabs, which make the project's containers the live ones first.
        QMetaObject::invokeMethod(
            this, [this] { m_manager->refreshLibrary(m_tabs.live().state.activeAssetGroup); }, Qt::QueuedConnection);
    });
    // Audio and download assets changed: the inspector's menus follow.
    connect(m_assets.get(), &AssetDocument::mediaAssetsChanged, this, [](const QString &path) {
        // An empty path names no particular file and counts as a possible change to the menus. A
        // change to song.mp3 refreshes them, one to photo.png does not.
        if (path.isEmpty() || path.endsWith(QLatin1String(".mp3")) || path.endsWith(QLatin1String(".pdf")) ||
            path.endsWith(QLatin1String(".zip")))
            inspectorHooks().populateAssetDropdownMenus();
    });
    // Connected once, so the project files need their watcher before this object is constructed.
    if (FileWatcher *watcher = files.fileWatcher())
        connect(watcher, &FileWatcher::fileDidChangeAtURL, m_assets.get(), &AssetDocument::fileDidChange);

    // Assets added to a background project wait for it to come back; the
    // cache then embeds them, and the records and copies follow here.
    OpenProjectCache::Hooks hooks = m_tabs.cache().hooks();
    // The cache's present hooks were copied above and only these two are replaced; starting from
    // an empty set would lose the others when it is written back.
    hooks.convertAssetToData = [](const QString &path) { return makeEmbeddedRecord(path, true); };
    hooks.assetsChanged = [this](const QString &projectID) { m_assets->completeEmbeddedRecords(projectID); };
    m_tabs.cache().setHooks(hooks);

    ScriptMessageDispatcher &dispatcher = m_document.dispatcher();
    dispatcher.setOperation(QStringLiteral("activateAssetManager"),
                            [this](const QVariant &, const MessageTarget &) { activateAssetManager(); });
    // A body that can't be converted to a string list arrives as an empty list.
    dispatcher.setOperation(QStringLiteral("handleUnusedAssets"), [this](const QVariant &list, const MessageTarget &) {
        m_assets->handleUnusedAssets(list.toStringList());
    });
    dispatcher.setOperation(QStringLiteral("checkBackgroundVideoSize"),
                            [this](const QVariant &body, const MessageTarget &) {
                                m_assets->checkBackgroundVideoSize(body.toString());
                            });
}

void DocumentAssets::wireNotifications()
{
    NotificationBus &bus = NotificationBus::instance();
    bus.addObserver(QStringLiteral("updateMissingAssetPath"), this, [this](const QVariant &object) {
        m_assets->processUpdateMissingAssetPath(AssetReconnection::fromMap(object.toMap()));
    });
    bus.addObserver(QStringLiteral("removeMissingAssetFromProj"), this, [this](const QVariant &object) {
        // A key absent from the map yields an empty string, which is passed on as it is.
        const QVariantMap map = object.toMap();
        m_assets->removeMissingAssetFromProject(map.value(QStringLiteral("type")).toString(),
                                                map.value(QStringLiteral("path")).toString(),
                                                map.value(QStringLiteral("page")).toString());
    });
    bus.addObserver(QStringLiteral("addReconnectedAsset"), this,
                    [this](const QVariant &object) { m_assets->addReconnectedAsset(object.toString()); });
    bus.addObserver(QStringLiteral("assetPathFixed"), this, [this](const QVariant &) { m_assets->assetPathFixed(); });
    bus.addObserver(QStringLiteral("replaceProjectAssetPathInAssetArray"), this, [this](const QVariant &object) {
        const QVariantMap map = object.toMap();
        // The new path goes first and the old one second; both are strings, so the compiler would
        // not notice a swap.
        m_assets->updateProjectAssetsArray(map.value(QStringLiteral("newPath")).toString(),
                                           map.value(QStringLiteral("oldPath")).toString());
    });
    // Image targets set by the inspector's controls and image wells.
    auto setTarget = [this](const QVariant &object) {
        bool ok = false;
        // The text must parse as a whole number before it goes into the script: "12" runs "ITO =
        // 12;", while "abc" or an empty value runs nothing.
        const int code = object.toString().toInt(&ok);
        if (ok)
            m_document.executeJS(QStringLiteral("ITO = %1;").arg(code));
    };
    bus.addObserver(QStringLiteral("setImgTargetType"), this, setTarget);
    // A dropped video file is the element's local source.
    bus.addObserver(QStringLiteral("setVideoTypeLocal"), this,
                    [this](const QVariant &) { m_document.executeJS(QStringLiteral("SAVT('2');")); });
    // Shares the handler of setImgTargetType, so both notifications set the same script variable
    // and the later one wins.
    bus.addObserver(QStringLiteral("updateImageResTarget"), this, setTarget);
}

} // namespace zunds
