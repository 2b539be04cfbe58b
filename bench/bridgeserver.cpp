// Requests per second the bridge answers on /app-info from 8 concurrent
// clients, beside the same load against the smallest QTcpServer that reads a
// request head and writes a fixed reply on its own thread. The ratio says how
// much the bridge's parsing, access checks and routing cost over bare sockets.
//
// In a second run, beside /app-info: /current-selection (a hop to the main
// thread and back) and a two-word search over 500 library sections.
#include "benchmain.h"
#include "ai/bridge/bridgedocumenthost.h"
#include "ai/bridge/bridgeserver.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Measures request rates by letting eight client threads send blocking requests, one connection
// each, and dividing the good replies by the elapsed time. The first benchmark alternates rounds
// between the bridge and EchoServer, which runs on its own thread because the caller blocks until
// its clients finish. The second gives the bridge a BenchBridgeDocument and keeps the main thread
// processing events during each round, since the selection request is answered there. Both set the
// support folder before creating the bridge, and take its token after start() to build their
// requests.
constexpr int kClients = 8;
constexpr int kRequestsPerRound = 2000;

// Listening on port 0 lets the system choose a free port. The probe closes on return, which
// releases the number for the bridge, whose constructor needs a port up front.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Reads up to the empty line, answers, closes: what any HTTP server must do at least.
class EchoServer : public QTcpServer
{
public:
    EchoServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, so the loop drains
            // them all.
            while (QTcpSocket *socket = nextPendingConnection()) {
                // The handler looks up its buffer when data arrives, after control has returned to
                // the event loop. By then the property set below is in place.
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    QByteArray &buffer =
                        *static_cast<QByteArray *>(socket->property("buffer").value<void *>());
                    // A request head can arrive in pieces, so the bytes gather here until the
                    // empty line is seen, even if that line is split between two reads.
                    buffer += socket->readAll();
                    if (buffer.contains("\r\n\r\n")) {
                        socket->write(
                            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n"
                            "Connection: close\r\n\r\n{\"ok\":true}");
                        // Closes only after the pending reply has been written. The client reads
                        // until the connection ends, so without this it would wait out its
                        // timeout.
                        socket->disconnectFromHost();
                    }
                });
                auto *buffer = new QByteArray;
                socket->setProperty("buffer", QVariant::fromValue<void *>(buffer));
                // The buffer is a plain allocation that the socket does not own, so it is freed
                // here. The socket itself must use deleteLater because this runs inside its own
                // signal.
                connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                    delete buffer;
                    socket->deleteLater();
                });
            }
        });
    }
};

// One request on its own connection; the whole reply (empty when the
// connection failed).
QByteArray oneExchange(quint16 port, const QByteArray &request)
{
    // The socket lives on the calling client thread, which has no event loop, so every step uses
    // the blocking waitFor calls.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    QByteArray reply;
    // The loop normally ends when the server closes the connection. Five seconds of silence ends
    // it too, so a server that kept connections open would add that wait to each request.
    while (socket.waitForReadyRead(5000))
        reply += socket.readAll();
    return reply;
}

// Blocks the calling thread until all clients are done, so it suits only servers that need nothing
// from that thread. Returns the number of 200 replies.
int roundOfRequests(quint16 port, const QByteArray &request)
{
    std::atomic_int answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // c is captured by value because the loop changes it while threads start. The other
        // captures may be references, since the threads are joined before this function returns.
        clients.emplace_back([&, c] {
            // Each client starts at its own number and steps by the client count, so the round is
            // shared without overlap: client 3 takes 3, 11, 19 up to 1995, which is 250 requests.
            for (int i = c; i < kRequestsPerRound; i += kClients) {
                const QByteArray reply = oneExchange(port, request);
                // A failed connection gives an empty reply, which does not match and later shows
                // up in the "lost" counter.
                if (reply.startsWith("HTTP/1.1 200"))
                    ++answered;
            }
        });
    }
    for (std::thread &client : clients)
        client.join();
    return answered;
}

QByteArray appInfoRequest(quint16 port, const QByteArray &token)
{
    return "GET /app-info HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nAuthorization: Bearer " + token + "\r\n\r\n";
}

