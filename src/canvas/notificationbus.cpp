/*
 * Keeps lists of callbacks under notification names and runs a name's callbacks when something is
 * posted to it. Observers tied to a destroyed object are skipped, and a post prunes them from the
 * list it delivers to.
 */
#include "canvas/notificationbus.h"

namespace zunds {

NotificationBus &NotificationBus::instance()
{
    static NotificationBus bus;
    return bus;
}

int NotificationBus::addObserver(const QString &name, QObject *context, Handler handler)
{
    Observer observer;
    observer.id = m_nextID++;
    observer.context = context;
    // Remembered separately because the QPointer turns null when its object dies, which would
    // otherwise look like an observer added without a context.
    observer.hasContext = context != nullptr;
    observer.handler = std::move(handler);
    m_observers[name].append(std::move(observer));
    return m_observers[name].constLast().id;
}

void NotificationBus::removeObserver(int id)
{
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it)
        it->removeIf([id](const Observer &o) { return o.id == id; });
}

void NotificationBus::removeObservers(QObject *context)
{
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it)
        it->removeIf([context](const Observer &o) { return o.hasContext && o.context == context; });
}

void NotificationBus::post(const QString &name, const QVariant &object)
{
    auto found = m_observers.find(name);
    if (found == m_observers.end())
        return;
    // Observers whose context is gone are dropped before delivery.
    found->removeIf([](const Observer &o) { return o.hasContext && !o.context; });
    // Handlers may add or remove observers and so change the hash and its lists; the loop walks a
    // copy to stay valid.
    const QList<Observer> snapshot = *found;
    for (const Observer &observer : snapshot) {
        // An earlier handler in this same post may have destroyed this context.
        if (observer.hasContext && !observer.context)
            continue;
        observer.handler(object);
    }
}

int NotificationBus::observerCount(const QString &name) const
{
    int count = 0;
    for (const Observer &o : m_observers.value(name))
        if (!o.hasContext || o.context)
            ++count;
    return count;
}

} // namespace zunds
