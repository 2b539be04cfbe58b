/*
 * Declares the object that accepts bridge connections and passes complete requests to their
 * routes. listen() comes first and shutdown() ends the service, both on the listener's own thread
 * because they create and destroy its sockets.
 */
#pragma once

#include "ai/bridge/bridgeserver.h"

#include <QObject>
#include <QSet>

class QTcpServer;
class QTcpSocket;

namespace zunds {

class BridgeConnection;

// The bridge server's worker side; lives on the bridge thread and owns the
// listening socket and the open connections.
class BridgeListener : public QObject
{
public:
    BridgeListener(QHash<QString, BridgeRouteHandler> routes, BridgeAccessPolicy policy,
                   BridgeServerLimits limits, const std::atomic_bool *stopping);
    ~BridgeListener() override;

    bool listen(QString *error);
    void shutdown();

private:
    void takeConnections();
    void serve(QTcpSocket *socket);
    void readFrom(BridgeConnection *connection);
    void answer(BridgeConnection *connection, int status, const QJsonObject &reply);
    void dispatch(BridgeConnection *connection, const QString &text);
    void closed(BridgeConnection *connection);

    QHash<QString, BridgeRouteHandler> m_routes;
    BridgeAccessPolicy m_policy;
    BridgeServerLimits m_limits;
    // Not owned; each dispatched request carries this pointer too, so the flag must outlive both.
    const std::atomic_bool *m_stopping;
    // Null before listen(), after it fails and after shutdown().
    QTcpServer *m_server = nullptr;
    QSet<BridgeConnection *> m_connections;
    int m_open = 0;
};

} // namespace zunds
