/*
 * Serves HTTP on the loopback address, one request per connection. Each accepted socket is wrapped
 * in a connection object whose assembler is fed from readyRead; the settled outcome becomes a
 * dropped socket, an error reply or a call to a route handler. A served connection holds a slot in
 * m_open until closed() releases it and looks for the next one waiting. The `answered` and
 * `finished` flags keep late signals from replying or releasing a slot twice.
 */
#include "ai/bridge/bridgelistener.h"

#include "ai/bridge/bridgelog.h"
#include "ai/bridge/bridgereply.h"

#include <QHostAddress>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace zunds {

// One accepted connection: its socket, the bytes gathered so far and the
// clock that limits how long it may take to send its head.
class BridgeConnection : public QObject
{
public:
    BridgeConnection(QTcpSocket *socket, const BridgeAccessPolicy &policy, QObject *parent)
        : QObject(parent), socket(socket), assembler(policy)
    {
        // The socket starts as a child of the QTcpServer; reparenting ties its lifetime to this
        // connection instead.
        socket->setParent(this);
        timer.setSingleShot(true);
    }

    QTcpSocket *socket;
    BridgeRequestAssembler assembler;
    QTimer timer;
    bool answered = false;
    bool finished = false;
};

BridgeListener::BridgeListener(QHash<QString, BridgeRouteHandler> routes, BridgeAccessPolicy policy,
                               BridgeServerLimits limits, const std::atomic_bool *stopping)
    : m_routes(std::move(routes)), m_policy(std::move(policy)), m_limits(limits), m_stopping(stopping)
{
}

BridgeListener::~BridgeListener() = default;

bool BridgeListener::listen(QString *error)
{
    // Creating the server here, not in the constructor, gives it the thread that calls listen().
    // That must be the listener's own thread, because the listener is the parent.
    m_server = new QTcpServer(this);
    // Hold at most one accepted connection that is not yet served: with more
    // than the limit open, later ones wait in the kernel's listen backlog.
    m_server->setMaxPendingConnections(1);
    QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { takeConnections(); });
    // The port is the same policy value the Host header is checked against, so both must come from
    // one setting.
    if (!m_server->listen(QHostAddress(QHostAddress::LocalHost), m_policy.port)) {
        if (error)
            *error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

void BridgeListener::shutdown()
{
    if (m_server)
        m_server->close();
    // Emptying the member first keeps the set being walked out of reach of any callback. abort()
    // can emit disconnected at once, and closed() then returns on `finished` instead of scheduling
    // a second delete.
    const QSet<BridgeConnection *> connections = std::exchange(m_connections, {});
    for (BridgeConnection *connection : connections) {
        connection->finished = true; // no bookkeeping while tearing down
        connection->socket->abort();
        delete connection;
    }
    delete m_server;
    m_server = nullptr;
    m_open = 0;
}

void BridgeListener::takeConnections()
{
    // Both conditions are tested again on each round, because serve() may read a request at once
    // and come back with the connection already closed.
    while (m_server && m_open < m_limits.maxConnections && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (socket)
            serve(socket);
    }
    if (!m_server)
        return;
    // With a limit of 4, the fourth connection pauses accepting. When one closes, m_open drops to
    // 3, closed() calls this method again and accepting resumes unless a pending socket has
    // refilled the slot.
    if (m_open >= m_limits.maxConnections)
        m_server->pauseAccepting();
    else
        m_server->resumeAccepting();
}

void BridgeListener::serve(QTcpSocket *socket)
{
    // Refused before m_open is raised, so there is no slot to give back.
    if (!socket->peerAddress().isLoopback()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_open;
    auto *connection = new BridgeConnection(socket, m_policy, this);
    m_connections.insert(connection);
    QObject::connect(&connection->timer, &QTimer::timeout, connection, [connection] {
        // The head did not arrive in time, or the peer does not take the reply.
        connection->socket->abort();
    });
    QObject::connect(socket, &QTcpSocket::readyRead, connection,
                     [this, connection] { readFrom(connection); });
    QObject::connect(socket, &QTcpSocket::disconnected, connection,
                     [this, connection] { closed(connection); });
    connection->timer.start(m_limits.headTimeoutMs);
    // The peer may have gone before the signals were connected. No disconnected signal would
    // follow, so the slot is released by hand.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        closed(connection);
        return;
    }
    // Bytes that arrived before the connect above may bring no further readyRead, so they are read
    // here.
    if (socket->bytesAvailable() > 0)
        readFrom(connection);
}

void BridgeListener::readFrom(BridgeConnection *connection)
{
    if (connection->answered || connection->finished)
        return;
    const BridgeAssembly result = connection->assembler.feed(connection->socket->readAll());
    // The clock covers the head; answer() starts it again for the reply.
    if (connection->assembler.headComplete() && connection->timer.isActive())
        connection->timer.stop();
    switch (result.outcome) {
    case BridgeAssembly::Outcome::NeedMore:
        return;
    case BridgeAssembly::Outcome::Drop:
        connection->socket->abort();
        return;
    case BridgeAssembly::Outcome::Reply:
        answer(connection, result.status, bridgeErrorReply(result.error));
        return;
    case BridgeAssembly::Outcome::Complete:
        dispatch(connection, result.text);
        return;
    }
}

void BridgeListener::dispatch(BridgeConnection *connection, const QString &text)
{
    BridgeRequest request;
    if (!buildBridgeRequest(text, request)) {
        answer(connection, 400, bridgeErrorReply(QStringLiteral("Invalid request")));
        return;
    }
    request.stopping = m_stopping;
    // The key is the upper-cased method, a blank and the path as sent after decoding, so "get /x"
    // looks up "GET /x".
    const auto route = m_routes.constFind(routeKeyForMethod(request.method, request.path));
    if (route == m_routes.constEnd()) {
        answer(connection, 404, bridgeErrorReply(QStringLiteral("Not found")));
        return;
    }
    // The handler runs to its end on this thread, so other connections wait meanwhile. Its reply
    // is sent with 200 even if it says `ok` is false; the other statuses passed to answer() come
    // from checks before the handler.
    const QJsonObject reply = route.value()(request);
    answer(connection, 200, reply);
}

void BridgeListener::answer(BridgeConnection *connection, int status, const QJsonObject &reply)
{
    if (connection->answered || connection->finished)
        return;
    connection->answered = true;
    // Give a peer that does not read its reply a bounded time before it is cut off.
    connection->timer.start(m_limits.headTimeoutMs);
    connection->socket->write(bridgeHttpReply(status, reply));
    // The socket closes after the queued bytes are written, and its disconnected signal then leads
    // to closed().
    connection->socket->disconnectFromHost();
}

void BridgeListener::closed(BridgeConnection *connection)
{
    if (connection->finished)
        return;
    connection->finished = true;
    connection->timer.stop();
    m_connections.remove(connection);
    // This can run inside a signal of the socket, which the connection owns, so deletion waits for
    // the event loop.
    connection->deleteLater();
    --m_open;
    // m_open must already be lowered here, or the freed slot would not be seen.
    takeConnections();
}

} // namespace zunds
