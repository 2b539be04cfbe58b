#pragma once

#include "toolresult.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace zunds::mcp {

// The decoded AI/connection.json that the builder writes when its bridge is up.
struct ZundsConnection
{
    QString host;
    int port = 0;
    QString token; // sent as "Authorization: Bearer <token>"; empty when the file has none
};

// The per-user support folder: ZUNDS_SUPPORT_DIR when set, else
// $XDG_DATA_HOME/"Zunds 7" (default ~/.local/share/Zunds 7). Same rule as the builder.
QString supportFolderPath();
QString connectionFilePath();

// Reads connection.json afresh. Accepts only loopback hosts.
std::optional<ZundsConnection> readConnection(QString *error);

// "http://host:port" + path (path may carry a query), or the error text.
std::optional<QUrl> bridgeURL(const QString &path, ZundsConnection *connection, QString *error);

// Turns the asset viewer's reply into caption and image items.
ToolResult viewAssetsContent(const QByteArray &reply);

// The reply body as UTF-8 text, "{}" when it is not valid UTF-8.
QString replyText(const QByteArray &body);

// Builds "/path?name=value&..." with every value percent-encoded.
QString pathWithQuery(const QString &path, const QList<QPair<QString, QString>> &items);

// HTTP client of the builder's bridge. Every call reads the connection file
// again, so a port change applies to the next request. No proxy; every
// request has a time limit. Callbacks run on the thread that owns the client.
class BridgeClient : public QObject
{
public:
    explicit BridgeClient(QObject *parent = nullptr);

    void bridgeGet(const QString &path, const QString &failureMessage, ResultCallback done);
    void bridgePost(const QString &path, const QJsonObject &body, const QString &failureMessage,
                    ResultCallback done);
    // Polls GET /app-info every 0.5 s until an HTTP 200 or the time limit.
    void waitForBridge(int timeoutMs, std::function<void(bool ready)> done);

    // Time limits, in milliseconds.
    void setRequestTimeout(int ms) { m_requestTimeoutMs = ms; }
    void setProbeTimeout(int ms) { m_probeTimeoutMs = ms; }
    void setPollInterval(int ms) { m_pollIntervalMs = ms; }

private:
    struct RawReply
    {
        bool answered = false; // an HTTP reply arrived, whatever its status
        int status = 0;
        QByteArray body;
        QString error;
    };
    void send(const QUrl &url, const ZundsConnection &connection, const QByteArray *postBody, int timeoutMs,
              std::function<void(RawReply)> done);
    void probe(qint64 deadlineMs, std::function<void(bool)> done);
    QNetworkAccessManager *network();

    QNetworkAccessManager *m_network = nullptr;
    int m_requestTimeoutMs = 60000;
    int m_probeTimeoutMs = 2000;
    int m_pollIntervalMs = 500;
};

} // namespace zunds::mcp
