#pragma once

#include "ai/bridge/bridgerequest.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace zunds {

class BridgeDocumentHost;
class BridgeListener;

// A route handler: runs on the bridge thread and returns the reply object,
// which is sent with status 200 whatever its `ok` says.
using BridgeRouteHandler = std::function<QJsonObject(const BridgeRequest &)>;

struct BridgeServerLimits
{
    int maxConnections = 8;    // served at once; later ones wait in the listen backlog
    int headTimeoutMs = 10000; // to receive the request head
};

// The automation bridge: a small HTTP/1.1 server on 127.0.0.1 that
// ZundsMCPServer drives. One request per connection, JSON replies. It runs on
// its own thread, answers requests one after another, and hands document work
// to the main thread. Every start makes a new token, written with host and
// port to AI/connection.json; a request without that token is refused.
//
// Use from the main thread: create with the port, start(), stop().
class BridgeServer : public QObject
{
public:
    explicit BridgeServer(quint16 port, BridgeDocumentHost *host = nullptr, QObject *parent = nullptr);
    ~BridgeServer() override;

    // Registers a route before start(); a later registration of the same
    // method and path replaces the earlier one. Ignored when the method or the
    // path is empty or the handler missing.
    void addRoute(const QString &method, const QString &path, BridgeRouteHandler handler);
    bool hasRoute(const QString &method, const QString &path) const;

    // Listens on 127.0.0.1:port and writes connection.json. False (and
    // logged) when the port cannot be taken; the program goes on without the bridge.
    bool start();
    // Stops listening, closes open connections and removes connection.json
    // when it still holds this start's token.
    void stop();
    bool isRunning() const { return m_running; }
    quint16 port() const { return m_port; }

    void setLimits(const BridgeServerLimits &limits) { m_limits = limits; }
    // The token of the current start (empty while stopped).
    QByteArray token() const { return m_token; }

private:
    void setupRoutes();

    quint16 m_port;
    BridgeDocumentHost *m_host;
    BridgeServerLimits m_limits;
    QHash<QString, BridgeRouteHandler> m_routes;
    QByteArray m_token;
    std::atomic_bool m_stopping{false};
    bool m_running = false;
    QThread *m_thread = nullptr;
    BridgeListener *m_listener = nullptr;
};

// The /app-info reply: the application, its version and the system it runs on.
QJsonObject bridgeAppInfo();

} // namespace zunds
