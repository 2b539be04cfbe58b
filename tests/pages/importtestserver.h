#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback HTTP server for the web page importer: each path answers with a
// status, a content type and a body; a path marked stalling never answers.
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
                    socket->write("HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: " + a.contentType +
                                  "\r\nContent-Length: " + QByteArray::number(a.body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + a.body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(server.serverPort()); }
};
