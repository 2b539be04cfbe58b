#include "app/delegate/ui/applicationrunner.h"

#include "ai/generators/ondeviceimageservices.h"
#include "app/delegate/aiassistantconfig.h"
#include "app/delegate/appdelegate.h"
#include "app/delegate/deeplinkrouter.h"
#include "app/delegate/deeplinks.h"
#include "app/delegate/desktopentry.h"
#include "app/delegate/notificationfeed.h"
#include "app/delegate/relaunch.h"
#include "app/delegate/singleinstance.h"
#include "app/delegate/softwareupdate.h"
#include "app/delegate/ui/widgetdelegatewindows.h"
#include "app/ui/filemenu.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wiredeeplinks.h"
#include "app/ui/wireextensions.h"
#include "app/ui/wirepreview.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/wheelfocusguard.h"
#include "model/project/projectload.h"
#include "platform/appearance.h"
#include "platform/docktile.h"
#include "platform/pasteboard.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"
#include "platform/systemnotifier.h"
#include "platform/ui/qtprompter.h"
#include "platform/ui/qtsoundplayer.h"

#if __has_include("ai/bridge/bridgeserver.h")
#include "ai/bridge/bridgeserver.h"
#include "app/ui/windowbridgehost.h"
#define ZUNDS_HAVE_BRIDGE_SERVER 1
#endif

#include <QApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QtConcurrent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace zunds {

Q_LOGGING_CATEGORY(lcRunner, "zunds.app")

namespace {

int s_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(s_signalPipe[1], &byte, 1);
}

// SIGTERM (logout, shutdown, a test ending the run) and SIGINT end the
// program through its normal shut-down steps, but without the save prompts of
// the Quit command: nobody may be there to answer them, and a session that
// waits on a dialog never ends.
void quitOnTerminationSignals(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(s_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(s_signalPipe[0], &byte, 1);
        qCInfo(lcRunner) << "Quit requested by signal";
        // exit(), not quit(): quit() first offers every window a close, and
        // the document window answers a close by starting its save prompts.
        app.exit(0);
    });
    struct sigaction action
    {
    };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// Files and links handed over on the command line (the desktop passes a
// clicked `zundsapp:` link as an argument).
void splitArguments(const QStringList &arguments, QStringList *files, QStringList *links)
{
    for (const QString &argument : arguments.mid(1)) {
        if (isDeepLinkArgument(argument))
            *links << argument;
        else if (!argument.startsWith(QLatin1Char('-')))
            *files << argument;
    }
}

} // namespace

void followProgramTheme(AppDelegate &delegate)
{
    ControlTheme::instance().setAppDarkMode(delegate.darkInterface());
    QObject::connect(&delegate, &AppDelegate::changeAppColour, &delegate,
                     [&delegate] { ControlTheme::instance().setAppDarkMode(delegate.darkInterface()); });
}

