// Requests per second the bridge answers on /app-info from 8 concurrent
// clients, beside the same load against the smallest QTcpServer that reads a
// request head and writes a fixed reply on its own thread. The ratio says how
// much the bridge's parsing, access checks and routing cost over bare sockets.
#include "benchmain.h"
#include "ai/bridge/bridgeserver.h"

#include <QByteArray>
#include <QCoreApplication>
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

constexpr int kClients = 8;
constexpr int kRequestsPerRound = 2000;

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
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    QByteArray &buffer =
                        *static_cast<QByteArray *>(socket->property("buffer").value<void *>());
                    buffer += socket->readAll();
                    if (buffer.contains("\r\n\r\n")) {
                        socket->write(
                            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n"
                            "Connection: close\r\n\r\n{\"ok\":true}");
                        socket->disconnectFromHost();
                    }
                });
                auto *buffer = new QByteArray;
                socket->setProperty("buffer", QVariant::fromValue<void *>(buffer));
                connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                    delete buffer;
                    socket->deleteLater();
                });
            }
        });
    }
};

int roundOfRequests(quint16 port, const QByteArray &request)
{
    std::atomic_int answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int i = c; i < kRequestsPerRound; i += kClients) {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, port);
                if (!socket.waitForConnected(5000))
                    continue;
                socket.write(request);
                QByteArray reply;
                while (socket.waitForReadyRead(5000))
                    reply += socket.readAll();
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
    echo->moveToThread(&echoThread);
    echoThread.start();
    quint16 echoPort = 0;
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
        clock.restart();
        echoAnswered += roundOfRequests(echoPort, echoRequest);
        echoSeconds += clock.nsecsElapsed() / 1e9;
    }
    const double bridgeRate = bridgeAnswered / bridgeSeconds;
    const double echoRate = echoAnswered / echoSeconds;
    state.counters["bridge_req_per_s"] = bridgeRate;
    state.counters["echo_req_per_s"] = echoRate;
    state.counters["bridge_to_echo"] = bridgeRate / echoRate;
    state.counters["lost"] =
        double(state.iterations() * kRequestsPerRound * 2 - bridgeAnswered - echoAnswered);

    QMetaObject::invokeMethod(
        echo, [echo] { delete echo; }, Qt::BlockingQueuedConnection);
    echoThread.quit();
    echoThread.wait();
    bridge.stop();
}
BENCHMARK(BM_BridgeAppInfoAgainstEcho)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// The bridge's thread runs an event loop, which needs an application object.
int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
