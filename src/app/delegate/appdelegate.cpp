/*
 * Takes the program from launch to its start window and owns the state gathered on the way.
 * Start-up has two halves: the first collects paths, system facts and fixed lists, and the second,
 * which creates folders, writes defaults and opens the log, waits until the terms are agreed.
 * `m_secondHalfDone` and `m_launchFinished` together decide which path starts the bridge and the
 * assistant check. Work belonging to other modules is reached through `hooks`, most of them tested
 * before use, while windows go through `m_windows` and quit or project requests leave as signals.
 */
#include "app/delegate/appdelegate.h"

#include "components/componenthooks.h"
#include "components/packages/coreaddons.h"
#include "ai/bridge/bridgehelpers.h"
#include "app/delegate/archivedlists.h"
#include "fonts/fonthooks.h"
#include "site/themes/themelibrary.h"
#include "fonts/fontstore.h"
#include "app/delegate/deeplinkrouter.h"
#include "app/delegate/delegatewindows.h"
#include "app/delegate/firstlaunchdefaults.h"
#include "app/delegate/fixedlists.h"
#include "app/delegate/runtimelog.h"
#include "app/delegate/shippedsets.h"
#include "app/delegate/supportfolder.h"
#include "ai/generators/imageplayground.h"
#include "platform/appearance.h"
#include "platform/imagegenerationsheet.h"
#include "platform/supportpaths.h"
#include "model/objecthelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QOperatingSystemVersion>
#include <QScreen>
#include <QSysInfo>
#include <QtConcurrent>

