/*
 * Serves canned replies over HTTPS with a certificate read from the fixtures, so no outside
 * program is needed at start. The constructor configures TLS and listens, each connection gets its
 * own buffer in serve(), and a finished request head is looked up among the replies set by the
 * test. It all runs on the owner's event loop.
 */
#include "support/loopbackhttpsserver.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace zunds::test {

namespace {
// Gives empty bytes when the file can't be opened.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ZUNDS_TEST_FIXTURES "/tls/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

LoopbackHttpsServer::LoopbackHttpsServer() : m_server(new QSslServer(this))
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(fixture("loopback.crt")));
    configuration.setPrivateKey(QSslKey(fixture("loopback.key"), QSsl::Rsa));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificate
    m_server->setSslConfiguration(configuration);
    connect(m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            serve(static_cast<QSslSocket *>(socket));
    });
    m_server->listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpsServer::~LoopbackHttpsServer() = default;

bool LoopbackHttpsServer::listening() const
{
    return m_server->isListening();
}

QUrl LoopbackHttpsServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path));
}

// Static, so a client can be set up before a server exists.
QSslConfiguration LoopbackHttpsServer::clientConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = configuration.caCertificates();
    authorities << QSslCertificate(fixture("loopback.crt"));
    configuration.setCaCertificates(authorities);
    return configuration;
}

void LoopbackHttpsServer::serve(QSslSocket *socket)
{
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // The buffer is shared with the lambda and lives as long as the connection does, collecting a
    // head that arrives in pieces.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Counts every complete head, including those answered with 404 or left hanging.
        ++m_requests;
        const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
        // The query stays part of the key, so a reply set for "/a" does not answer "/a?x=1".
        const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
        buffer->clear();
        const Reply reply = m_replies.value(path, Reply{404, "not found", {}, false});
        // The extra headers are joined as they are, so each must end in "\r\n" or it would run
        // into Content-Length.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n" + reply.extraHeaders;
        // Promises 100000 bytes, sends none and keeps the socket open, so the client waits until
        // it gives up.
        if (reply.hang) {
            socket->write(head + "Content-Length: 100000\r\n\r\n");
            return;
        }
        socket->write(head + "Content-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + reply.body);
        socket->disconnectFromHost();
    });
}

} // namespace zunds::test
