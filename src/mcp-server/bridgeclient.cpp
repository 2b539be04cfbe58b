/*
 * Talks HTTP to the builder's bridge on this computer. bridgeGet, bridgePost and probe take the
 * same path: bridgeURL reads the connection file and builds the address, send issues the request
 * and sorts the outcome into answered or failed, and a callback turns that into a ToolResult or a
 * ready flag. The network manager and the time limits are the state these calls share. Work is
 * asynchronous, yet a callback can also run before the call returns, when the address cannot be
 * built or a wait has no time left.
 */
#include "bridgeclient.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <cmath>

namespace zunds::mcp {

namespace {

const char *const kInvalidURL = "Invalid Zunds local server URL.";

QString failureText(const QString &failureMessage, const QString &description)
{
    return failureMessage + QStringLiteral(" Error: ") + description;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Visible ASCII only: a space, a line break or a non-Latin character would spoil the Authorization
// header or be lost in toLatin1. The empty string passes and later means that no header is sent.
bool isUsableToken(const QString &token)
{
    for (const QChar c : token) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

std::optional<int> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined. 8080.0 passes; 8080.5 does not.
    if (!std::isfinite(number) || std::floor(number) != number || number < -2147483648.0 ||
        number > 2147483647.0)
        return std::nullopt;
    return int(number);
}

} // namespace

QString supportFolderPath()
{
    const QString overridden = qEnvironmentVariable("ZUNDS_SUPPORT_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is treated as unset, so the folder never depends on the current
    // directory through it.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Zunds 7"));
}

QString connectionFilePath()
{
    return supportFolderPath() + QStringLiteral("/AI/connection.json");
}

// The error pointer must not be null; it is written only on failure. The host is checked last, so
// a file with several problems reports the earlier one.
std::optional<ZundsConnection> readConnection(QString *error)
{
    QFile file(connectionFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    // The file holds a few dozen bytes; anything large is not ours.
    const QByteArray bytes = file.read(64 * 1024);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("The connection file is not valid JSON: ") + parseError.errorString() + u'.';
        return std::nullopt;
    }
    // object() on a document that is not an object gives an empty one, so the lookup of the port
    // is harmless before isObject is tested.
    const QJsonObject object = document.object();
    const auto port = wholeNumber(object.value(QStringLiteral("port")));
    if (!document.isObject() || !object.value(QStringLiteral("host")).isString() || !port) {
        *error = QStringLiteral("The connection file needs a string host and a whole-number port.");
        return std::nullopt;
    }
    ZundsConnection connection;
    connection.host = object.value(QStringLiteral("host")).toString();
    connection.port = *port;
    const QJsonValue token = object.value(QStringLiteral("token"));
    // A missing token is fine and leaves the field empty. A token that is present but null, not a
    // string or not usable rejects the whole file, so that no request goes out without the token
    // the file meant to give.
    if (token.isString() && isUsableToken(token.toString())) {
        connection.token = token.toString();
    } else if (!token.isUndefined()) {
        *error = QStringLiteral("The connection file holds an unusable token.");
        return std::nullopt;
    }
    if (!isLoopbackHost(connection.host)) {
        *error = QStringLiteral("The connection file names a host that is not this computer.");
        return std::nullopt;
    }
    return connection;
}

// On success both the URL and the connection are set; the caller needs the latter for its token.
// After a failure the connection must not be used, as it may already be filled in when the port
// turns out to be out of range.
std::optional<QUrl> bridgeURL(const QString &path, ZundsConnection *connection, QString *error)
{
    auto read = readConnection(error);
    if (!read)
        return std::nullopt;
    *connection = *read;
    const QString host = connection->host.contains(u':') ? u'[' + connection->host + u']' : connection->host;
    const QString text = QStringLiteral("http://") + host + u':' + QString::number(connection->port) + path;
    const QUrl url(text, QUrl::StrictMode);
    // readConnection accepts any whole number that fits an int, so 0, -5 and 70000 get this far
    // and are stopped here.
    if (!url.isValid() || connection->port < 1 || connection->port > 65535) {
        *error = QString::fromLatin1(kInvalidURL);
        return std::nullopt;
    }
    return url;
}

QString replyText(const QByteArray &body)
{
    // Stateless makes a sequence cut off at the end count as an error; otherwise the decoder would
    // hold it back for a next call. The decoding itself runs when the result is converted to
    // QString, so hasError has to be asked afterwards.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(body);
    if (decoder.hasError())
        return QStringLiteral("{}");
    return text;
}

// The path must not contain a query of its own, since the first item is always joined with a
// question mark. Encoding keeps separators inside a value apart from real ones: q with "a b&c"
// becomes ?q=a%20b%26c. Without items the path comes back unchanged.
QString pathWithQuery(const QString &path, const QList<QPair<QString, QString>> &items)
{
    QString text = path;
    for (qsizetype i = 0; i < items.size(); ++i) {
        text += i == 0 ? u'?' : u'&';
        text += QString::fromLatin1(QUrl::toPercentEncoding(items[i].first)) + u'=' +
                QString::fromLatin1(QUrl::toPercentEncoding(items[i].second));
    }
    return text;
}

ToolResult viewAssetsContent(const QByteArray &reply)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return textResult(QStringLiteral("Invalid asset response from Zunds."), true);
    const QJsonObject object = document.object();
    const QJsonValue ok = object.value(QStringLiteral("ok"));
    // Only an explicit false counts as refusal, and its full text is passed on so that the reason
    // is kept. A reply without "ok" is judged by its assets.
    if (ok.isBool() && !ok.toBool())
        return textResult(replyText(reply), true);
    const QJsonValue assetsValue = object.value(QStringLiteral("assets"));
    // One element that is not an object rejects the whole reply, whereas an object lacking string
    // data or a string mimeType is merely skipped further down.
    bool allObjects = assetsValue.isArray();
    const QJsonArray assets = assetsValue.toArray();
    for (const QJsonValue asset : assets)
        allObjects = allObjects && asset.isObject();
    if (!allObjects)
        return textResult(QStringLiteral("Missing assets array in Zunds response."), true);

    ToolResult result;
    for (const QJsonValue assetValue : assets) {
        const QJsonObject asset = assetValue.toObject();
        const QJsonValue data = asset.value(QStringLiteral("data"));
        const QJsonValue mimeType = asset.value(QStringLiteral("mimeType"));
        if (asset.isEmpty() || !data.isString() || !mimeType.isString())
            continue;
        const QJsonValue id = asset.value(QStringLiteral("id"));
        const QJsonValue name = asset.value(QStringLiteral("name"));
        QString caption = QStringLiteral("Asset: ") + (name.isString() ? name.toString() : QString()) +
                          QStringLiteral("\nID: ") + (id.isString() ? id.toString() : QString());
        const QJsonObject size = asset.value(QStringLiteral("size")).toObject();
        const auto width = wholeNumber(size.value(QStringLiteral("width")));
        const auto height = wholeNumber(size.value(QStringLiteral("height")));
        // Both sides must be whole numbers. A missing size reads as an empty object and simply
        // leaves this line out of the caption.
        if (width && height)
            caption += QStringLiteral("\nOriginal size: %1 \u00d7 %2").arg(*width).arg(*height);
        result.content.append(ToolContent{ToolContent::Kind::Text, caption, {}, {}});
        result.content.append(
            ToolContent{ToolContent::Kind::Image, {}, data.toString(), mimeType.toString()});
    }
    // An empty array, or one whose entries were all skipped, is a normal result and not an error.
    if (result.content.isEmpty())
        return textResult(QStringLiteral("No matching image assets found."), false);
    return result;
}

BridgeClient::BridgeClient(QObject *parent) : QObject(parent)
{
}

QNetworkAccessManager *BridgeClient::network()
{
    // Created on first use: a session that never calls the bridge starts faster.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        // The system's proxy settings must not apply, as a proxy could not reach this computer's
        // loopback address on our behalf.
        m_network->setProxy(QNetworkProxy::NoProxy);
        // A redirect is handed back as an ordinary reply, so the request and its token go only to
        // the address that was read from the file.
        m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return m_network;
}

// A null postBody means GET; a body that is present, even an empty one, means POST. The pointer is
// used only during the call. The callback runs once, when the reply finishes, but not at all if
// this client is destroyed before that.
void BridgeClient::send(const QUrl &url, const ZundsConnection &connection, const QByteArray *postBody,
                        int timeoutMs, std::function<void(RawReply)> done)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (!connection.token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + connection.token.toLatin1());
    QNetworkReply *reply = nullptr;
    if (postBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply = network()->post(request, *postBody);
    } else {
        reply = network()->get(request);
    }
    auto timedOut = std::make_shared<bool>(false);
    // As a child of the reply, the timer goes away with it and cannot fire for a deleted reply.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        // abort() emits finished, whose handler reads the flag, so the flag has to be set before
        // this call.
        reply->abort();
    });
    timer->start(timeoutMs);
    connect(reply, &QNetworkReply::finished, this, [reply, timedOut, done = std::move(done)] {
        // The reply is still emitting its signal here, so it can only be deleted later.
        reply->deleteLater();
        RawReply raw;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int code = int(reply->error());
        // HTTP statuses of 400 and more arrive as errors too; only failures
        // below the HTTP layer (codes 1..99) or a time-out count as transfer failures.
        if (*timedOut) {
            raw.error = QStringLiteral("The request timed out.");
        } else if (status.isValid() && !(code >= 1 && code <= 99)) {
            // A 404 comes here: it has a status and its error code lies above 99. A connection
            // dropped in the middle of the body may have a status as well, but its code is below
            // 100, so the partial body is discarded and the error text is used.
            raw.answered = true;
            raw.status = status.toInt();
            raw.body = reply->readAll();
        } else {
            raw.error = reply->errorString();
        }
        done(std::move(raw));
    });
}

