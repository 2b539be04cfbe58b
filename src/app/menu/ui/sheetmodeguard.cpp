#include "app/menu/ui/sheetmodeguard.h"

#include "app/menu/menustate.h"
#include "sections/ui/feskbarview.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace zunds {

namespace {

// One application-wide filter: the web engine delivers the canvas's mouse
// events to a child widget it creates itself, so a filter on the view alone
// would not see them. The canvas refuses the pointer while a sheet is open
// and while the pointer is over the component bar.
class SheetModeMouseGuard : public QObject
{
public:
    explicit SheetModeMouseGuard(QWidget *view) : QObject(view), m_view(view) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!(sheetModeActive() || FeskBarView::pointerOverBar()) || !isMouseEvent(event->type()) || !m_view)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        return widget && (widget == m_view || m_view->isAncestorOf(widget));
    }

private:
    static bool isMouseEvent(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

    QPointer<QWidget> m_view;
};

} // namespace

void installSheetModeMouseGuard(QWidget *view)
{
    if (!view || !qApp)
        return;
    qApp->installEventFilter(new SheetModeMouseGuard(view));
}

} // namespace zunds
