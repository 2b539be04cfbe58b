/*
 * Follows a window through an event filter, bringing back its stored frame at the first show and
 * saving it once moves and resizes settle. Each move or resize restarts a single-shot timer, so a
 * whole drag normally ends in one write.
 */
#include "app/shell/ui/windowrestorable.h"

#include "app/shell/framememory.h"
#include "app/shell/ui/toolwindow.h"
#include "platform/preferences.h"

#include <QEvent>
#include <QWidget>

namespace zunds {

appWindowRestorable::appWindowRestorable(QWidget *window, const QString &frameAutosaveName)
    : QObject(window), m_window(window), m_autosaveName(frameAutosaveName)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(300); // the end of a move or live resize
    connect(&m_saveTimer, &QTimer::timeout, this, &appWindowRestorable::saveWindowFrame);
    if (window)
        window->installEventFilter(this);
}

void appWindowRestorable::saveWindowFrame()
{
    // Full-screen and maximised geometry is not written, so the last normal frame stays in the
    // preferences.
    if (!m_window || m_autosaveName.isEmpty() || !m_window->screen() || m_window->isFullScreen() ||
        m_window->isMaximized())
        return;
    Preferences prefs;
    zunds::saveWindowFrame(prefs, m_autosaveName, m_window->geometry(), screenIdentifier(m_window->screen()));
}

void appWindowRestorable::restoreWindowFrame()
{
    if (!m_window)
        return;
    if (const auto frame = restoredWindowFrame(Preferences(), m_autosaveName, connectedScreens()))
        m_window->setGeometry(*frame);
}

bool appWindowRestorable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
            if (!m_restored) {
                m_restored = true;
                restoreWindowFrame();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Geometry changes before the first show are ignored; saving them could overwrite the
            // stored frame before it has been read.
            if (m_restored && m_window->isVisible())
                m_saveTimer.start();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zunds
