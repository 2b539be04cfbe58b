/*
 * Wires one document window to the application around it, by storing callbacks in the document and
 * connecting signals to it. Sounds, clipboard text and notifications go out through AppDelegate,
 * which is looked up at each call because there may be none. Theme and focus changes and a lost
 * connection travel the other way, as scripts run on the canvas. A second call for the same window
 * would connect the signals again and run their handlers twice.
 */
#include "app/ui/documentappevents.h"

#include "app/delegate/appdelegate.h"
#include "app/document/appevents.h"
#include "app/document/zundsdocument.h"
#include "app/ui/mainappwindow.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptview.h"
#include "controls/ui/aibutton.h"
#include "platform/networkmonitor.h"
#include "platform/pasteboard.h"
#include "platform/preferences.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>
#include <memory>

namespace zunds {

Q_LOGGING_CATEGORY(lcDocumentEvents, "zunds.window.events")

namespace {

// Without a delegate the theme counts as light.
bool darkTheme()
{
    AppDelegate *delegate = AppDelegate::instance();
    return delegate && delegate->darkInterface();
}

void setThemeColour(ZundsDocument &document)
{
    const QString script = themeColourScript(darkTheme());
    for (ScriptView *view : document.projectWebViewsArray())
        document.executeJS(script, view);
}

} // namespace

void connectDocumentAppEvents(mainAppWindow &window)
{
    ZundsDocument &document = window.document();
    // The lambdas below outlive this call and copy this pointer. The document is also the context
    // object of their connections, so Qt drops those when it is destroyed.
    ZundsDocument *doc = &document;

    auto playSound = [](const QString &name) {
        if (AppDelegate *delegate = AppDelegate::instance())
            delegate->playSoundFile(name, 1.0);
    };
    document.setSoundPlayer(playSound);
    document.setPlainTextPasteboard([](const QString &text) {
        if (AppDelegate *delegate = AppDelegate::instance())
            return delegate->writeToPasteBoard(text);
        // Without a delegate a temporary pasteboard takes the text; the caller gets the write's
        // result either way.
        return ClipboardPasteboard().writeToPasteBoard(text);
    });
    document.setSystemNotifier([](const QString &text) {
        if (AppDelegate *delegate = AppDelegate::instance())
            delegate->requestSystemNotification(text);
    });
    aiButton::setDefaultSoundPlayer(playSound);
    // No haptic engine on this platform: the throttle still runs so callers
    // see the same pacing, and nothing is performed.
    document.setHapticFeedback(
        [] {
            AppDelegate *delegate = AppDelegate::instance();
            return delegate && delegate->prefs().boolValue(QStringLiteral("enableHapticFeedback"));
        },
        {});

    // Theme: every canvas when the theme changes, and each canvas once it is primed.
    if (AppDelegate *delegate = AppDelegate::instance())
        QObject::connect(delegate, &AppDelegate::changeAppColour, doc, [doc] { setThemeColour(*doc); });
    // The theme is read when the applier runs, not here, so a canvas primed after a theme change
    // gets the current one.
    document.setThemeApplier([doc](ScriptView *view) { doc->executeJS(themeColourScript(darkTheme()), view); });

    // Installed components changed: the canvas takes their styles again.
    NotificationBus::instance().addObserver(QStringLiteral("refreshExtensions"), doc,
                                            [doc](const QVariant &) { doc->refreshExtensions(); });

    // Online state: checked when a canvas is primed; watched for the rest of the run.
    document.setOnlineCheck([] {
        SystemInternetCheck check;
        return check.connectedToInternet();
    });
    auto *monitor = new NetworkMonitor(&window);
    QObject::connect(monitor, &NetworkMonitor::connectionBecameUnreachable, doc, [doc] {
        // The second argument is true while the canvas is not ready yet. An empty script means
        // there is nothing to run.
        const QString script = onlineFeatureAccessScript(false, !doc->canvasReady());
        if (!script.isEmpty())
            doc->executeJS(script);
    });
    QObject::connect(monitor, &NetworkMonitor::connectionBecameReachable, doc, [doc] {
        qCInfo(lcDocumentEvents) << "Internet connection is back";
        Q_EMIT doc->networkConnection(QStringLiteral("1"));
    });

    // Activation: time away with unsaved changes is not editing time; the
    // canvas learns when the window loses the focus.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, doc,
                     [doc](Qt::ApplicationState state) {
                         // Other states, such as hidden or suspended, change nothing.
                         if (state == Qt::ApplicationActive)
                             doc->applicationActiveChanged(true);
                         else if (state == Qt::ApplicationInactive)
                             doc->applicationActiveChanged(false);
                     });
    // Shared so that the value lasts from one focus change to the next.
    auto wasKey = std::make_shared<bool>(false);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, doc,
                     [doc, wasKey, w = &window](QWindow *focus) {
                         // The null test matters: focus is null when no window of the application
                         // has it, and windowHandle() can be null too. Going from this window to a
                         // tool window runs the script once; moving on to a second tool window
                         // finds wasKey false and runs nothing.
                         const bool isKey = focus && focus == w->windowHandle();
                         if (*wasKey && !isKey && doc->canvasReady())
                             doc->executeJS(QStringLiteral(
                                 "if (typeof appLostFocus === 'function') appLostFocus();"));
                         *wasKey = isKey;
                     });
}

} // namespace zunds
