/*
 * Watches the application's event stream on behalf of one document window and never consumes an
 * event: eventFilter returns false on all its paths. A mouse press aimed at a widget of that
 * window is described as a set of facts, a free function turns the facts into actions, and
 * routeMouseDown carries them out on the window and the document. Presses and releases of modifier
 * keys become scripts run through the document. The last event seen and the last modifier set are
 * remembered, so that repeats do no work.
 */
#include "app/shell/ui/documenteventrouter.h"

#include "app/document/zundsdocument.h"
#include "app/shell/shellflags.h"
#include "platform/ui/webcanvasview.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWebEngineView>

namespace zunds {

namespace {
// The search starts at the widget itself, so a hit directly on a T counts as enclosed. A null
// widget gives nullptr, which callers rely on when nothing has the focus.
template <typename T> T *enclosing(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *match = qobject_cast<T *>(w))
            return match;
    return nullptr;
}

Qt::KeyboardModifier modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}
} // namespace

DocumentEventRouter::DocumentEventRouter(QWidget *documentWindow, ZundsDocument *document, QObject *parent)
    : QObject(parent), m_window(documentWindow), m_document(document)
{
    // A filter on the application object sees events for widgets of other windows too, so the
    // handlers must check the window themselves where it matters.
    qApp->installEventFilter(this);
}

DocumentEventRouter::~DocumentEventRouter()
{
    // qApp is null once the application object is gone, which can happen before this destructor
    // runs.
    if (qApp)
        qApp->removeEventFilter(this);
}

MouseDownFacts DocumentEventRouter::factsFor(QWidget *hit, const QMouseEvent &event) const
{
    MouseDownFacts facts;
    facts.leftButton = event.button() == Qt::LeftButton;
    facts.rightButton = event.button() == Qt::RightButton;
    facts.windowIsKey = m_window && m_window->isActiveWindow();
    facts.hitIsWebView = enclosing<QWebEngineView>(hit) != nullptr;
    if (auto *canvas = enclosing<WebCanvasView>(hit)) {
        facts.hitIsCanvas = true;
        facts.hitProjectID = canvas->projectID();
        facts.hitIsActiveCanvas = m_document && m_document->WKwebCanvas() == canvas;
    }
    if (m_document)
        facts.activeProjectID = m_document->activeOpenProjectID();
    facts.duplicateWindowOpen = shellFlags().duplicateWindowOpen;
    facts.findMatchesShown = shellFlags().findMatchesShown;
    // Runs after the facts above are filled in, so the callback can add to them or overwrite them.
    if (completeFacts)
        completeFacts(hit, facts);
    return facts;
}

void DocumentEventRouter::routeMouseDown(QWidget *hit, const QMouseEvent &event)
{
    ++m_routed;
    // The zunds:: prefix is required: inside this method the plain name finds the member function,
    // not the free one that decides the actions.
    const MouseDownActions actions = zunds::routeMouseDown(factsFor(hit, event));
    if (actions.makeDocumentWindowKey && m_window)
        m_window->activateWindow();
    if (!actions.selectProjectID.isEmpty() && m_document)
        m_document->selectProjectWithID(actions.selectProjectID);
    // The program's own warning sound, silent when sound effects are off.
    if (actions.playRefusalSound && m_document)
        m_document->playSound(QStringLiteral("Funk"));
    if (actions.resetFindMatches && m_document)
        m_document->executeJS(QStringLiteral("resetMatches();"));
    // The callback gets the whole set of actions, including those already carried out above, and
    // comes after them.
    if (performActions)
        performActions(actions);
}

void DocumentEventRouter::modifiersChanged(Qt::KeyboardModifiers modifiers)
{
    // A repeated modifier set sends no scripts. Meta is part of this comparison although it is not
    // handed to modifierKeyScripts, so a change of Meta alone still goes through.
    if (!m_document || modifiers == m_lastModifiers)
        return;
    m_lastModifiers = modifiers;
    // The focus is elsewhere when a window is active and its focus is not a
    // canvas.
    QWidget *focus = QApplication::focusWidget();
    // With an active window but no focus widget this is true, because enclosing() returns nullptr
    // for null. With no active window it is false.
    const bool focusElsewhere = QApplication::activeWindow() && !enclosing<WebCanvasView>(focus);
    for (const QString &script :
         modifierKeyScripts(modifiers & Qt::ControlModifier, modifiers & Qt::AltModifier,
                            modifiers & Qt::ShiftModifier, focusElsewhere))
        m_document->executeJS(script);
}

bool DocumentEventRouter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Handled before the repeat check below, so dragEntered may be called more than once during a
    // drag, and its receiver has to tolerate that.
    if (type == QEvent::DragEnter) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (dragEntered && widget && m_window && widget->window() == m_window) {
            const QMimeData *data = static_cast<QDragEnterEvent *>(event)->mimeData();
            dragEntered(data && data->hasUrls());
        }
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // An event that travels up to parent widgets passes here once per widget
    // (as a copy with the same time stamp): act on it once.
    const auto *input = static_cast<const QInputEvent *>(event);
    QPointF where;
    int detail = 0;
    if (type == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        where = mouse->globalPosition();
        detail = int(mouse->button());
    } else {
        detail = static_cast<const QKeyEvent *>(event)->key();
    }
    // All four values must match for an event to count as a repeat. Pressing and releasing Shift
    // differ in type, so both go on. For keys the position stays at (0, 0) and the key code tells
    // them apart.
    if (input->timestamp() == m_lastTimestamp && int(type) == m_lastType && where == m_lastPosition &&
        detail == m_lastDetail)
        return false;
    m_lastTimestamp = input->timestamp();
    m_lastType = int(type);
    m_lastPosition = where;
    m_lastDetail = detail;

    if (type == QEvent::MouseButtonPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && m_window && widget->window() == m_window)
            routeMouseDown(widget, *static_cast<QMouseEvent *>(event));
        return false;
    }
    const auto *key = static_cast<const QKeyEvent *>(event);
    const Qt::KeyboardModifier changed = modifierOfKey(key->key());
    // Other keys stop here. There is no window check for keys, so modifiers pressed in a tool
    // window reach the document as well.
    if (changed == Qt::NoModifier)
        return false;
    Qt::KeyboardModifiers modifiers = key->modifiers();
    // The event's own flags may not yet reflect the key that changed, so its flag is set from the
    // event type. Releasing Control while Shift is held gives Shift alone, whether or not the
    // event still lists Control.
    modifiers.setFlag(changed, type == QEvent::KeyPress);
    modifiersChanged(modifiers);
    return false;
}

} // namespace zunds
