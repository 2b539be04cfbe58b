/*
 * Makes the terms, setup, start and preferences windows on demand, brings them to the front and
 * wires their signals to the application delegate. QPointer members track the windows, so one that
 * has been destroyed reads as null and is made again at the next request. The start window also
 * joins the notification feed and the software updater: their signals reach it from here, and its
 * update request goes back to the updater. These connections are made only together with the
 * window, so feed and updater must be set before the first openStartWindow().
 */
#include "app/delegate/ui/widgetdelegatewindows.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/notificationfeed.h"
#include "app/delegate/softwareupdate.h"
#include "app/delegate/ui/setupwindow.h"
#include "app/delegate/ui/softwareupdatewindow.h"
#include "app/delegate/ui/startwindow.h"
#include "app/delegate/ui/termswindow.h"
#include "app/help/ui/helpwindows.h"
#include "app/menu/ui/mainmenu.h"
#include "app/prefs/ui/prefswindow.h"

#include <QApplication>
#include <QEvent>

namespace zunds {

namespace {
// show() alone leaves a window that is already visible where it is in the stacking order, so it is
// also raised and asked to take the keyboard focus.
void raise(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// While only the start window is up, the main menu offers no document
// commands: its menus close when the window shows and reopen when it goes.
class StartWindowMenuState : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            hideMenuItems();
        else if (event->type() == QEvent::Hide)
            delegateEnableMenuItems();
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

WidgetDelegateWindows::WidgetDelegateWindows(AppDelegate &delegate) : m_delegate(delegate)
{
    m_prefsConnection =
        QObject::connect(&delegate, &AppDelegate::prefsRequested, &delegate, [this] { openPrefsWindow(); });
}

WidgetDelegateWindows::~WidgetDelegateWindows()
{
    // The lambda behind this connection captures this object but has the delegate as its context,
    // so left connected it could run after this object is gone.
    QObject::disconnect(m_prefsConnection);
    delete m_terms.data();
    delete m_setup.data();
    delete m_start.data();
    delete m_prefs.data();
}

void WidgetDelegateWindows::setNotificationFeed(NotificationFeed *feed)
{
    m_feed = feed;
}

void WidgetDelegateWindows::setSoftwareUpdater(SoftwareUpdater *updater)
{
    m_updater = updater;
}

SoftwareUpdateWindow *WidgetDelegateWindows::softwareUpdateWindow() const
{
    return m_updateWindow.data();
}

PrefsWindow *WidgetDelegateWindows::prefsWindow() const
{
    return m_prefs.data();
}

void WidgetDelegateWindows::openPrefsWindow()
{
    if (!m_prefs)
        m_prefs = new PrefsWindow(m_delegate);
    raise(m_prefs);
}

TermsWindow *WidgetDelegateWindows::termsWindow() const
{
    return m_terms.data();
}
SetupWindow *WidgetDelegateWindows::setupWindow() const
{
    return m_setup.data();
}
StartWindow *WidgetDelegateWindows::startWindow() const
{
    return m_start.data();
}

void WidgetDelegateWindows::showTermsWindow()
{
    if (!m_terms) {
        m_terms = new TermsWindow;
        // Queued, so the delegate acts from the event loop after the button handler and close()
        // have returned, not in the middle of the window's own code.
        QObject::connect(m_terms, &TermsWindow::agreed, &m_delegate, &AppDelegate::agreeToTerms,
                         Qt::QueuedConnection);
        QObject::connect(m_terms, &TermsWindow::declined, &m_delegate, &AppDelegate::termsDeclined,
                         Qt::QueuedConnection);
    }
    raise(m_terms);
}

void WidgetDelegateWindows::openSetUpWindow()
{
    if (!m_setup) {
        m_setup = new SetupWindow(m_delegate);
        QObject::connect(m_setup, &SetupWindow::finished, &m_delegate, &AppDelegate::setupWindowFinished,
                         Qt::QueuedConnection);
    }
    raise(m_setup);
}

void WidgetDelegateWindows::openStartWindow()
{
    if (!m_start) {
        m_start = new StartWindow(m_delegate);
        QObject::connect(m_start, &StartWindow::preferencesRequested, &m_delegate, &AppDelegate::openPrefs);
        QObject::connect(m_start, &StartWindow::academyRequested, m_start, [] { showAcademyWindow(); });
        // Installed before the first raise(), so the filter sees the first Show event; the start
        // window is its parent and deletes it with itself.
        m_start->installEventFilter(new StartWindowMenuState(m_start));
        if (m_feed) {
            QPointer<NotificationFeed> feed = m_feed;
            QObject::connect(m_feed, &NotificationFeed::refreshPushNotifications, m_start, [this, feed] {
                if (feed && m_start)
                    m_start->checkForPushNotifications(feed->pushNotifications());
            });
        }
        if (m_updater) {
            QObject::connect(m_updater, &SoftwareUpdater::validUpdateFound, m_start,
                             [this] { m_start->updateAvailable(); });
            QObject::connect(m_start, &StartWindow::updateCheckRequested, m_updater,
                             &SoftwareUpdater::checkForUpdatesInBackground);
            QObject::connect(m_updater, &SoftwareUpdater::updateInterfaceRequested, m_start,
                             [this](const SoftwareUpdate &update) {
                                 // One update window at a time: an earlier one is deleted before
                                 // its successor is made, and with none left the pointer is null
                                 // and the delete does nothing.
                                 delete m_updateWindow.data();
                                 m_updateWindow = new SoftwareUpdateWindow(
                                     update, m_delegate.appVersion(), m_delegate.darkInterface(), m_start);
                                 raise(m_updateWindow);
                             });
            // Once, when the window is made: a quiet look at the feed.
            m_updater->checkForUpdateInformation();
        }
    }
    // The signal only reports later refreshes, so the notices the feed already holds are handed
    // over at each opening.
    if (m_feed)
        m_start->checkForPushNotifications(m_feed->pushNotifications());
    raise(m_start);
    m_start->refreshRecentFilesList();
}

void WidgetDelegateWindows::closeStartWindow()
{
    if (m_start)
        m_start->closeWindow();
}

bool WidgetDelegateWindows::bringToFront()
{
    // The first visible window in this order wins: with terms and setup both showing, only the
    // terms window is raised.
    for (QWidget *window : {static_cast<QWidget *>(m_terms.data()), static_cast<QWidget *>(m_setup.data()),
                            static_cast<QWidget *>(m_start.data())}) {
        if (window && window->isVisible()) {
            raise(window);
            return true;
        }
    }
    // Another window of the program shows (the document window, a project
    // window): it comes forward, and the start window stays closed.
    QWidget *shown = QApplication::activeWindow();
    // activeWindow() is null while another program has the focus, so the top-level widgets are
    // searched; the exact type test passes over dialogs, tool windows and popups, whose window
    // types differ from Qt::Window.
    if (!shown || !shown->isVisible()) {
        shown = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowType() == Qt::Window) {
                shown = widget;
                break;
            }
        }
    }
    if (!shown)
        return false;
    raise(shown);
    return true;
}

} // namespace zunds