void BM_BridgeAppInfoAgainstEcho(benchmark::State &state)
{
    QTemporaryDir support;
    // Set before the bridge is constructed. The folder is declared earlier than the bridge, so it
    // is removed after the bridge is gone.
    qputenv("ZUNDS_SUPPORT_DIR", support.path().toUtf8());

    const quint16 bridgePort = freePort();
    zunds::BridgeServer bridge(bridgePort);
    if (!bridge.start()) {
        state.SkipWithError("bridge did not start");
        return;
    }
    const QByteArray bridgeRequest = appInfoRequest(bridgePort, bridge.token());

    QThread echoThread;
    auto *echo = new EchoServer;
    // The server moves before it listens, so its listening socket and the connections it accepts
    // belong to the echo thread.
    echo->moveToThread(&echoThread);
    echoThread.start();
    quint16 echoPort = 0;
    // listen() has to run on the thread that owns the server. The blocking call also guarantees
    // that echoPort is filled in before the next line reads it; made from the echo thread itself,
    // it would deadlock.
    QMetaObject::invokeMethod(
        echo,
        [echo, &echoPort] {
            echo->listen(QHostAddress::LocalHost, 0);
            echoPort = echo->serverPort();
        },
        Qt::BlockingQueuedConnection);
    const QByteArray echoRequest = appInfoRequest(echoPort, "x");

    double bridgeSeconds = 0;
    double echoSeconds = 0;
    qint64 bridgeAnswered = 0;
    qint64 echoAnswered = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        bridgeAnswered += roundOfRequests(bridgePort, bridgeRequest);
        bridgeSeconds += clock.nsecsElapsed() / 1e9;
        // Restarting the clock keeps the bridge's round out of the echo time.
        clock.restart();
        echoAnswered += roundOfRequests(echoPort, echoRequest);
        echoSeconds += clock.nsecsElapsed() / 1e9;
    }
    // Only answered requests count: 10,000 replies in 4 seconds make 2,500 per second.
    const double bridgeRate = bridgeAnswered / bridgeSeconds;
    const double echoRate = echoAnswered / echoSeconds;
    state.counters["bridge_req_per_s"] = bridgeRate;
    state.counters["echo_req_per_s"] = echoRate;
    state.counters["bridge_to_echo"] = bridgeRate / echoRate;
    // Each iteration sends 2,000 requests to each server. Five iterations expect 20,000 replies,
    // so 9,998 and 10,000 answers give 2 lost.
    state.counters["lost"] =
        double(state.iterations() * kRequestsPerRound * 2 - bridgeAnswered - echoAnswered);

    // The server is deleted on its own thread, and this must come before quit() because the call
    // needs that thread's event loop. wait() then lets the thread finish before its QThread object
    // is destroyed.
    QMetaObject::invokeMethod(
        echo, [echo] { delete echo; }, Qt::BlockingQueuedConnection);
    echoThread.quit();
    echoThread.wait();
    bridge.stop();
}
BENCHMARK(BM_BridgeAppInfoAgainstEcho)->Unit(benchmark::kMillisecond)->Iterations(5);

// A document with one project, a selected heading and 500 library sections.
class BenchBridgeDocument final : public zunds::BridgeDocumentHost,
                                  public zunds::BridgePageHost,
                                  public zunds::BridgeLibraryHost
{
public:
    BenchBridgeDocument()
    {
        const char *words[] = {"hero", "pricing", "team", "gallery", "contact", "footer", "light", "dark"};
        for (int i = 0; i < 500; ++i) {
            // The shifted indexes spread the words over different fields, so the search for "hero
            // light" has something to find: section 3 has the keyword "light hero", while section
            // 5 has "hero team" and the description "A light block, number 5".
            m_sections.append({{"name", QStringLiteral("Section %1 %2").arg(i).arg(words[i % 8])},
                               {"keyword", QStringLiteral("%1 %2").arg(words[(i + 3) % 8], words[(i + 5) % 8])},
                               {"description", QStringLiteral("A %1 block, number %2").arg(words[(i + 1) % 8]).arg(i)},
                               {"path", QStringLiteral("/library/sections/s%1.zund").arg(i)},
                               {"type", "zund"},
                               {"category", QString::fromLatin1(words[i % 5])},
                               {"library", "Core"}});
        }
    }

    bool projectWindowOpen() const override { return true; }
    QString activeOpenProjectID() const override { return QStringLiteral("BENCH001"); }
    QJsonArray getOpenProjectInfo() const override { return {}; }
    std::optional<QJsonObject> getProjectInfo(const QString &) const override { return std::nullopt; }
    QStringList updateProjectSettingsForID(const QString &, const zunds::BridgeSettingValues &) override { return {}; }
    QStringList pageIDsOfProject(const QString &) const override { return {QStringLiteral("1")}; }
    void setProjectStateUnsaved(const QString &) override {}
    QJsonArray recentProjects() const override { return {}; }
    void newProject() override {}
    void processOpenRecentProject(const QString &, std::function<void(bool, QString)> done) override
    {
        // The callback is run at once even though nothing opens, so a caller waiting for it is not
        // left hanging.
        done(false, QString());
    }
    void selectProjectWithID(const QString &) override {}
    void processDuplicateProject(const QString &, std::function<void(QJsonObject)> done) override { done({}); }
    // This object implements all three host interfaces, so it hands itself out and keeps
    // ownership.
    zunds::BridgePageHost *pages() override { return this; }
    zunds::BridgeLibraryHost *library() override { return this; }

    std::optional<QList<QVariantMap>> pageList(const QString &) const override { return QList<QVariantMap>{}; }
    QString activePageID() const override { return QStringLiteral("1"); }
    void setActiveProjPage(const QString &) override {}
    void addNewPageWithMCP(const QJsonObject &, std::function<void(QJsonObject)> done) override { done({}); }
    std::optional<QString> duplicatePageWithID(const QString &) override { return std::nullopt; }
    bool updatePageInfoForID(const QString &, const QVariantMap &, const QString &) override { return false; }
    std::optional<QVariantMap> currentSelection() const override
    {
        return QVariantMap{{"elementID", "zl-heading-1"},
                           {"tag", "h1"},
                           {"text", "Welcome to the harbour"},
                           {"classes", QStringList{"display-4", "text-center"}},
                           {"selection-count", 1},
                           {"selection-match", true}};
    }
    Canvas editMapCanvas(const QString &) const override { return Canvas::Ready; }
    void evaluateInCanvas(const QString &, const QString &,
                          std::function<void(const QVariant &, const QString &)> done) override
    {
        done({}, QStringLiteral("no canvas"));
    }

    // Returning the list by value shares its data, so a call does not copy the 500 maps.
    QList<QVariantMap> sections() const override { return m_sections; }
    QList<QVariantMap> components() const override { return {}; }
    QString customComponentHTML(const QString &) const override { return {}; }
    bool activePageShowsNav() const override { return true; }
    bool activePageShowsFooter() const override { return true; }
    void runCanvasScript(const QString &) override {}
    void insertSection(const QString &, qlonglong) override {}

private:
    QList<QVariantMap> m_sections;
};

