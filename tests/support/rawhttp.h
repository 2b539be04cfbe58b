#pragma once

// One raw HTTP request to a loopback server, read until the server closes
// (the request should ask for "Connection: close"); empty when nothing
// listens. Nothing in it is normalised, so paths reach the server as sent.
#include <QByteArray>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

namespace zunds::test {

inline QByteArray rawLoopbackRequest(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    QByteArray answer;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    return answer + socket.readAll();
}

} // namespace zunds::test