namespace zunds {

Q_LOGGING_CATEGORY(lcStartup, "zunds.startup")

namespace {
AppDelegate *s_instance = nullptr;
} // namespace

AppDelegate::AppDelegate(Preferences &prefs, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_deepLinks(std::make_unique<DeepLinkRouter>())
{
    hooks.readArchivedArray = readArchivedArray;
    hooks.writeArchivedArray = writeArchivedArray;
    // The lambdas capture `this` and read `m_supportFolderPath` when called. At construction the
    // path is still empty; cacheSharedPaths() fills it during launch.
    hooks.loadAllSiteThemes = [this] { SiteThemeLibrary::instance().loadAllSiteThemes(m_supportFolderPath); };
    hooks.installCoreCustomFesks = [] { componentHooks().installCoreCustomFesks(); };
    hooks.installCoreSiteTemplate = [this](const QString &package) {
        return installExtensionInBackground(package, m_supportFolderPath, QStringLiteral("site-templates-core"), true);
    };
    setUpDeepLinkHost();
}

AppDelegate::~AppDelegate()
{
    // Cleared only if it still points here, so destroying an older delegate does not unhook a
    // newer one that has since launched.
    if (s_instance == this)
        s_instance = nullptr;
}

// Null until applicationDidFinishLaunching() has begun, and again after that delegate is
// destroyed.
AppDelegate *AppDelegate::instance()
{
    return s_instance;
}

void AppDelegate::setSystemAppearance(SystemAppearance *appearance)
{
    m_appearance = appearance;
}

bool AppDelegate::imageGenerationAvailable() const
{
    // The qualifier is needed: without it the name would find this member first and call itself
    // forever.
    return zunds::imageGenerationAvailable();
}

void AppDelegate::setBrowserLookup(QStringList applicationDirs, QString defaultEntryId)
{
    m_applicationDirs = std::move(applicationDirs);
    m_defaultBrowserEntry = std::move(defaultEntryId);
}

// The order matters. Paths come before the terms check because an already agreed launch runs the
// second half inside it, and that half uses the support folder. The appearance and windows objects
// should be set before this call, as both are consulted along the way.
void AppDelegate::applicationDidFinishLaunching()
{
    m_zundCategories = fixedZundCategories();
    s_instance = this;
    getOSVersion();
    cacheSharedPaths();
    getScreenRes();
    getAppTheme();
    // The system-version and case-sensitive file system gates only matter on
    // macOS; every common Linux file system is case-sensitive by design.
#ifdef Q_OS_MACOS
    if (QOperatingSystemVersion::current() <
        QOperatingSystemVersion(QOperatingSystemVersion::MacOS, 10, 15)) {
        basicAlert(QStringLiteral("Zunds"),
                   tr("Sorry, Zunds requires MacOS %1 or above.").arg(QStringLiteral("10.15")));
        requestQuit();
        return;
    }
    if (checkForCaseSensativeFileSystem()) {
        basicAlert(
            QStringLiteral("Zunds Error"),
            tr("This Mac is using a case-sensitive file system which Zunds does not support. Please install "
               "Zunds on a case-insensitive file system."));
        requestQuit();
        return;
    }
#endif
    m_toolWindowList.clear();
    m_installedBrowsers.clear();
    m_browserBundleIDs = fixedBrowserBundleIDs();
    m_codeEditorBundleIDs = fixedCodeEditorBundleIDs();
    m_aiAssistantBundleIDs = fixedAIAssistantBundleIDs();
    setImageGenerationAvailable(PlaygroundAvailability::isAvailable());

    checkTermsAndConditions();

    createTimeZoneArray();
    checkForReducedMotion();

    // With no stored choice our own editor is used, and the outside-editor flag is true only for a
    // different identifier.
    const QString ownEditor = QString::fromLatin1(kOwnBundleIdentifier);
    m_chosenCodeEditor = m_prefs.contains(QStringLiteral("appCodeEditor"))
                             ? m_prefs.stringValue(QStringLiteral("appCodeEditor"))
                             : ownEditor;
    m_useOutsideCodeEditor = m_chosenCodeEditor != ownEditor;

    m_chosenAIAssistantApp = m_prefs.contains(QStringLiteral("aiAssistantApp"))
                                 ? m_prefs.stringValue(QStringLiteral("aiAssistantApp"))
                                 : QStringLiteral("none");
    // Set after the assistant choice is read, because agreeToTerms() takes it as leave to start
    // the services. If agreement arrives while launch is still running, agreeToTerms() holds back
    // and the test below starts them; if it arrives later, the test fails here and agreeToTerms()
    // does it. Either way they start once.
    m_launchFinished = true;
    // Before the agreement `useMCPServer` has no value yet: the first run
    // starts the bridge when the user agrees.
    if (m_secondHalfDone)
        startAssistantServices();
}

// Called once the second half is done. The assistant's configuration is checked whenever the
// preference is on, even if the bridge itself failed to start.
void AppDelegate::startAssistantServices()
{
    launchMCPServer();
    if (m_prefs.boolValue(QStringLiteral("useMCPServer"))) {
        if (hooks.checkAIAssistantMCPConfig)
            hooks.checkAIAssistantMCPConfig(m_chosenAIAssistantApp);
        else if (m_chosenAIAssistantApp == QLatin1String("none"))
            qCInfo(lcStartup) << "No Default AI Assistant Set";
    }
}

void AppDelegate::getOSVersion()
{
    // The text must split into at least three parts, as "22.4.0" gives 22, 4 and 0, because
    // indexes 0 to 2 are read below.
    m_osVersion = operatingSystemVersionString().split(QLatin1Char('.'));
    qCInfo(lcStartup).noquote() << QStringLiteral("%1 Version %2.%3.%4")
                                       .arg(QSysInfo::productType(), m_osVersion[0], m_osVersion[1],
                                            m_osVersion[2]);
}

void AppDelegate::cacheSharedPaths()
{
    // Nothing is created here: before the terms are agreed the program leaves
    // no trace on disk. The support folder and its parents are made in
    // createAppsRequiredDirectories.
    m_supportFolderPath = zunds::supportFolderPath();
    // absolutePath() drops the last component: a support folder of /a/b/Zunds gives /a/b.
    m_applicationSupportPath = QFileInfo(m_supportFolderPath).absolutePath();
    m_fontsFolderPath = m_supportFolderPath + QStringLiteral("/fonts/");
    m_resourceRoot = resourceRootPath();
    m_appVersion = QCoreApplication::applicationVersion();
    if (m_appVersion.isEmpty())
        m_appVersion = QStringLiteral(ZUNDS_VERSION);
    // The font database needs a GUI application. Under a plain QCoreApplication the list stays
    // empty.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_installedSystemFonts = QFontDatabase::families();
}

void AppDelegate::getScreenRes()
{
    // Screens exist only under a GUI application; otherwise, or with no primary screen, the scale
    // factor keeps its earlier value.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_screenScaleFactor = screen->devicePixelRatio();
}

void AppDelegate::createTimeZoneArray()
{
    m_timeZoneList = fixedTimeZoneList();
}

// Without an appearance object motion counts as not reduced and no changes are followed.
void AppDelegate::checkForReducedMotion()
{
    m_reduceMotion = m_appearance && m_appearance->reduceMotion();
    if (m_appearance)
        connect(m_appearance, &SystemAppearance::reduceMotionChanged, this, [this] {
            m_reduceMotion = m_appearance->reduceMotion();
            Q_EMIT reduceMotionChanged();
        });
}

// Agreed users go straight through the second half to the start window. Otherwise launch carries
// on behind the terms window, and the second half waits for agreeToTerms(). An existing terms
// window is not opened twice.
void AppDelegate::checkTermsAndConditions()
{
    if (m_prefs.boolValue(QStringLiteral("termsConditionsAgreeV8"))) {
        termsAgreedContinueStartup();
        processAppStartup();
        return;
    }
    if (m_windows && !m_windows->termsWindowExists()) {
        m_windows->showTermsWindow();
        qCInfo(lcStartup) << "Terms window shown";
    }
}

void AppDelegate::agreeToTerms()
{
    m_prefs.setBool(QStringLiteral("termsConditionsAgreeV8"), true);
    m_prefs.sync();
    // Must be read before the next call, which sets the flag. A repeated agreement then finds it
    // false and does not start the services again.
    const bool waiting = !m_secondHalfDone;
    termsAgreedContinueStartup();
    if (waiting && m_launchFinished)
        startAssistantServices();
    // When this flag is unset the start window is held back, and setupWindowFinished() opens it
    // once set-up ends.
    if (m_prefs.boolValue(QStringLiteral("ZundsAlreadyBeenLaunched")))
        processAppStartup();
}

void AppDelegate::termsDeclined()
{
    requestQuit();
}

// The start window opens either way. If set-up was not completed the flag is not written here, so
// a later launch can take the first-launch branch again.
void AppDelegate::setupWindowFinished(bool completed)
{
    if (completed) {
        m_prefs.setBool(QStringLiteral("ZundsAlreadyBeenLaunched"), true);
        m_prefs.sync();
    }
    processAppStartup();
}

// Runs at most once per process. Folders are made before the log is opened inside them, and
// defaults are written before the preferences below are read.
void AppDelegate::termsAgreedContinueStartup()
{
    if (m_secondHalfDone)
        return;
    // Set before the work begins, so a nested call from a window or hook returns at once.
    m_secondHalfDone = true;
    createAppsRequiredDirectories();
    checkForAppFirstLaunch();
    if (m_appearance)
        connect(m_appearance, &SystemAppearance::interfaceStyleChanged, this, &AppDelegate::osThemeChanged,
                Qt::UniqueConnection);
    setUpBrowserMenu();
    m_previewPort = int(m_prefs.integerValue(QStringLiteral("previewPortNumber")));
    lookUpLocalIPAddress();
    // Runs on a thread pool thread with its result ignored, so the hook must not touch windows or
    // other main-thread objects.
    if (hooks.checkForFeskUpdates)
        (void)QtConcurrent::run(hooks.checkForFeskUpdates);
    setUpCustomClassLibraryArray();
    setUpIconLibrary();
    if (!RuntimeLog::startRuntimeLogging(m_supportFolderPath, m_captureStandardError))
        qCWarning(lcStartup) << "The runtime log could not be opened";
    qCInfo(lcStartup).noquote() << "Zunds" << m_appVersion << "started; support folder"
                                << m_supportFolderPath;
    // After the log is recreated: the themes refused at start-up are in it.
    if (hooks.loadAllSiteThemes)
        hooks.loadAllSiteThemes();
    m_zundLibraryList = m_prefs.arrayValue(QStringLiteral("zundLibraries"));
    if (hooks.registerURLSchemeHandler)
        hooks.registerURLSchemeHandler();
}

void AppDelegate::processAppStartup()
{
    if (hooks.checkForPushNotifications)
        hooks.checkForPushNotifications();
    OASW();
}

// Listing interfaces can take a while, so it runs on the thread pool. The finished handler runs
// back on this object's thread, which is why the member is set there and not in the worker.
void AppDelegate::lookUpLocalIPAddress()
{
    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
        m_localIPAddress = watcher->result();
        watcher->deleteLater();
        Q_EMIT localIPAddressChanged(m_localIPAddress);
    });
    watcher->setFuture(QtConcurrent::run([] {
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &iface : interfaces) {
            if (!(iface.flags() & QNetworkInterface::IsUp) || (iface.flags() & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                    return entry.ip().toString();
            }
        }
        // With no match the result is an empty string, and localIPAddressChanged is emitted with
        // it all the same.
        return QString();
    }));
}

