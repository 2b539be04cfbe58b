/*
 * Keeps placed child widgets aligned as their parent resizes. The mask lives in a dynamic property
 * on the child; storing one also installs an event filter on the parent, which on a resize moves
 * each masked child to the frame autoresizedFrame returns. The edge and size setters read the
 * current mask, change it and store it back through the same path.
 */
#include "controls/ui/viewextensions.h"

#include "controls/controlgeometry.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

namespace zunds {

namespace {

constexpr char kMaskProperty[] = "zundsAutoresizingMask";

// Watches a parent and moves its masked children when it resizes.
class AutoresizingWatcher : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        auto *resize = static_cast<QResizeEvent *>(event);
        if (!resize->oldSize().isValid())
            return false;
        for (QObject *child : watched->children()) {
            auto *view = qobject_cast<QWidget *>(child);
            // A child takes part once a mask was stored, even a mask of 0; windows are skipped, as
            // their geometry is in screen coordinates.
            if (!view || view->isWindow() || !view->property(kMaskProperty).isValid())
                continue;
            const QRectF frame = autoresizedFrame(QRectF(view->geometry()), autoresizingMask(view),
                                                  QSizeF(resize->oldSize()), QSizeF(resize->size()));
            view->setGeometry(frame.toRect());
        }
        return false;
    }
};

// One watcher per parent, found by its name and owned by that parent. Only the parent at the time
// of the call is watched, so a view moved elsewhere needs its mask set again.
void watchParent(QWidget *view)
{
    QWidget *parent = view->parentWidget();
    const QString name = QStringLiteral("zundsAutoresizingWatcher");
    if (!parent || parent->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *watcher = new AutoresizingWatcher(parent);
    watcher->setObjectName(name);
    parent->installEventFilter(watcher);
}

// The function pointer type picks the overload that maps a mask to a mask, not the widget one of
// the same name.
void apply(QWidget *view, unsigned (*change)(unsigned, bool), bool fixed)
{
    if (!view)
        return;
    setAutoresizingMask(view, change(autoresizingMask(view), fixed));
}

} // namespace

unsigned autoresizingMask(const QWidget *view)
{
    return view ? view->property(kMaskProperty).toUInt() : 0;
}

void setAutoresizingMask(QWidget *view, unsigned mask)
{
    if (!view)
        return;
    view->setProperty(kMaskProperty, mask);
    watchParent(view);
}

void fixLeftEdge(QWidget *view, bool fixed)
{
    apply(view, &zunds::fixLeftEdge, fixed);
}

void fixWidth(QWidget *view, bool fixed)
{
    apply(view, &zunds::fixWidth, fixed);
}

void fixRightEdge(QWidget *view, bool fixed)
{
    apply(view, &zunds::fixRightEdge, fixed);
}

void fixTopEdge(QWidget *view, bool fixed)
{
    apply(view, &zunds::fixTopEdge, fixed);
}

void fixHeight(QWidget *view, bool fixed)
{
    apply(view, &zunds::fixHeight, fixed);
}

void fixBottomEdge(QWidget *view, bool fixed)
{
    apply(view, &zunds::fixBottomEdge, fixed);
}

void allowKeyWindow(QWidget *window)
{
    if (!window)
        return;
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    window->setFocusPolicy(Qt::StrongFocus);
}

} // namespace zunds
