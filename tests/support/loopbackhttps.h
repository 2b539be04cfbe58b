#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

class QSslServer;
class QSslSocket;

namespace zunds::test {

// An HTTPS server on 127.0.0.1 for tests that fetch from "outside": its
// certificate is made when the server starts (openssl) and is trusted only
// by pointing a setting at `certificateFile()`. Routes answer by path (the
// query is ignored unless a route names it); unknown paths get 404.
class LoopbackHttps : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        QList<std::pair<QByteArray, QByteArray>> headers = {};
    };

    LoopbackHttps();
    ~LoopbackHttps() override;

    bool isListening() const;
    // Stops listening (the address then answers nothing).
    void close();
    quint16 port() const;
    // "https://127.0.0.1:<port>"
    QString origin() const;
    QString certificateFile() const;
    // origin() + path, for clients that take an address.
    QUrl url(const QString &path) const;
    // The default TLS settings plus this server's certificate as an authority,
    // for code that takes a TLS configuration instead of the certificate setting.
    QSslConfiguration clientConfiguration() const;

    void route(const QString &pathAndQuery, Response response);
    void route(const QString &path, std::function<Response(const QString &pathAndQuery)> handler);
    int hits(const QString &path) const { return m_hits.value(path); }

private:
    void answer(QSslSocket *socket);

    QTemporaryDir m_dir;
    QSslServer *m_server = nullptr;
    QHash<QString, Response> m_fixed;
    QHash<QString, std::function<Response(const QString &)>> m_handlers;
    QHash<QString, int> m_hits;
};

} // namespace zunds::test
