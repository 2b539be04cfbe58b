/*
 * Mirrors one widget's parent, geometry and stacking onto a second one, through an event filter on
 * both and on their container. A change of parent goes through followCanvas, which reparents,
 * moves the watch, reframes and restacks; a change of geometry needs only reframe. Setting the
 * geometry sends events back into the same filter, and the equality test in reframe ends that
 * loop.
 */
#include "platform/ui/canvascompanion.h"

#include <QEvent>
#include <QTimer>

namespace zunds {

// Takes the companion over; the QPointer notices if a parent widget deletes it first. With a null
// companion no filter is installed.
CanvasCompanion::CanvasCompanion(QWidget *canvas, std::unique_ptr<QWidget> companion)
    : QObject(canvas), m_canvas(canvas), m_companion(companion.release())
{
    setObjectName(QStringLiteral("canvasCompanion"));
    if (!m_companion)
        return;
    m_companion->hide();
    followCanvas();
    m_canvas->installEventFilter(this);
    m_companion->installEventFilter(this);
}

CanvasCompanion::~CanvasCompanion()
{
    // When the canvas is deleting its children, events of the dying companion must not reach the
    // filter, which would read the canvas.
    if (m_companion)
        m_companion->removeEventFilter(this);
    delete m_companion.data();
}

void CanvasCompanion::followCanvas()
{
    if (!m_companion)
        return;
    QWidget *container = m_canvas->parentWidget();
    if (m_companion->parentWidget() != container) {
        // Changing the parent hides a widget; one shown in the canvas's
        // place stays shown in its new place.
        const bool shown = !m_companion->isHidden();
        m_companion->setParent(container);
        if (shown && container)
            m_companion->show();
    }
    // Done for a null container too, so that the old one is no longer listened to.
    watchContainer(container);
    if (!container)
        return;
    reframe();
    m_companion->stackUnder(m_canvas);
}

// Geometry is relative to the parent, so the canvas's frame means nothing to the companion until
// both share one.
void CanvasCompanion::reframe()
{
    if (!m_companion || !m_canvas->parentWidget() || m_companion->parentWidget() != m_canvas->parentWidget())
        return;
    if (m_companion->geometry() != m_canvas->geometry())
        m_companion->setGeometry(m_canvas->geometry());
}

void CanvasCompanion::watchContainer(QWidget *container)
{
    if (m_container == container)
        return;
    if (m_container)
        m_container->removeEventFilter(this);
    m_container = container;
    if (m_container)
        m_container->installEventFilter(this);
}

bool CanvasCompanion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && watched != m_canvas) {
        // The container places its children in its own resize handling,
        // after this filter: take the canvas's frame once that is done.
        if (event->type() == QEvent::Resize && !m_reframePending) {
            // The flag folds a burst of resizes into one reframe.
            m_reframePending = true;
            QTimer::singleShot(0, this, [this] {
                m_reframePending = false;
                reframe();
            });
        }
        return QObject::eventFilter(watched, event);
    }
    // Reached for the canvas and the companion alike, so a layout that moves the companion is
    // corrected here.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        reframe();
        break;
    case QEvent::ParentChange:
        if (watched == m_canvas)
            followCanvas();
        break;
    case QEvent::ZOrderChange:
        // The companion's own restacking is ignored, so stackUnder does not set itself off again.
        if (watched == m_canvas && m_companion && m_companion->parentWidget() == m_canvas->parentWidget() &&
            m_canvas->parentWidget())
            m_companion->stackUnder(m_canvas);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zunds