void BridgeClient::bridgeGet(const QString &path, const QString &failureMessage, ResultCallback done)
{
    ZundsConnection connection;
    QString error;
    const auto url = bridgeURL(path, &connection, &error);
    if (!url) {
        done(textResult(failureText(failureMessage, error), true));
        return;
    }
    send(*url, connection, nullptr, m_requestTimeoutMs,
         [failureMessage, done = std::move(done)](RawReply raw) {
             if (!raw.answered)
                 done(textResult(failureText(failureMessage, raw.error), true));
             else
                 done(textResult(replyText(raw.body), false));
         });
}

void BridgeClient::bridgePost(const QString &path, const QJsonObject &body, const QString &failureMessage,
                              ResultCallback done)
{
    ZundsConnection connection;
    QString error;
    const auto url = bridgeURL(path, &connection, &error);
    if (!url) {
        done(textResult(failureText(failureMessage, error), true));
        return;
    }
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Decided before sending because the reply does not tell which request it belongs to. The path
    // is compared exactly, so one with a query would get the plain text treatment.
    const bool viewsAssets = path == QLatin1String("/resources") &&
                             body.value(QStringLiteral("action")).toString() == QLatin1String("view-assets");
    send(*url, connection, &bytes, m_requestTimeoutMs,
         [failureMessage, viewsAssets, done = std::move(done)](RawReply raw) {
             if (!raw.answered)
                 done(textResult(failureText(failureMessage, raw.error), true));
             else if (viewsAssets)
                 done(viewAssetsContent(raw.body));
             else
                 done(textResult(replyText(raw.body), false));
         });
}

