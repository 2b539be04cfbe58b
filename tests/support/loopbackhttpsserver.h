#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

class QSslServer;
class QSslSocket;

namespace zunds::test {

// A small HTTPS server on 127.0.0.1 with the test-only certificate in
// fixtures/tls. Each path answers with its own status, headers and body; any
// other path answers 404. Clients trust it through clientConfiguration()
// (never by ignoring TLS errors).
class LoopbackHttpsServer : public QObject
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray extraHeaders; // "Name: value\r\n" lines
        bool hang = false;       // send the head, then nothing more
    };

    LoopbackHttpsServer();
    ~LoopbackHttpsServer() override;

    bool listening() const;
    void setReply(const QString &path, const Reply &reply) { m_replies.insert(path, reply); }
    QUrl url(const QString &path) const;
    int requests() const { return m_requests; }

    // The default TLS settings plus the test certificate as an authority.
    static QSslConfiguration clientConfiguration();

private:
    void serve(QSslSocket *socket);

    QSslServer *m_server = nullptr;
    QHash<QString, Reply> m_replies;
    int m_requests = 0;
};

} // namespace zunds::test
