/*
 * A small HTTP server on the loopback address that records requests and sends canned replies.
 * Clients find it through the connection file, which writeConnectionFile fills in with the port
 * obtained by the constructor. onConnection gathers bytes per socket until a request is complete,
 * records it, then takes the reply from the responder if one is set, otherwise the fixed one.
 */
#include "fakebridge.h"

#include "bridgeclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace zunds::mcp::test {

QString RecordedRequest::path() const
{
    const qsizetype mark = target.indexOf('?');
    return QString::fromUtf8(mark < 0 ? target : target.left(mark));
}

QString RecordedRequest::query() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QString() : QString::fromUtf8(target.mid(mark + 1));
}

QJsonObject RecordedRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

FakeBridge::FakeBridge()
{
    // Port 0 lets the system choose a free port, so several bridges can run at once.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeBridge::onConnection);
}

FakeBridge::~FakeBridge()
{
    // Bridges share one file, so destroying one removes it even if another wrote it.
    removeConnectionFile();
}

void FakeBridge::writeConnectionFile(const QByteArray &token)
{
    writeRawConnectionFile("{\n  \"host\" : \"127.0.0.1\",\n  \"port\" : " + QByteArray::number(port()) +
                           ",\n  \"token\" : \"" + token + "\"\n}");
}

void FakeBridge::writeRawConnectionFile(const QByteArray &contents)
{
    const QString path = connectionFilePath();
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(contents);
}

void FakeBridge::removeConnectionFile()
{
    QFile::remove(connectionFilePath());
}

void FakeBridge::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // One buffer per socket, kept alive by the handler, since a request may arrive in several
        // pieces.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            RecordedRequest request;
            const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            request.method = requestLine.value(0);
            request.target = requestLine.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // The 4 is the length of the \r\n\r\n that ends the head. With a 100-byte head and a
            // length of 22, it waits for 126 bytes.
            if (buffer->size() < headEnd + 4 + length)
                return;
            request.body = buffer->mid(headEnd + 4, length);
            buffer->clear();
            // Recorded before the reply goes out, so a test that has its answer finds the request
            // in the list.
            requests.append(request);
            const CannedReply reply = m_responder ? m_responder(request) : m_reply;
            const QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) +
                                        " Status\r\nContent-Type: application/json\r\nContent-Length: " +
                                        QByteArray::number(reply.body.size()) +
                                        "\r\nConnection: close\r\n\r\n" + reply.body;
            // With the socket as context, the delayed reply is cancelled if the client has gone
            // and the socket was deleted.
            QTimer::singleShot(reply.delayMs, socket, [socket, response] {
                socket->write(response);
                socket->disconnectFromHost();
            });
        });
    }
}

} // namespace zunds::mcp::test
