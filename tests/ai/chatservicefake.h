// A chat-completions service on 127.0.0.1 for the assistant's tests: it
// keeps every request (method, path, headers, body) and answers each with
// the next scripted reply, says nothing, or hangs up.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace zunds::test {

class FakeChatService
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Reply
    {
        enum class Kind
        {
            Answer,
            Silent, // reads the request and never answers
            HangUp, // closes the connection without an answer
        };
        Kind kind = Kind::Answer;
        int status = 200;
        QByteArray body;
    };

    FakeChatService()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // One buffer per connection, held by the lambda, because a request may arrive in
                // several pieces and each readyRead delivers only the newest bytes.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    take(socket, *buffer);
                });
                // Deletion is deferred because the signal comes from the socket itself, which must
                // survive its own handler.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void reply(Reply next) { m_replies.append(std::move(next)); }
    void answer(const QByteArray &body, int status = 200) { reply({Reply::Kind::Answer, status, body}); }
    const QList<Request> &requests() const { return m_requests; }

private:
    // Called with everything received so far, after each piece. It parses from the start each time
    // and leaves without effect until head and body are complete.
    void take(QTcpSocket *socket, const QByteArray &buffer)
    {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request request;
        // Splitting at '\n' leaves a '\r' at the end of each line, which the trimming below
        // removes.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // Without the header this is 0, so a request without a body is complete at the blank line.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        // With the head ending at 100 and a length of 20, 124 bytes are needed; the 4 are the
        // blank line's "\r\n\r\n".
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        // Further bytes on this connection come with the same buffer, which still parses as the
        // first request. The mark keeps it from being recorded twice and using up a second reply.
        if (socket->property("zundsTaken").toBool())
            return;
        socket->setProperty("zundsTaken", true);
        m_requests.append(request);
        // With no reply left in the script, the default answers: status 200 and an empty body.
        const Reply next = m_replies.isEmpty() ? Reply{} : m_replies.takeFirst();
        switch (next.kind) {
        case Reply::Kind::Silent:
            // The request is already recorded and the socket stays open, so the client has to give
            // up by itself.
            return;
        case Reply::Kind::HangUp:
            socket->disconnectFromHost();
            return;
        case Reply::Kind::Answer:
            break;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(next.status) + " Reply\r\nContent-Type: application/json\r\n"
                      "Content-Length: " + QByteArray::number(next.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      next.body);
        // Closes only after the bytes written above have been sent.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<Reply> m_replies;
    QList<Request> m_requests;
};

} // namespace zunds::test
