/*
 * Catches keys meant for a web view while holding is on, through an event filter on the view and
 * its direct child widgets. They are kept either as cloned key events in their order or as pieces
 * of text with Backspace already applied. Each take function empties its own store and leaves
 * holding switched as it was.
 */
#include "platform/ui/heldtyping.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWebEngineView>

#include <algorithm>
#include <utility>

namespace zunds {

HeldTyping::HeldTyping(QWebEngineView *view) : QObject(view), m_view(view)
{
    // The view hands the keyboard to a child widget of its own, made once
    // a page starts loading: every child is watched as it comes.
    m_view->installEventFilter(this);
    // Children that already exist have sent their ChildAdded event, so they are picked up here.
    for (QWidget *child : m_view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
}

QStringList HeldTyping::take()
{
    return std::exchange(m_typed, {});
}

std::vector<std::unique_ptr<QKeyEvent>> HeldTyping::takeKeyEvents()
{
    return std::exchange(m_keys, {});
}

bool HeldTyping::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
    } else if (m_holding && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
               (watched == m_view || watched->parent() == m_view)) {
        if (m_keepsKeyEvents) {
            // The original event ends with its delivery, so a copy is kept; releases are kept too,
            // so presses stay paired.
            m_keys.emplace_back(static_cast<QKeyEvent *>(event->clone()));
            return true;
        }
        // In text form, releases and the presses that hold() declines go on to the view.
        if (event->type() == QEvent::KeyPress && hold(*static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool HeldTyping::hold(const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // After a, b and Backspace only a is left; with nothing held, Backspace goes to the view.
    if (key.key() == Qt::Key_Backspace) {
        if (m_typed.isEmpty())
            return false;
        m_typed.removeLast();
        return true;
    }
    // Tab and Escape carry control characters and arrow keys carry no text, so none of them is
    // held.
    QString text;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        text = QStringLiteral("\n");
    else if (const QString typed = key.text();
             !typed.isEmpty() &&
             std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.isPrint(); }))
        text = typed;
    if (text.isEmpty())
        return false;
    m_typed << text;
    return true;
}

} // namespace zunds
