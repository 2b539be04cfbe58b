#include "controls/ui/wheelfocusguard.h"

#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/valuefields.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace zunds {

namespace {

// Set on a control while the focus it has came from the user (a click,
// Tab, a shortcut), not from a page of a sheet handing it on.
const char kUserFocus[] = "zundsUserGaveFocus";

bool holdsKeyboardFocus(const QWidget *control)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus)) && control->property(kUserFocus).toBool();
}

// The control a wheel event over `receiver` would change: the receiver or
// the control it is part of (a spin box's line edit), within its pane.
QWidget *wheelControlAt(QWidget *receiver)
{
    for (QWidget *w = receiver; w; w = w->parentWidget()) {
        if (takesWheelOnlyWithFocus(w))
            return w;
        if (w->isWindow() || qobject_cast<QAbstractScrollArea *>(w))
            return nullptr;
    }
    return nullptr;
}

void noteFocusChange(QWidget *control, const QFocusEvent *event)
{
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        // Back from the control's own list, or from another window: the
        // focus is what it was.
        return;
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        control->setProperty(kUserFocus, event->gotFocus());
        return;
    default:
        control->setProperty(kUserFocus, false);
        return;
    }
}

// Hands the wheel to the panes around `control`, innermost first, until one
// of them scrolls.
void scrollPanesAround(QWidget *control, const QWheelEvent *event)
{
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
        if (auto *pane = qobject_cast<QAbstractScrollArea *>(w)) {
            QWidget *port = pane->viewport();
            QWheelEvent copy(port->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                             event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                             event->phase(), event->inverted(), event->source());
            QCoreApplication::sendEvent(port, &copy);
            if (copy.isAccepted())
                return;
        }
        if (w->isWindow())
            return;
    }
}

class WheelFocusGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            // A control that a wheel would focus is focused by clicks and
            // keys only.
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w->focusPolicy() == Qt::WheelFocus && takesWheelOnlyWithFocus(w))
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (QWidget *control = wheelControlAt(static_cast<QWidget *>(watched)))
                noteFocusChange(control, static_cast<QFocusEvent *>(event));
            return false;
        }
        if (event->type() != QEvent::Wheel)
            return false;
        QWidget *control = wheelControlAt(static_cast<QWidget *>(watched));
        if (!control || holdsKeyboardFocus(control))
            return false;
        scrollPanesAround(control, static_cast<QWheelEvent *>(event));
        event->accept();
        return true;
    }
};

} // namespace

bool takesWheelOnlyWithFocus(const QWidget *widget)
{
    if (!widget || qobject_cast<const QScrollBar *>(widget))
        return false;
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const appSegmentedControl *>(widget) ||
           qobject_cast<const dragTextField *>(widget);
}

bool takesWheelNow(const QWidget *control)
{
    return control && holdsKeyboardFocus(control);
}

void installWheelFocusGuard(QApplication &app)
{
    static QPointer<WheelFocusGuard> installed;
    if (installed)
        return;
    installed = new WheelFocusGuard(&app);
    app.installEventFilter(installed);
}

} // namespace zunds
