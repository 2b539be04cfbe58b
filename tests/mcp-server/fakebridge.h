#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

namespace zunds::mcp::test {

// One request as the fake bridge received it.
struct RecordedRequest
{
    QByteArray method;
    QByteArray target;                     // path and query, as sent
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;

    QString path() const;
    QString query() const;
    QJsonObject json() const;
};

struct CannedReply
{
    int status = 200;
    QByteArray body = QByteArrayLiteral("{\"ok\":true}");
    int delayMs = 0;
};

// A loopback HTTP/1.1 server standing in for the builder's bridge: records
// every request and answers one canned reply per connection.
class FakeBridge : public QObject
{
public:
    FakeBridge();
    ~FakeBridge() override;

    quint16 port() const { return m_server.serverPort(); }
    // Writes AI/connection.json into the support folder, pointing here.
    void writeConnectionFile(const QByteArray &token = QByteArrayLiteral("test-token"));
    static void writeRawConnectionFile(const QByteArray &contents);
    static void removeConnectionFile();

    void setReply(CannedReply reply) { m_reply = std::move(reply); }
    void setResponder(std::function<CannedReply(const RecordedRequest &)> responder)
    {
        m_responder = std::move(responder);
    }
    // Closes the listening socket (connections are then refused).
    void stop() { m_server.close(); }

    QList<RecordedRequest> requests;

private:
    void onConnection();

    QTcpServer m_server;
    CannedReply m_reply;
    std::function<CannedReply(const RecordedRequest &)> m_responder;
};

} // namespace zunds::mcp::test
