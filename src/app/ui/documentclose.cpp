// Closing the document window and quitting: both close the project tabs one
// after another through the close chain; the window itself never closes
// while a tab is open.
#include "app/delegate/appdelegate.h"
#include "app/shell/toolwindowopeners.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "platform/preferences.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcWindowClose, "zunds.window.close")

void mainAppWindow::requestClose()
{
    m_tabs->closeChain().closeMainWindow();
}

bool mainAppWindow::applicationShouldTerminate()
{
    return m_tabs->closeChain().applicationShouldTerminate(isVisible());
}

bool mainAppWindow::quitForRelaunch()
{
    ProjectCloseChain &chain = m_tabs->closeChain();
    chain.relaunchPending = true;
    if (applicationShouldTerminate()) {
        chain.relaunchPending = false;
        return true;
    }
    return false;
}

void mainAppWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closeAccepted) {
        // The close button closes the tabs first; the chain closes the window
        // after the last one, or stops at a Cancel.
        // Queued: the chain may close the window itself, which it cannot do
        // from inside this close event.
        event->ignore();
        QMetaObject::invokeMethod(this, &mainAppWindow::requestClose, Qt::QueuedConnection);
        return;
    }
    m_closeAccepted = false;
    QMainWindow::closeEvent(event);
    qCInfo(lcWindowClose) << "Document window closed";
    // The tool windows remember whether they were open, then close with it.
    ToolWindowOpeners &tools = ToolWindowOpeners::instance();
    withProgramPreferences([&tools](Preferences &prefs) { tools.storeCurrentWindowStates(prefs); });
    tools.closeAllWindows(false);
    // The start window comes back for the next project.
    if (AppDelegate *delegate = AppDelegate::instance())
        QMetaObject::invokeMethod(delegate, &AppDelegate::OASW, Qt::QueuedConnection);
}

void withProgramPreferences(const std::function<void(Preferences &)> &use)
{
    if (AppDelegate *delegate = AppDelegate::instance()) {
        use(delegate->prefs());
        return;
    }
    Preferences prefs;
    use(prefs);
}

void requestApplicationQuit()
{
    if (AppDelegate *delegate = AppDelegate::instance()) {
        delegate->requestQuit();
        return;
    }
    mainAppWindow *window = mainAppWindow::currentDocumentWindow();
    if (!window || window->applicationShouldTerminate())
        QCoreApplication::exit(0);
}

} // namespace zunds