void BridgeClient::waitForBridge(int timeoutMs, std::function<void(bool)> done)
{
    // The limit becomes one absolute deadline that all attempts share, instead of starting anew
    // with each of them.
    probe(QDateTime::currentMSecsSinceEpoch() + timeoutMs, std::move(done));
}

// The deadline is tested only at the start of an attempt, so the last one may run over by the
// probe time limit: with a wait of 10000 ms and a probe limit of 2000 ms, an attempt begun at 9900
// can still succeed at 11800. Each attempt reads the connection file again, so a file that appears
// during the wait is picked up.
void BridgeClient::probe(qint64 deadlineMs, std::function<void(bool)> done)
{
    if (QDateTime::currentMSecsSinceEpoch() >= deadlineMs) {
        done(false);
        return;
    }
    QPointer<BridgeClient> self(this);
    // The next attempt after the poll interval; none once the client is gone.
    auto again = [self, deadlineMs, done] {
        if (!self)
            return;
        // With the client as context object, a pending shot is dropped when the client is
        // destroyed, and the callback then never runs.
        QTimer::singleShot(self->m_pollIntervalMs, self.data(), [self, deadlineMs, done] {
            if (self)
                self->probe(deadlineMs, done);
        });
    };
    ZundsConnection connection;
    QString error;
    const auto url = bridgeURL(QStringLiteral("/app-info"), &connection, &error);
    if (!url) {
        again();
        return;
    }
    send(*url, connection, nullptr, m_probeTimeoutMs, [again, done](RawReply raw) {
        // Stricter than bridgeGet: any other status, such as 401 or 503, leads to another attempt.
        if (raw.answered && raw.status == 200)
            done(true);
        else
            again();
    });
}

} // namespace zunds::mcp
