/*
 * Keeps the bridge's route table and brings its worker thread up and down. start() hands a copy of
 * the table, a fresh token, the port, the limits and the address of the stop flag to a listener
 * living on a new thread; stop() tears the same things down. Both block the caller until the
 * bridge thread has run the listener's listen() or shutdown(), so they must be called from another
 * thread. A route added while the server runs stays out of the running listener's copy until the
 * next start.
 */
#include "ai/bridge/bridgeserver.h"

#include "ai/bridge/bridgeconnectionfile.h"
#include "ai/bridge/bridgehelpers.h"
#include "ai/bridge/bridgelistener.h"
#include "ai/bridge/bridgelog.h"
#include "ai/bridge/elementroutes.h"
#include "ai/bridge/pageroutes.h"
#include "ai/bridge/projectroutes.h"
#include "ai/bridge/resourceroutes.h"
#include "ai/bridge/sectionroutes.h"
#include "model/objecthelpers.h"

#include <QCoreApplication>
#include <QThread>

namespace zunds {

Q_LOGGING_CATEGORY(lcBridge, "zunds.bridge")

QJsonObject bridgeAppInfo()
{
    // applicationVersion() is empty when the program has not set one; the version fixed at build
    // time then stands in.
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(ZUNDS_VERSION);
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("app"), QStringLiteral("Zunds")},
                       {QStringLiteral("description"), QStringLiteral("Zunds Website Builder")},
                       {QStringLiteral("version"), version},
                       {QStringLiteral("platform"), QStringLiteral("Linux")},
                       {QStringLiteral("osVersion"), operatingSystemVersionString()}};
}

BridgeServer::BridgeServer(quint16 port, BridgeDocumentHost *host, QObject *parent)
    : QObject(parent), m_port(port), m_host(host)
{
    setupRoutes();
}

BridgeServer::~BridgeServer()
{
    // The listener holds the address of m_stopping, so its thread has to be finished before the
    // members go away. After an earlier stop() this does nothing.
    stop();
}

void BridgeServer::setupRoutes()
{
    // Replaced at start() by a copy of the facts taken on the main thread.
    addRoute(QStringLiteral("GET"), QStringLiteral("/app-info"),
             [](const BridgeRequest &) { return bridgeAppInfo(); });
    // The handlers capture this pointer by value, so the host must outlive a running server. It
    // may be null and is then passed on as null.
    BridgeDocumentHost *host = m_host;
    addRoute(QStringLiteral("POST"), QStringLiteral("/project"),
             [host](const BridgeRequest &request) { return handleProjectRoute(host, request); });
    addRoute(QStringLiteral("POST"), QStringLiteral("/resources"),
             [host](const BridgeRequest &request) { return handleResourcesRoute(host, request); });
    addRoute(QStringLiteral("GET"), QStringLiteral("/current-selection"),
             [host](const BridgeRequest &request) { return handleCurrentSelectionRoute(host, request); });
    addRoute(QStringLiteral("POST"), QStringLiteral("/page"),
             [host](const BridgeRequest &request) { return handlePageRoute(host, request); });
    addRoute(QStringLiteral("POST"), QStringLiteral("/page/edit-map"),
             [host](const BridgeRequest &request) { return handlePageEditMapRoute(host, request); });
    // Element update, section and component routes.
    addRoute(QStringLiteral("POST"), QStringLiteral("/target-element/update"),
             [host](const BridgeRequest &request) { return handleTargetElementUpdateRoute(host, request); });
    addRoute(QStringLiteral("GET"), QStringLiteral("/zund-sections"),
             [host](const BridgeRequest &request) { return handleSectionListRoute(host, request); });
    addRoute(QStringLiteral("POST"), QStringLiteral("/zund-section/insert"),
             [host](const BridgeRequest &request) { return handleSectionInsertRoute(host, request); });
    addRoute(QStringLiteral("GET"), QStringLiteral("/fesk-element"),
             [host](const BridgeRequest &request) { return handleComponentListRoute(host, request); });
    addRoute(QStringLiteral("POST"), QStringLiteral("/fesk-element/insert"),
             [host](const BridgeRequest &request) { return handleComponentInsertRoute(host, request); });
}

