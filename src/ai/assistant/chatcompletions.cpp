/*
 * Builds, sends and reads requests to the chat-completions service. The free functions check the
 * address, make the JSON body and pick the text out of a reply; ChatCompletionsClient carries one
 * request over the network. Its state is m_reply (the running request), m_done (who to tell) and
 * m_silence (the timer that gives up on a quiet connection). An answer, a failure and a timeout
 * all pass through the finished handler in send(), which ends in finish().
 */
#include "ai/assistant/chatcompletions.h"

#include "ai/assistant/modelcatalogue.h"
#include "platform/preferences.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcChatCompletions, "zunds.ai.assistant.chat")

namespace zunds {

QString chatCompletionsBaseURLSetting()
{
    return QStringLiteral("chatCompletionsBaseURL");
}

QString defaultChatCompletionsBaseURL()
{
    return QStringLiteral("https://api.openai.com");
}

QString chatCompletionsBaseURL(const Preferences &prefs)
{
    // Blanks are trimmed before the test, so a setting made of blanks only also falls back to the
    // default.
    const QString stored = prefs.stringValue(chatCompletionsBaseURLSetting()).trimmed();
    return stored.isEmpty() ? defaultChatCompletionsBaseURL() : stored;
}

std::optional<QUrl> chatCompletionsEndpoint(const QString &baseURL, QString *error)
{
    const QUrl base(baseURL.trimmed(), QUrl::StrictMode);
    auto refuse = [error](const QString &why) -> std::optional<QUrl> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // A bare host name without a scheme parses as a path, which leaves the host empty and is
    // refused here. An address that carries a user name or password is refused too.
    if (!base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty())
        return refuse(QStringLiteral("The chat service address is not a web address: %1").arg(baseURL));
    const QString scheme = base.scheme().toLower();
    // QHostAddress stays null for a host name and is set only for a literal IP address, so a name
    // other than localhost does not count as loopback even if it resolves to this computer.
    const QHostAddress host(base.host());
    const bool loopback = base.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
                          (!host.isNull() && host.isLoopback());
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && loopback))
        return refuse(QStringLiteral("The chat service address must start with https:// (plain http only to this "
                                     "computer): %1").arg(baseURL));
    QUrl endpoint = base;
    // Scheme, host and port stay as given, while the path, query and fragment of the base are
    // replaced: a base on port 8080 ending in /x keeps the port and loses the /x.
    endpoint.setPath(QStringLiteral("/v1/chat/completions"));
    endpoint.setQuery(QString());
    endpoint.setFragment(QString());
    return endpoint;
}

QJsonObject chatCompletionsBody(const QString &model, int maxCompletionTokens, int action, const QString &request,
                                const QString &selectedContent)
{
    QJsonArray messages;
    if (action == 1)
        messages.append(QJsonObject{{"role", "system"}, {"content", selectedContent}});
    messages.append(QJsonObject{{"role", "user"}, {"content", request}});
    QJsonObject body{{"model", model}, {"messages", messages}, {"max_completion_tokens", maxCompletionTokens}};
    if (!modelUsesDefaultTemperature(model))
        body.insert(QStringLiteral("temperature"), 0.5);
    return body;
}

ChatReply readChatReply(const QJsonObject &reply)
{
    ChatReply out;
    if (reply.contains(QLatin1String("error"))) {
        out.isError = true;
        out.text = reply.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString();
    }
    // A missing key, an empty array or a value of another type gives an empty value at each link,
    // so no shape of reply breaks the chain. Content that is a string replaces an error text set
    // above, but isError stays set.
    const QJsonValue content = reply.value(QLatin1String("choices"))
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QLatin1String("message"))
                                   .toObject()
                                   .value(QLatin1String("content"));
    if (content.isString())
        out.text = content.toString();
    return out;
}

ChatCompletionsClient::ChatCompletionsClient(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        // Must be set before abort(), because abort() emits finished() and the handler in send()
        // reads the flag to tell a timeout from another failure.
        m_timedOut = true;
        m_reply->abort();
    });
}

ChatCompletionsClient::~ChatCompletionsClient()
{
    // Emptied before abort(), which still triggers the finished handler: finish() then finds
    // nothing to call, so the owner hears nothing from a client being destroyed.
    m_done = nullptr;
    if (m_reply)
        m_reply->abort();
}

void ChatCompletionsClient::send(const QUrl &endpoint, const QString &apiKey, const QJsonObject &body,
                                 std::function<void(ChatOutcome)> done)
{
    // A second caller gets its refusal inside this call, while m_done and the running request are
    // left alone.
    if (m_reply) {
        // One at a time: the window's busy flag keeps this from happening.
        done({std::nullopt, QStringLiteral("A request is already on its way.")});
        return;
    }
    m_done = std::move(done);
    m_timedOut = false;
    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());
    // The key goes only to the service's own address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    m_reply = m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    m_silence.start(m_noDataTimeoutMs);
    // Traffic in either direction restarts the timer, so the limit applies to silence and not to
    // the whole request: a long answer that keeps arriving is not cut off.
    auto stillTalking = [this] {
        if (m_reply)
            m_silence.start(m_noDataTimeoutMs);
    };
    connect(m_reply, &QNetworkReply::uploadProgress, this, stillTalking);
    connect(m_reply, &QNetworkReply::downloadProgress, this, stillTalking);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, stillTalking);
    // The handler keeps its own pointer because m_reply is cleared before the outcome is
    // delivered. busy() is therefore false when `done` runs, and `done` may send the next request.
    // deleteLater() is used because the reply is still emitting its signal.
    connect(m_reply, &QNetworkReply::finished, this, [this, reply = m_reply.data()] {
        m_silence.stop();
        reply->deleteLater();
        m_reply = nullptr;
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        // Comes before the `answered` test, since a stalled request may already have received its
        // status.
        if (m_timedOut) {
            finish({std::nullopt, QStringLiteral("The chat service sent nothing for %1 seconds.")
                                      .arg(m_noDataTimeoutMs / 1000.0)});
            return;
        }
        // A service error answers with a JSON object of its own, whatever
        // the status; only a transfer that got no answer is a failure here.
        if (!answered) {
            qCWarning(lcChatCompletions).noquote() << QStringLiteral("Error: %1").arg(reply->errorString());
            finish({std::nullopt, reply->errorString()});
            return;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            finish({std::nullopt, QStringLiteral("The chat service's answer could not be read (HTTP %1).")
                                      .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())});
            return;
        }
        finish({doc.object(), QString()});
    });
}

void ChatCompletionsClient::finish(ChatOutcome outcome)
{
    // m_done is emptied before the call, so a `done` that calls send() again keeps its new
    // callback, and no callback runs twice.
    if (auto done = std::exchange(m_done, nullptr))
        done(std::move(outcome));
}

} // namespace zunds
