/*
 * Sends one Notify call over the session bus for each message and logs the outcome when the reply
 * arrives. The service is looked up before each request, and without one the request ends there,
 * unlogged. The reply is handled later from the event loop, so the caller learns nothing of
 * success or failure.
 */
#include "platform/systemnotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcNotify, "zunds.notify")

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
}

bool FreedesktopNotifier::serviceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(kService).value();
}

void FreedesktopNotifier::requestSystemNotification(const QString &message)
{
    if (!serviceAvailable())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/org/freedesktop/Notifications"), kService, QStringLiteral("Notify"));
    // The message itself is the lookup key, so a text without a translation is shown unchanged.
    const QString body = QCoreApplication::translate("Zunds", message.toUtf8().constData());
    QVariantMap hints;
    hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    // Order and types must match the Notify signature: uint 0 replaces no earlier notification,
    // and -1 leaves the expiry to the service.
    call << QStringLiteral("Zunds") << uint(0) << QStringLiteral("zunds") << QStringLiteral("Zunds") << body
         << QStringList() << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            qCWarning(lcNotify).noquote() << "Error scheduling notification:" << reply.error().message();
        else
            qCInfo(lcNotify) << "Notification scheduled.";
        // The watcher has no parent, so it has to free itself, and not before its own signal has
        // returned.
        w->deleteLater();
    });
}

} // namespace zunds