// One round from 8 clients while this (the main) thread answers the hops.
int roundServingMainThread(quint16 port, const QByteArray &request)
{
    std::atomic_int answered{0};
    // Counts finished threads separately from good replies; waiting on answered would never end if
    // one request failed.
    std::atomic_int finished{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int i = c; i < kRequestsPerRound; i += kClients) {
                const QByteArray reply = oneExchange(port, request);
                // Status 200 alone is not enough here: the body must also report success.
                if (reply.startsWith("HTTP/1.1 200") && reply.contains("\"ok\":true"))
                    ++answered;
            }
            ++finished;
        });
    }
    // Joining straight away would block the thread that the selection requests depend on. Each
    // pass handles pending events for up to 2 ms and then checks the clients again.
    while (finished < kClients)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    for (std::thread &client : clients)
        client.join();
    return answered;
}

// The target goes into the request line as it stands, so it must already be percent-encoded: a raw
// space would end it early.
QByteArray bridgeGet(const QByteArray &target, quint16 port, const QByteArray &token)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nAuthorization: Bearer " + token + "\r\n\r\n";
}

void BM_BridgeSelectionAndSectionsBesideAppInfo(benchmark::State &state)
{
    QTemporaryDir support;
    qputenv("ZUNDS_SUPPORT_DIR", support.path().toUtf8());
    BenchBridgeDocument document;
    const quint16 port = freePort();
    // The bridge keeps using the document while it serves, so the document is declared first and
    // outlives it.
    zunds::BridgeServer bridge(port, &document);
    if (!bridge.start()) {
        state.SkipWithError("bridge did not start");
        return;
    }
    const QByteArray appInfo = bridgeGet("/app-info", port, bridge.token());
    const QByteArray selection = bridgeGet("/current-selection", port, bridge.token());
    const QByteArray sections = bridgeGet("/zund-sections?search=hero%20light&limit=20", port, bridge.token());

    double seconds[3] = {0, 0, 0};
    qint64 answered[3] = {0, 0, 0};
    for (auto _ : state) {
        // Index r ties a request to its answer count and time: 0 is app-info, 1 the selection, 2
        // the section search. All three use the same serving loop, so the ratios compare like with
        // like.
        const QByteArray *requests[3] = {&appInfo, &selection, &sections};
        for (int r = 0; r < 3; ++r) {
            QElapsedTimer clock;
            clock.start();
            answered[r] += roundServingMainThread(port, *requests[r]);
            seconds[r] += clock.nsecsElapsed() / 1e9;
        }
    }
    const double appInfoRate = answered[0] / seconds[0];
    const double selectionRate = answered[1] / seconds[1];
    const double sectionsRate = answered[2] / seconds[2];
    state.counters["app_info_req_per_s"] = appInfoRate;
    state.counters["selection_req_per_s"] = selectionRate;
    state.counters["sections_req_per_s"] = sectionsRate;
    // Goals: selection at least 0.6 of /app-info, the section search at least 0.25.
    state.counters["selection_to_app_info"] = selectionRate / appInfoRate;
    state.counters["sections_to_app_info"] = sectionsRate / appInfoRate;
    state.counters["lost"] =
        double(state.iterations() * kRequestsPerRound * 3 - answered[0] - answered[1] - answered[2]);
    bridge.stop();
}
BENCHMARK(BM_BridgeSelectionAndSectionsBesideAppInfo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The bridge's thread runs an event loop, which needs an application object.
int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