void AppDelegate::createAppsRequiredDirectories()
{
    SupportFolder folder(m_supportFolderPath, m_resourceRoot, m_prefs);
    folder.installMissingGoogleFonts = [this] { installMissingGoogleFonts(); };
    folder.createAppsRequiredDirectories();
    // The callback captures nothing, so it does not depend on this delegate still existing when
    // the work ends.
    normalizeInstalledGoogleFontsAsync(m_supportFolderPath, [] { fontHooks().refreshHostedFonts(); });
    m_prefs.sync();
}

// Chooses between first and later launches by the flag that setupWindowFinished() stores. On a
// first launch the defaults are in place before the set-up window opens.
void AppDelegate::checkForAppFirstLaunch()
{
    if (m_prefs.boolValue(QStringLiteral("ZundsAlreadyBeenLaunched"))) {
        writeLaterStartDefaults(m_prefs);
        if (hooks.installCoreCustomFesks)
            hooks.installCoreCustomFesks();
    } else {
        writeFirstLaunchDefaults(m_prefs);
        setNewInstallDefaultPreviewInBrowser();
        if (m_windows)
            m_windows->openSetUpWindow();
    }
    installCoreSiteTempates();
    m_prefs.registerDefaults({{QStringLiteral("NSApplicationShowExceptions"), false},
                              {QStringLiteral("NSApplicationCrashOnExceptions"), false}});
    m_prefs.sync();
}