void BridgeServer::addRoute(const QString &method, const QString &path, BridgeRouteHandler handler)
{
    if (method.isEmpty() || path.isEmpty() || !handler)
        return;
    // The key has the method upper-cased, so "post" with "/page" is stored as "POST /page"; the
    // case of the path counts.
    m_routes.insert(routeKeyForMethod(method, path), std::move(handler));
}

bool BridgeServer::hasRoute(const QString &method, const QString &path) const
{
    return m_routes.contains(routeKeyForMethod(method, path));
}

bool BridgeServer::start()
{
    if (m_running)
        return true;
    // stop() leaves the flag set; without this reset, handlers of a second start would give up
    // their waits at once.
    m_stopping = false;
    m_token = makeBridgeToken();

    QHash<QString, BridgeRouteHandler> routes = m_routes;
    // The facts do not change while the program runs; take them here, on the main thread.
    const QJsonObject info = bridgeAppInfo();
    // Same key as the entry from setupRoutes(), so this replaces it in the copy and leaves
    // m_routes as it was.
    routes.insert(routeKeyForMethod(QStringLiteral("GET"), QStringLiteral("/app-info")),
                  [info](const BridgeRequest &) { return info; });

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("com.pelmora.zunds.local-ai-server"));
    m_listener =
        new BridgeListener(std::move(routes), BridgeAccessPolicy{m_port, m_token}, m_limits, &m_stopping);
    m_listener->moveToThread(m_thread);
    m_thread->start();

    bool listening = false;
    QString error;
    BridgeListener *listener = m_listener;
    // The blocking call keeps this frame alive until listen() has returned, which is what makes
    // capturing the two locals by reference valid.
    QMetaObject::invokeMethod(
        m_listener, [listener, &listening, &error] { listening = listener->listen(&error); },
        Qt::BlockingQueuedConnection);
    if (!listening) {
        qCWarning(lcBridge).noquote() << "ZundsLocalAIServer failed." << error;
        // The thread must have ended before the listener is deleted from here, since the listener
        // belongs to it.
        m_thread->quit();
        m_thread->wait();
        delete m_listener;
        m_listener = nullptr;
        delete m_thread;
        m_thread = nullptr;
        m_token.clear();
        return false;
    }
    m_running = true;
    qCInfo(lcBridge).noquote()
        << QStringLiteral("ZundsLocalAIServer running on http://127.0.0.1:%1").arg(m_port);
    // A failed write is logged but does not undo the start: the server keeps listening and the
    // result is still true.
    QString fileError;
    if (writeServerConfigFile(m_port, m_token, &fileError))
        qCInfo(lcBridge).noquote() << "Zunds AI connection file written:" << bridgeConnectionFilePath();
    else
        qCWarning(lcBridge).noquote() << "Failed to write Zunds AI connection file." << fileError;
    return true;
}

void BridgeServer::stop()
{
    // Covers a server that was not started, one whose start failed and a second stop(), since the
    // thread pointer is null in all three.
    if (!m_thread)
        return;
    // Ends any wait a handler is in, so the bridge thread gets to the shutdown.
    m_stopping = true;
    BridgeListener *listener = m_listener;
    // Runs once the bridge thread is back in its event loop, after any handler in progress. This
    // thread is blocked meanwhile, so a handler waiting for it could not be served; that is why
    // the flag is set first.
    QMetaObject::invokeMethod(
        m_listener, [listener] { listener->shutdown(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_listener;
    m_listener = nullptr;
    delete m_thread;
    m_thread = nullptr;
    m_running = false;
    // Needs the token to tell whether the file belongs to this start, so the token is cleared
    // afterwards.
    removeServerConfigFile(m_token);
    m_token.clear();
    qCInfo(lcBridge) << "ZundsLocalAIServer stopped.";
}

} // namespace zunds
