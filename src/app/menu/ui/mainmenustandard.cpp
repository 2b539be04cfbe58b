// The commands every window answers the same way: editing in the focused
// widget, the window commands, and the keyboard shortcuts overlay.
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/menu/ui/shortcutswindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QWebEngineView>

namespace zunds {

namespace mc = menucommand;

namespace {

QWebEnginePage::WebAction webAction(const QString &command)
{
    if (command == QLatin1String(mc::undo))
        return QWebEnginePage::Undo;
    if (command == QLatin1String(mc::redo))
        return QWebEnginePage::Redo;
    if (command == QLatin1String(mc::cut))
        return QWebEnginePage::Cut;
    if (command == QLatin1String(mc::copy))
        return QWebEnginePage::Copy;
    if (command == QLatin1String(mc::paste))
        return QWebEnginePage::Paste;
    if (command == QLatin1String(mc::selectAll))
        return QWebEnginePage::SelectAll;
    return QWebEnginePage::NoWebAction;
}

} // namespace

bool routeEditCommand(const QString &command)
{
    const QWebEnginePage::WebAction action = webAction(command);
    if (action == QWebEnginePage::NoWebAction)
        return false;
    const QByteArray slot = command.toLatin1() + "()";
    // The focus may sit in a child of the view that takes the command (the
    // web engine's render widget inside its view).
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        // A view with its own slot (the canvas's copy and paste) comes first.
        if (widget->metaObject()->indexOfSlot(slot.constData()) >= 0)
            return QMetaObject::invokeMethod(widget, command.toLatin1().constData());
        if (auto *web = qobject_cast<QWebEngineView *>(widget)) {
            web->triggerPageAction(action);
            return true;
        }
        if (widget->isWindow())
            break;
    }
    return false;
}

void MainMenu::addStandardHandlers()
{
    auto addIfMissing = [this](const char *command, std::function<void()> run) {
        const QString id = QString::fromLatin1(command);
        if (!m_handlers.commands.contains(id))
            m_handlers.set(id, std::move(run));
    };
    for (const char *command : {mc::undo, mc::redo, mc::cut, mc::copy, mc::paste, mc::selectAll})
        addIfMissing(command, [command] { routeEditCommand(QString::fromLatin1(command)); });

    // Window commands act on the active window (a tool window or the
    // document window), falling back to the window that owns the menu.
    auto target = [this]() -> QWidget * {
        if (QWidget *active = QApplication::activeWindow())
            return active;
        return m_window.data();
    };
    addIfMissing(mc::minimize, [target] {
        if (QWidget *w = target())
            w->showMinimized();
    });
    addIfMissing(mc::toggleFullScreen, [target] {
        if (QWidget *w = target())
            w->isFullScreen() ? w->showNormal() : w->showFullScreen();
    });
    addIfMissing(mc::zoomWindow, [target] {
        if (QWidget *w = target())
            w->isMaximized() ? w->showNormal() : w->showMaximized();
    });
    for (const char *command : {mc::closeWindow, mc::performClose})
        addIfMissing(command, [target] {
            if (QWidget *w = target())
                w->close();
        });
    addIfMissing(mc::showKeyboardShortcuts, [this] {
        if (!m_window)
            return;
        if (!m_shortcutsOverlay) {
            auto *overlay = new shortcutsWindow(*this, m_window);
            connect(overlay, &shortcutsWindow::closeRequested, overlay, &QWidget::hide);
            m_shortcutsOverlay = overlay;
        }
        if (m_shortcutsOverlay->isVisible()) {
            m_shortcutsOverlay->hide();
            return;
        }
        auto *overlay = static_cast<shortcutsWindow *>(m_shortcutsOverlay.data());
        overlay->reloadShortcuts();
        overlay->adjustSize();
        const QRect area = m_window->rect();
        overlay->move(area.center() - overlay->rect().center());
        overlay->show();
        overlay->raise();
    });
}

} // namespace zunds