// Brings the bridge into line with the `useMCPServer` preference, starting or stopping it as
// needed, so it can be called again after the preference changes. Before the second half it does
// nothing.
void AppDelegate::launchMCPServer()
{
    if (!m_secondHalfDone)
        return;
    if (m_prefs.boolValue(QStringLiteral("useMCPServer"))) {
        // A running bridge is left alone, so a changed port takes effect only after a stop and a
        // new start.
        if (m_bridgeRunning || !hooks.startBridgeServer)
            return;
        const qlonglong stored = m_prefs.integerValue(QStringLiteral("MCPBridgeServerPort"));
        const quint16 port = bridgePortFromSetting(stored);
        // The corrected port is stored so that the setting matches the port requested. The
        // comparison uses the full stored number: 70000 cannot equal any 16-bit port and is
        // therefore replaced. A missing setting is written too.
        if (port != stored || !m_prefs.contains(QStringLiteral("MCPBridgeServerPort"))) {
            m_prefs.setNumber(QStringLiteral("MCPBridgeServerPort"), port);
            m_prefs.sync();
        }
        // A failed start leaves the flag false, so the next call tries again.
        m_bridgeRunning = hooks.startBridgeServer(port);
        if (!m_bridgeRunning)
            qCWarning(lcStartup) << "The bridge server did not start on port" << port
                                 << "; going on without it";
    } else if (m_bridgeRunning) {
        if (hooks.stopBridgeServer)
            hooks.stopBridgeServer();
        m_bridgeRunning = false;
    }
}

