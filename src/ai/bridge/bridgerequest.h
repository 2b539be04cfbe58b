#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <atomic>

namespace zunds {

// Largest request the bridge reads, head and body together.
inline constexpr qsizetype kBridgeMaxRequestBytes = 10485760;

// One assembled request as the route handlers see it.
struct BridgeRequest
{
    QString method;     // as sent, not upper-cased
    QString path;       // percent-decoded path of the target (the target itself when it does not parse)
    QString rawPath;    // the target as sent, query included
    QString body;       // text after the first empty line, "" when none
    QString rawRequest; // the whole request text
    QMap<QString, QString> query;
    // Set while the server shuts down, so handlers that wait give up early. May be null.
    const std::atomic_bool *stopping = nullptr;
};

// Who may talk to the bridge: the port it listens on and the token of this start.
struct BridgeAccessPolicy
{
    quint16 port = 0;
    QByteArray token;
};

// What the assembler decided after the bytes seen so far.
struct BridgeAssembly
{
    enum class Outcome
    {
        NeedMore, // wait for more bytes
        Drop,     // close the connection without a reply
        Reply,    // answer `status` with {"ok":false,"error":error} and close
        Complete  // `text` is the whole request, ready for routing
    };
    Outcome outcome = Outcome::NeedMore;
    int status = 0;
    QString error;
    QString text;
};

// Collects the bytes of one connection and decides, after each arrival, whether
// the request is complete, must be refused, or needs more bytes. Pure: no
// sockets, so it can be fed a request split at any byte position.
//
// The head is judged as soon as it is complete: who is asking (Host, Origin,
// Authorization) before how the body is framed, so nobody without the token
// learns more than "Forbidden" or "Unauthorized", and no body is read for them.
class BridgeRequestAssembler
{
public:
    explicit BridgeRequestAssembler(BridgeAccessPolicy policy);

    // Appends bytes and judges the buffer. Once an outcome other than NeedMore
    // has been returned, later calls return the same outcome.
    BridgeAssembly feed(const QByteArray &bytes);
    // The peer finished sending (or the time for the head ran out): an
    // incomplete request is dropped without a reply.
    BridgeAssembly finish();
    bool headComplete() const { return m_headEnd >= 0; }

private:
    BridgeAssembly judge(bool peerFinished);
    BridgeAssembly settle(BridgeAssembly result);

    BridgeAccessPolicy m_policy;
    QByteArray m_buffer;
    qsizetype m_headEnd = -1;
    qsizetype m_scanFrom = 0;
    qint64 m_length = 0;
    bool m_headChecked = false;
    bool m_settled = false;
    BridgeAssembly m_result;
};

// Builds the record from a complete request text; false when the request line
// has fewer than two blank-separated parts.
bool buildBridgeRequest(const QString &text, BridgeRequest &record);

// "GET /app-info": the method upper-cased, a blank, the path as it is.
QString routeKeyForMethod(const QString &method, const QString &path);

// Compares two secrets in time that depends only on their lengths.
bool bridgeTokensEqual(const QByteArray &given, const QByteArray &expected);

} // namespace zunds
