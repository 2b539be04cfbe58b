#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace zunds {

class Preferences;

// The chat-completions service the assistant's "gpt" agent asks.

// The setting that names the service (scheme, host and port; the path is
// always /v1/chat/completions), and the public service it names by default.
QString chatCompletionsBaseURLSetting();
QString defaultChatCompletionsBaseURL();
QString chatCompletionsBaseURL(const Preferences &prefs);

// The service's chat-completions address: https, or plain http to this
// computer only (a compatible server running locally). Nothing, with the
// reason in `error`, for any other address.
std::optional<QUrl> chatCompletionsEndpoint(const QString &baseURL, QString *error = nullptr);

// The request body: the model, the messages (for Edit the selected text as
// the system message first), the token limit, and the temperature unless
// the model takes only its own.
QJsonObject chatCompletionsBody(const QString &model, int maxCompletionTokens, int action, const QString &request,
                                const QString &selectedContent);

// What the window reads of a reply: error.message (an error), else
// choices[0].message.content, else the empty text.
struct ChatReply
{
    QString text;
    bool isError = false;
};
ChatReply readChatReply(const QJsonObject &reply);

// How one request ended: the service's reply object, or, when nothing
// readable came back, why.
struct ChatOutcome
{
    std::optional<QJsonObject> reply;
    QString failure;
};

// One request at a time, asynchronously on the main thread. TLS errors are
// never ignored; a request that receives nothing for `noDataTimeoutMs` is
// given up.
class ChatCompletionsClient : public QObject
{
    Q_OBJECT
public:
    explicit ChatCompletionsClient(QObject *parent = nullptr);
    ~ChatCompletionsClient() override;

    static constexpr int kNoDataTimeoutMs = 120000;
    void setNoDataTimeout(int ms) { m_noDataTimeoutMs = ms; }

    // `done` runs exactly once, later, unless the client goes first.
    void send(const QUrl &endpoint, const QString &apiKey, const QJsonObject &body,
              std::function<void(ChatOutcome)> done);
    bool busy() const { return !m_reply.isNull(); }

private:
    void finish(ChatOutcome outcome);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_silence;
    bool m_timedOut = false;
    int m_noDataTimeoutMs = kNoDataTimeoutMs;
    std::function<void(ChatOutcome)> m_done;
};

} // namespace zunds
