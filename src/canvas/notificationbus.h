#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace zunds {

// The program's named notifications ("iconWebfontsLoaded",
// "sidebarFieldDataChange", ...): one main-thread bus that the canvas
// dispatcher posts into and any subsystem observes by name. Observers are
// tied to a context object and dropped with it, so a closed window never
// receives a late notification.
class NotificationBus
{
public:
    using Handler = std::function<void(const QVariant &object)>;

    // The bus every subsystem of the running program shares.
    static NotificationBus &instance();

    // Calls `handler` for every later post of `name` while `context` lives.
    // Returns an id for removeObserver().
    int addObserver(const QString &name, QObject *context, Handler handler);
    void removeObserver(int id);
    // Drops every observer tied to `context`.
    void removeObservers(QObject *context);

    // Delivers at once, on the calling (main) thread, in the order observers
    // were added. An observer added or removed during a post takes effect
    // from the next post.
    void post(const QString &name, const QVariant &object = {});

    int observerCount(const QString &name) const;

private:
    struct Observer
    {
        int id = 0;
        QPointer<QObject> context;
        bool hasContext = false;
        Handler handler;
    };
    QHash<QString, QList<Observer>> m_observers;
    int m_nextID = 1;
};

} // namespace zunds