int runZunds(QApplication &app)
{
    QApplication::setQuitOnLastWindowClosed(false);
    // A relaunched copy starts only once the run it replaces has ended.
    waitForEarlierRun(app.arguments());
    QStringList files, links;
    splitArguments(app.arguments(), &files, &links);

    SingleInstance instance(supportFolderPath());
    // `Zunds --preview-in-browser` asks the running copy and ends.
    if (app.arguments().contains(QStringLiteral("--preview-in-browser")))
        return instance.forwardPreviewInBrowser() ? 0 : 1;
    if (instance.forwardToRunning(files, links))
        return 0;
    if (!instance.listen() && instance.forwardToRunning(files, links))
        return 0; // another start won the race
    // The projects this run opens are read on other cores while it starts.
    for (const QString &file : std::as_const(files))
        if (file.endsWith(QLatin1String(".zund"), Qt::CaseInsensitive))
            readProjectFileAhead(file);

    Preferences prefs;
    AppDelegate delegate(prefs);
    QtPrompter prompter([&delegate] { return delegate.darkInterface(); });
    ClipboardPasteboard pasteboard;
    SystemInternetCheck internet;
    FreedesktopNotifier notifier;
    PortalAppearance appearance;
    QtSoundPlayer sounds;
    WidgetDelegateWindows windows(delegate);
    delegate.setWindows(&windows);
    delegate.setPrompter(&prompter);
    delegate.setPasteboard(&pasteboard);
    delegate.setInternetCheck(&internet);
    delegate.setNotifier(&notifier);
    delegate.setSystemAppearance(&appearance);
    delegate.setSoundPlayer(&sounds);
    NotificationFeed feed(prefs);
    windows.setNotificationFeed(&feed);
    // Every window and the task bar show the program's own icon.
    DockTile::instance().setDockIconState(QStringLiteral("normal"));
    SoftwareUpdater updater(prefs);
    windows.setSoftwareUpdater(&updater);
    delegate.hooks.checkForPushNotifications = [&feed, &delegate] {
        feed.checkForPushNotifications(delegate.connectedToInternet());
    };
    delegate.setCaptureStandardError(true);
    wireAIAssistantMCPConfig(delegate);
    installOnDeviceImageServices();

#ifdef ZUNDS_HAVE_BRIDGE_SERVER
    std::unique_ptr<BridgeServer> bridge;
    delegate.hooks.startBridgeServer = [&bridge](quint16 port) {
        if (!bridge)
            bridge = std::make_unique<BridgeServer>(port, &documentWindowBridgeHost());
        return bridge->start();
    };
    delegate.hooks.stopBridgeServer = [&bridge] {
        if (bridge)
            bridge->stop();
        bridge.reset();
    };
#endif

    QObject::connect(&instance, &SingleInstance::openRequested, &delegate, &AppDelegate::openFiles);
    QObject::connect(&instance, &SingleInstance::urlRequested, &delegate.deepLinks(),
                     &DeepLinkRouter::handleURLEvent);
    wireDeepLinks(delegate);
    delegate.hooks.registerURLSchemeHandler = [] {
        const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString program = QCoreApplication::applicationFilePath();
        (void)QtConcurrent::run([dataHome, program] {
            const SchemeRegistration result = registerZundsURLScheme(
                dataHome, program, [](const QString &name, const QStringList &args) {
                    return runCommandWithTimeout(name, args);
                });
            qCInfo(lcRunner).noquote() << result.message;
        });
    };
    // Run off the main thread by the delegate; the check itself reads its
    // feeds on the main thread's event loop, never blocking it.
    delegate.hooks.checkForFeskUpdates = [] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
            if (mainAppWindow *window = mainAppWindow::currentDocumentWindow())
                runFeskStartupCheck(*window);
        }, Qt::QueuedConnection);
    };
    connectDelegateToDocumentWindow(delegate);
    followProgramTheme(delegate);
    installAppStyle(app);
    installWheelFocusGuard(app);
    QObject::connect(&instance, &SingleInstance::previewInBrowserRequested, &delegate, [] {
        if (mainAppWindow *window = mainAppWindow::currentDocumentWindow())
            if (PreviewController *preview = PreviewController::of(*window))
                preview->previewInBrowserExternalTrigger();
    });
    QObject::connect(&instance, &SingleInstance::activateRequested, &delegate, [&delegate] {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        delegate.applicationShouldHandleReopen(
            std::any_of(windows.begin(), windows.end(), [](const QWindow *w) { return w->isVisible(); }));
    });
    // A quit closes the document window's projects first (each may ask to
    // save); the window ends the run after the last one, or a Cancel keeps it.
    delegate.hooks.applicationShouldTerminate = [] {
        mainAppWindow *window = mainAppWindow::currentDocumentWindow();
        return !window || window->applicationShouldTerminate();
    };
    delegate.hooks.quitForRelaunch = [] {
        mainAppWindow *window = mainAppWindow::currentDocumentWindow();
        return !window || window->quitForRelaunch();
    };
    QObject::connect(&delegate, &AppDelegate::quitRequested, &app, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    quitOnTerminationSignals(app);

    if (!files.isEmpty())
        delegate.prepareWaitingFileArray(files);
    // Parked until the start window is up.
    for (const QString &link : links)
        delegate.deepLinks().handleURLEvent(link);
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    const int status = app.exec();
    delegate.applicationWillTerminate();
    qCInfo(lcRunner) << "Zunds quit with status" << status;
    // The new copy waits for this process to end before it starts up.
    if (delegate.relaunchOnExit())
        startRelaunchedCopy(QCoreApplication::applicationFilePath(), QCoreApplication::applicationPid());
    return status;
}

} // namespace zunds
