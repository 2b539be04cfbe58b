#include "app/shell/ui/toolwindow.h"
#include "app/shell/windowcontrols.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>

namespace zunds {

namespace {

appPanelWindow *toolWindowOf(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    return qobject_cast<appPanelWindow *>(widget->window());
}

// Sees every click, key press and pop-up of the program once, before it is
// delivered, and tells the tool window it happens in. A click on a child
// widget never reaches the window's own handlers, so this is where a
// sub-window learns it was clicked.
class ToolWindowInputMonitor : public QObject
{
public:
    explicit ToolWindowInputMonitor(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            inputEvent(watched, event);
            break;
        case QEvent::Show:
        case QEvent::Hide:
            popupVisibility(watched, event->type() == QEvent::Show);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void inputEvent(QObject *watched, QEvent *event)
    {
        // An event that a widget ignores travels up through its parents (a
        // mouse event as a copy in the parent's coordinates), with the same
        // time stamp, button or key and screen position.
        const auto *input = static_cast<QInputEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        const int detail = event->type() == QEvent::KeyPress
                               ? static_cast<QKeyEvent *>(event)->key()
                               : int(static_cast<QMouseEvent *>(event)->button());
        const QPointF where = event->type() == QEvent::KeyPress
                                  ? QPointF()
                                  : static_cast<QMouseEvent *>(event)->globalPosition();
        if (widget && m_lastReceiver && widget != m_lastReceiver && widget->isAncestorOf(m_lastReceiver) &&
            input->timestamp() == m_lastTimestamp && event->type() == m_lastType && detail == m_lastDetail &&
            where == m_lastPosition) {
            m_lastReceiver = widget;
            return;
        }
        appPanelWindow *window = toolWindowOf(watched);
        if (!window)
            return;
        m_lastTimestamp = input->timestamp();
        m_lastType = event->type();
        m_lastDetail = detail;
        m_lastPosition = where;
        m_lastReceiver = widget;
        ToolWindowInput kind = ToolWindowInput::KeyDown;
        if (event->type() != QEvent::KeyPress) {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            kind = button == Qt::LeftButton    ? ToolWindowInput::LeftMouseDown
                   : button == Qt::RightButton ? ToolWindowInput::RightMouseDown
                                               : ToolWindowInput::OtherMouseDown;
        }
        const ToolWindowInputActions actions =
            toolWindowInputActions(window->kind(), kind, window->isActiveWindow());
        if (actions.endDictation && window->endDictation)
            window->endDictation();
        if (actions.makeKeyAndOrderFront)
            window->makeKeyAndOrderFront();
    }

    // A pop-up (menu, popover, combo box list) or a sheet (a modal dialog,
    // however it was opened) of a tool window keeps that window from
    // dimming while it shows: opening a sheet takes the pointer out of the
    // window, which would otherwise dim behind its own sheet.
    static void popupVisibility(QObject *watched, bool shown)
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->isWindow() || !widget->parentWidget())
            return;
        const bool popup = widget->windowType() == Qt::Popup;
        const bool sheet = qobject_cast<QDialog *>(widget) && widget->windowModality() != Qt::NonModal;
        if (!popup && !sheet)
            return;
        appPanelWindow *window = toolWindowOf(widget->parentWidget());
        if (!window)
            return;
        window->preventDimming = shown;
        if (shown && sheet)
            window->clearWindowExitTimer();
    }

    quint64 m_lastTimestamp = 0;
    QEvent::Type m_lastType = QEvent::None;
    int m_lastDetail = 0;
    QPointF m_lastPosition;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace

void installToolWindowInputMonitor()
{
    static ToolWindowInputMonitor *monitor = nullptr;
    if (monitor || !qApp)
        return;
    monitor = new ToolWindowInputMonitor(qApp);
    qApp->installEventFilter(monitor);
}

} // namespace zunds
