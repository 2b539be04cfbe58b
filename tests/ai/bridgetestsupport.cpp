/*
 * Lets a test talk raw HTTP to a server that lives in the same process. Request bytes are built as
 * text and sent through a blocking socket on a helper thread, while the calling thread keeps
 * processing its events so that a server there can accept, work and answer. The reply is collected
 * until the server closes the connection, so one that leaves it open costs the whole timeout.
 */
#include "bridgetestsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <thread>

namespace zunds::test {

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The probe closes on return, so the number is free
    // again but not reserved.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void runOffMainThread(const std::function<void()> &work)
{
    std::atomic_bool done{false};
    std::thread helper([&] {
        work();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    helper.join();
}

HttpExchange exchangeBlocking(quint16 port, const QByteArray &bytes, int timeoutMs)
{
    HttpExchange result;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(timeoutMs))
        return result;
    result.connected = true;
    socket.write(bytes);
    socket.waitForBytesWritten(timeoutMs);
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < timeoutMs) {
        // At least 1, because time may run out after the loop check and a wait of -1 would never
        // end.
        socket.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - clock.elapsed())));
        result.raw += socket.readAll();
    }
    // Picks up bytes still buffered when the server closed before the loop could run.
    result.raw += socket.readAll();
    const qsizetype headEnd = result.raw.indexOf("\r\n\r\n");
    if (headEnd >= 0) {
        result.head = result.raw.left(headEnd);
        result.body = result.raw.mid(headEnd + 4);
        // In "HTTP/1.1 200 OK" the three characters from offset 9 are "200".
        result.status = result.raw.mid(9, 3).toInt();
        result.json = QJsonDocument::fromJson(result.body).object();
    }
    return result;
}

HttpExchange exchange(quint16 port, const QByteArray &bytes, int timeoutMs)
{
    HttpExchange result;
    runOffMainThread([&] { result = exchangeBlocking(port, bytes, timeoutMs); });
    return result;
}

QByteArray bridgeRequestBytes(const QByteArray &method, const QByteArray &target, quint16 port,
                              const QByteArray &token, const QByteArray &body,
                              const QList<QPair<QByteArray, QByteArray>> &extraHeaders)
{
    QByteArray bytes = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                       "\r\nAuthorization: Bearer " + token + "\r\n";
    if (method.toUpper() == "POST")
        bytes +=
            "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &[name, value] : extraHeaders)
        bytes += name + ": " + value + "\r\n";
    return bytes + "\r\n" + body;
}

} // namespace zunds::test
