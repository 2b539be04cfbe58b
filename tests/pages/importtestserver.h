#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A loopback HTTP server for the web page importer: each path answers with a
// status, a content type and a body; a path marked stalling never answers, a
// dripping one sends its body a byte at a time, and a redirect names its target.
struct ImportTestServer
{
    struct Answer
    {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        bool stall = false;
    };
    QTcpServer server;
    QHash<QByteArray, Answer> answers;
    QHash<QByteArray, int> drips;            // path -> one byte of the body every so many milliseconds
    QHash<QByteArray, QByteArray> redirects; // path -> a redirect's target
    QList<QByteArray> requested;

    ImportTestServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray head = socket->peek(8192);
                    if (!head.contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    const QByteArray path = head.split(' ').value(1);
                    requested << path;
                    const Answer a = answers.value(path, Answer{404, "text/plain", "missing", false});
                    if (a.stall)
                        return;
                    const QByteArray location = redirects.value(path);
                    const QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: " +
                                             a.contentType + "\r\nContent-Length: " + QByteArray::number(a.body.size()) +
                                             (location.isEmpty() ? QByteArray() : "\r\nLocation: " + location) +
                                             "\r\nConnection: close\r\n\r\n";
                    const int dripMs = drips.value(path);
                    if (dripMs <= 0) {
                        socket->write(reply + a.body);
                        socket->disconnectFromHost();
                        return;
                    }
                    socket->write(reply);
                    auto *drip = new QTimer(socket);
                    QObject::connect(drip, &QTimer::timeout, socket, [socket, body = a.body, sent = 0]() mutable {
                        if (sent < body.size())
                            socket->write(body.mid(sent++, 1));
                    });
                    drip->start(dripMs);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(server.serverPort()); }
};
