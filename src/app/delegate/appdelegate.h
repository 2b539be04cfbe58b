#pragma once

#include "platform/browsers.h"
#include "platform/preferences.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace zunds {

class DeepLinkRouter;
class PreviousVersionMigration;
class DelegateWindows;
class InternetCheck;
class Pasteboard;
class Prompter;
class SoundPlayer;
class SystemAppearance;
class SystemNotifier;

// The application delegate: runs start-up in two halves around the terms
// gate, owns the program-wide values other subsystems read, and offers the
// small shared services (alerts, sounds, notifications, theme). It holds no
// widgets: windows come through DelegateWindows, dialogs through Prompter.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(Preferences &prefs, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The one delegate of the run (null before one exists).
    static AppDelegate *instance();

    // Services; any left unset is skipped.
    void setWindows(DelegateWindows *windows) { m_windows = windows; }
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    Prompter *prompter() const { return m_prompter; }
    void setPasteboard(Pasteboard *pasteboard) { m_pasteboard = pasteboard; }
    void setInternetCheck(InternetCheck *check) { m_internet = check; }
    void setNotifier(SystemNotifier *notifier) { m_notifier = notifier; }
    void setSoundPlayer(SoundPlayer *player) { m_sounds = player; }
    void setSystemAppearance(SystemAppearance *appearance);
    // Standard error goes to the runtime log only in the program itself, never
    // inside a test program.
    void setCaptureStandardError(bool capture) { m_captureStandardError = capture; }
    // Where desktop entries are looked up (tests point it at their own).
    void setBrowserLookup(QStringList applicationDirs, QString defaultEntryId);

    // Hooks other subsystems fill in as they land. Each is skipped while unset.
    struct Hooks
    {
        std::function<bool(quint16 port)> startBridgeServer; // true when listening
        std::function<void()> stopBridgeServer;
        std::function<void(const QString &app)> checkAIAssistantMCPConfig;
        std::function<void()> checkForPushNotifications;
        std::function<void()> checkForFeskUpdates; // runs on a background thread
        std::function<void()> installCoreCustomFesks;
        // Installs one ".zex" package of the shipped site templates.
        std::function<bool(const QString &packagePath)> installCoreSiteTemplate;
        std::function<void()> loadAllSiteThemes;
        // Keyed archive of an array, read and written (class and icon libraries).
        std::function<std::optional<QVariantList>(const QString &path)> readArchivedArray;
        std::function<bool(const QString &path, const QVariantList &list)> writeArchivedArray;
        // Asked before a quit: true lets the program end now; false when the
        // document window closes its projects first (it calls terminate()
        // after the last one, or never when the user cancels).
        std::function<bool()> applicationShouldTerminate;
        // Asked before a relaunch: the document window closes its projects
        // as for a quit (each may ask to save) and relaunches after the last
        // one. True when nothing had to close, so the relaunch may go at once.
        std::function<bool()> quitForRelaunch;
        // Registers the program as the desktop's handler of its links (after
        // the terms are agreed; runs in the background).
        std::function<void()> registerURLSchemeHandler;
    };
    Hooks hooks;

    // --- start-up and shut-down ---
    void applicationDidFinishLaunching();
    void termsAgreedContinueStartup();
    void processAppStartup();
    void applicationWillTerminate();
    void checkTermsAndConditions();
    void agreeToTerms();
    // The terms window closed without agreement: the program ends.
    void termsDeclined();
    // The setup window closed. Only a completed setup ("Get Started") is
    // stored, so later starts skip it; start-up goes on either way.
    void setupWindowFinished(bool completed = true);
    void checkForAppFirstLaunch();
    void createAppsRequiredDirectories();
    void installCoreSiteTempates();
    void resetSiteTemplates();
    void installMissingGoogleFonts();
    // True when the temporary folder's file system tells "testfile" and
    // "TestFile" apart. Only macOS builds refuse to start on one.
    bool checkForCaseSensativeFileSystem();
    void setUpCustomClassLibraryArray();
    void setUpIconLibrary();
    // Starts the bridge server when `useMCPServer` is on (on the port of
    // `MCPBridgeServerPort` when it lies in 1024..49151, else on 40055, which
    // is written back), stops it when off. Nothing runs before the terms are
    // agreed. The one start path: at launch, after the agreement, and when
    // the preferences switch changes.
    void launchMCPServer();
    // The preferences switched automatic backups on or off; the document
    // window, when one is open, starts or stops them at once.
    void autoBackupsSwitched(bool on) { Q_EMIT autoBackupSettingChanged(on); }
    void resetInstall();
    // Takes over the newest earlier version's add-ons, libraries and
    // preferences (copying in the background); the job reports progress and
    // its end, then deletes itself.
    PreviousVersionMigration *migratePreviousZundsResources();
    // Stores a check box's value under its key; only keys of the default set
    // that hold texts are accepted.
    bool setupPrefCheckBox(const QString &prefsName, const QString &value);

    // --- start window and waiting files ---
    void OASW();
    void closeStartWindow();
    void requestQuit();
    // Ends the program without asking anyone again (a quit whose projects have closed).
    void terminate();
    // Quits and starts the program again. Forced, or with nothing open that
    // could ask, it ends at once; otherwise the projects close first and a
    // Cancel keeps the program running without a relaunch. The new copy is
    // started once this run has ended (relaunchOnExit).
    void relaunchAfterDelay(double seconds, bool forceRestart);
    bool relaunchOnExit() const { return m_relaunchOnExit; }
    void newProject();
    void openDoc();
    // Closes the start window and asks for the project at path to open.
    void openDocFromRecentFiles(const QString &path);
    // Asks for the preferences window.
    void openPrefs();
    // Rebuilds the waiting-file list: ".zund" files first, each group in order.
    void prepareWaitingFileArray(const QStringList &paths);
    QStringList waitingFileArray() const { return m_waitingFiles; }
    // Files handed over by the command line or a second start.
    void openFiles(const QStringList &paths);
    void activate();
    // A second start without files: the start window when nothing is showing.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    // --- appearance, browsers, sounds, notifications ---
    void getAppTheme();
    void setAppTheme(const QString &style);
    void osThemeChanged();
    bool isDarkMode() const { return m_darkInterface; }
    void setUpBrowserMenu();
    void setNewInstallDefaultPreviewInBrowser();
    void playSoundFile(const QString &name, double volume);
    void requestSystemNotification(const QString &messageKey);

    // --- alerts and prompts ---
    void basicAlert(const QString &title, const QString &message);
    bool callBackAlert(const QString &message, const QString &title, const QString &first,
                       const QString &second);
    std::optional<QString> promptUserForStringAlert(const QVariantMap &config);
    bool writeToPasteBoard(const QString &text);
    // The desktop offers no share picker on Linux: says so instead of
    // pretending. Answers whether anything was shared.
    bool showShareItemPopover(const QVariantList &items);
    bool connectedToInternet();

    // --- program-wide values ---
    Preferences &prefs() { return m_prefs; }
    QString supportFolderPath() const { return m_supportFolderPath; }
    QString applicationSupportPath() const { return m_applicationSupportPath; }
    QString fontsFolderPath() const { return m_fontsFolderPath; }
    QString resourceRoot() const { return m_resourceRoot; }
    QString appVersion() const { return m_appVersion; }
    QString osMajorVersion() const { return m_osVersion.value(0); }
    QString osMinorVersion() const { return m_osVersion.value(1); }
    QString osPatchVersion() const { return m_osVersion.value(2); }
    QStringList installedSystemFonts() const { return m_installedSystemFonts; }
    double screenScaleFactor() const { return m_screenScaleFactor; }
    bool darkInterface() const { return m_darkInterface; }
    bool reduceMotion() const { return m_reduceMotion; }
    // Whether the system's image generator can be used, read once at start.
    bool imageGenerationAvailable() const;
    QList<QObject *> &toolWindowList() { return m_toolWindowList; }
    QStringList browserBundleIDs() const { return m_browserBundleIDs; }
    QStringList codeEditorBundleIDs() const { return m_codeEditorBundleIDs; }
    QStringList aiAssistantBundleIDs() const { return m_aiAssistantBundleIDs; }
    QVariantList zundCategories() const { return m_zundCategories; }
    QVariantList timeZoneList() const { return m_timeZoneList; }
    QList<InstalledBrowser> installedBrowsers() const { return m_installedBrowsers; }
    QString defaultPreviewBrowser() const { return m_defaultBrowser; }
    int previewPort() const { return m_previewPort; }
    QString localIPAddress() const { return m_localIPAddress; }
    QVariantList zundLibraryList() const { return m_zundLibraryList; }
    QVariantList customClassLibrary() const { return m_customClassLibrary; }
    QVariantList iconLibrary() const { return m_iconLibrary; }
    QVariantList iconSets() const { return m_iconSets; }
    QString chosenCodeEditor() const { return m_chosenCodeEditor; }
    bool useOutsideCodeEditor() const { return m_useOutsideCodeEditor; }
    QString chosenAIAssistantApp() const { return m_chosenAIAssistantApp; }
    bool startWindowIsOpen() const { return m_startWindowIsOpen; }
    // True once the start window has been shown (links are parked until then).
    bool startWindowCreated() const { return m_startWindowCreated; }
    // The program's links: arrival, parking until the start window, actions.
    DeepLinkRouter &deepLinks() { return *m_deepLinks; }
    bool bridgeRunning() const { return m_bridgeRunning; }
    // Program-wide values the preferences window changes.
    void setPreviewPort(int port) { m_previewPort = port; }
    void setChosenCodeEditor(const QString &bundleId, bool outsideEditor)
    {
        m_chosenCodeEditor = bundleId;
        m_useOutsideCodeEditor = outsideEditor;
    }
    void setChosenAIAssistantApp(const QString &bundleId) { m_chosenAIAssistantApp = bundleId; }
    // True once a document window has taken over quitting and opened files.
    void setDocumentWindowLoaded(bool loaded) { m_documentWindowLoaded = loaded; }