void AppDelegate::applicationWillTerminate()
{
    // Once a document window has loaded it owns quitting and its own teardown.
    if (m_documentWindowLoaded)
        return;
    if (m_bridgeRunning && hooks.stopBridgeServer)
        hooks.stopBridgeServer();
    m_bridgeRunning = false;
    // Cuts the appearance signals so that no late theme or motion change reaches the delegate
    // during shutdown.
    if (m_appearance)
        disconnect(m_appearance, nullptr, this, nullptr);
    m_prefs.sync();
}

// Removes just the two flags that mark agreement and finished set-up, so the next launch asks for
// both again. The current session goes on unchanged.
void AppDelegate::resetInstall()
{
    m_prefs.remove(QStringLiteral("ZundsAlreadyBeenLaunched"));
    m_prefs.remove(QStringLiteral("termsConditionsAgreeV8"));
    m_prefs.sync();
}

// Accepts only keys listed in the first-launch defaults as text. A listed key of another kind is
// refused as well, which keeps a string from replacing a number or a switch.
bool AppDelegate::setupPrefCheckBox(const QString &prefsName, const QString &value)
{
    for (const DefaultEntry &entry : firstLaunchDefaults()) {
        if (entry.key == prefsName && entry.kind == PrefKind::Text) {
            m_prefs.setText(prefsName, value);
            return true;
        }
    }
    qCWarning(lcStartup).noquote() << "Refused to store an unknown preference" << prefsName;
    return false;
}

void AppDelegate::OASW()
{
    if (!m_windows)
        return;
    m_windows->openStartWindow();
    m_startWindowCreated = true;
    m_startWindowIsOpen = true;
    qCInfo(lcStartup) << "Start window opened";
    Q_EMIT startWindowOpened();
    // Comes last, so a link that arrived early is handled with the start window open and its
    // listeners told.
    m_deepLinks->checkForPendingDeepLink();
}

void AppDelegate::closeStartWindow()
{
    if (m_startWindowIsOpen && m_windows)
        m_windows->closeStartWindow();
    // Cleared even when there was no window to close, so repeated calls do no harm.
    m_startWindowIsOpen = false;
}

// The hook can refuse by returning false. terminate() below emits the same signal without asking.
void AppDelegate::requestQuit()
{
    if (hooks.applicationShouldTerminate && !hooks.applicationShouldTerminate())
        return;
    Q_EMIT quitRequested();
}

void AppDelegate::terminate()
{
    Q_EMIT quitRequested();
}

void AppDelegate::relaunchAfterDelay(double, bool forceRestart)
{
    // The delay of a shell's "sleep" is replaced by the new copy waiting for
    // this run to end; see relaunch.h.
    if (!forceRestart && hooks.quitForRelaunch && !hooks.quitForRelaunch())
        return; // the projects close first; the last close relaunches (or Cancel stops it)
    // Set before terminate(), because directly connected slots run inside the emit and may already
    // look at the flag.
    m_relaunchOnExit = true;
    terminate();
}

void AppDelegate::newProject()
{
    Q_EMIT newProjectRequested();
}

void AppDelegate::openDoc()
{
    Q_EMIT openDocRequested();
}

void AppDelegate::openDocFromRecentFiles(const QString &path)
{
    // The start window is closed before the request goes out, so it is gone by the time listeners
    // open the project.
    closeStartWindow();
    Q_EMIT openProjectAtPathRequested(path);
}

void AppDelegate::openPrefs()
{
    Q_EMIT prefsRequested();
}

} // namespace zunds
