/*
 * Answers HTTPS requests from the test process itself, with a key and certificate generated for
 * each object. The constructor makes the certificate, sets up TLS and starts listening; from then
 * on every connection is handled by signals, so the thread that owns the object must run its event
 * loop for a client to get an answer. Routes and hit counts live in hashes keyed by text and are
 * read at the moment a request head is complete, so a route can be added or replaced between
 * requests.
 */
#include "support/loopbackhttps.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QUrl>

namespace zunds::test {

LoopbackHttps::LoopbackHttps() : m_server(new QSslServer(this))
{
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // On this early return the server never listens, so a test can tell from isListening() that no
    // certificate was made.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return;
    QFile keyFile(key);
    keyFile.open(QIODevice::ReadOnly);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate::fromPath(cert).value(0));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(tls);
    // One signal may stand for several waiting connections, so the loop takes them until none is
    // left.
    connect(m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *next = m_server->nextPendingConnection()) {
            auto *socket = qobject_cast<QSslSocket *>(next);
            connect(socket, &QSslSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // Port 0 lets the system pick a free port, so port() and origin() are only meaningful after
    // this call.
    m_server->listen(QHostAddress::LocalHost, 0);
}

LoopbackHttps::~LoopbackHttps() = default;

bool LoopbackHttps::isListening() const { return m_server->isListening(); }
void LoopbackHttps::close() { m_server->close(); }
quint16 LoopbackHttps::port() const { return m_server->serverPort(); }
QString LoopbackHttps::origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(port()); }
// The file lies in the temporary folder, which goes away with this object.
QString LoopbackHttps::certificateFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
QUrl LoopbackHttps::url(const QString &path) const { return QUrl(origin() + path); }

QSslConfiguration LoopbackHttps::clientConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = configuration.caCertificates();
    authorities << QSslCertificate::fromPath(certificateFile());
    configuration.setCaCertificates(authorities);
    return configuration;
}

void LoopbackHttps::route(const QString &pathAndQuery, Response response)
{
    m_fixed.insert(pathAndQuery, std::move(response));
}

void LoopbackHttps::route(const QString &path, std::function<Response(const QString &)> handler)
{
    m_handlers.insert(path, std::move(handler));
}

// Called on each arrival of data, so the text received so far is kept in a property of the socket
// until the blank line that ends the head is seen.
void LoopbackHttps::answer(QSslSocket *socket)
{
    QByteArray buffered = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", buffered);
    if (!buffered.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> requestLine = buffered.left(buffered.indexOf("\r\n")).split(' ');
    const QString target = QString::fromLatin1(requestLine.value(1));
    const QString path = QUrl(target).path();
    // Counted without the query and before the lookup, so requests that end in 404 count too.
    ++m_hits[path];
    Response response{404, "not found"};
    // The most exact match wins: for "/a?x=1" a fixed "/a?x=1" comes first, then a fixed "/a",
    // then a handler for "/a", which receives the whole "/a?x=1".
    if (m_fixed.contains(target))
        response = m_fixed.value(target);
    else if (m_fixed.contains(path))
        response = m_fixed.value(path);
    else if (m_handlers.contains(path))
        response = m_handlers.value(path)(target);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head + response.body);
    // The socket closes only after the pending bytes are written; its disconnected signal then
    // deletes it.
    socket->disconnectFromHost();
}

} // namespace zunds::test