Q_SIGNALS:
    void changeAppColour(const QString &style);
    void waitingFilesChanged();
    void quitRequested();
    void autoBackupSettingChanged(bool on);
    void newProjectRequested();
    void openDocRequested();
    // A project of the recent list is to open (the start window has closed).
    void openProjectAtPathRequested(const QString &path);
    void prefsRequested();
    void browserMenuChanged();
    void localIPAddressChanged(const QString &address);
    void refreshSiteTemplateArray();
    void startWindowOpened();
    // Animated views listen and read reduceMotion() again.
    void reduceMotionChanged();

private:
    void cacheSharedPaths();
    // The bridge and the assistant check of launching: they need the terms
    // agreed and, on a first run, the first-launch defaults written.
    void startAssistantServices();
    void getOSVersion();
    void getScreenRes();
    void createTimeZoneArray();
    void checkForReducedMotion();
    void lookUpLocalIPAddress();
    void setUpDeepLinkHost();
    QString resolveStyle(const QString &style) const;

    Preferences &m_prefs;
    DelegateWindows *m_windows = nullptr;
    Prompter *m_prompter = nullptr;
    Pasteboard *m_pasteboard = nullptr;
    InternetCheck *m_internet = nullptr;
    SystemNotifier *m_notifier = nullptr;
    SoundPlayer *m_sounds = nullptr;
    SystemAppearance *m_appearance = nullptr;
    bool m_captureStandardError = false;
    std::optional<QStringList> m_applicationDirs;
    std::optional<QString> m_defaultBrowserEntry;

    QString m_supportFolderPath, m_applicationSupportPath, m_fontsFolderPath, m_resourceRoot, m_appVersion;
    QStringList m_osVersion;
    QStringList m_installedSystemFonts;
    double m_screenScaleFactor = 1.0;
    bool m_darkInterface = true;
    bool m_reduceMotion = false;
    QList<QObject *> m_toolWindowList;
    QStringList m_browserBundleIDs, m_codeEditorBundleIDs, m_aiAssistantBundleIDs;
    QVariantList m_zundCategories, m_timeZoneList;
    QList<InstalledBrowser> m_installedBrowsers;
    QString m_defaultBrowser;
    int m_previewPort = 8080;
    QString m_localIPAddress;
    QVariantList m_zundLibraryList, m_customClassLibrary, m_iconLibrary, m_iconSets;
    QString m_chosenCodeEditor, m_chosenAIAssistantApp;
    bool m_useOutsideCodeEditor = false;
    bool m_startWindowIsOpen = false;
    bool m_startWindowCreated = false;
    bool m_bridgeRunning = false;
    bool m_documentWindowLoaded = false;
    bool m_relaunchOnExit = false;
    bool m_secondHalfDone = false;
    bool m_launchFinished = false;
    QStringList m_waitingFiles;
    std::unique_ptr<DeepLinkRouter> m_deepLinks;
};

} // namespace zunds
