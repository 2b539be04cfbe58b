/*
 * Gathers the bytes of one HTTP request, decides when they are complete or must be refused, and
 * splits the finished text into method, path, query and body. feed() appends each arrival, and
 * judge() resumes from the progress kept in the members. The head is judged once, as soon as it is
 * whole, so a bad one is refused without waiting for the body. After any outcome but NeedMore the
 * assembler is settled and repeats that result. buildBridgeRequest() then works on the decoded
 * text.
 */
#include "ai/bridge/bridgerequest.h"

#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <limits>

namespace zunds {

namespace {

const QByteArray kHeadEnd = QByteArrayLiteral("\r\n\r\n");

bool decodeUtf8(const QByteArray &bytes, QString &text)
{
    // ConvertInitialBom keeps a leading byte order mark in the text instead of dropping it
    // silently.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString trimBlanksAndTabs(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start).toString();
}

bool parseContentLength(const QString &value, qint64 &length)
{
    if (value.isEmpty())
        return false;
    // Digits are checked by hand because toULongLong() would also take a sign or surrounding
    // blanks, as in "+5".
    for (QChar c : value) {
        if (c < u'0' || c > u'9')
            return false;
    }
    bool ok = false;
    const qulonglong parsed = value.toULongLong(&ok);
    // A value beyond 64 bits, such as 99999999999999999999, fails here and is reported as invalid,
    // not as too large.
    if (!ok)
        return false;
    // Anything past the request ceiling is refused later as too large; keep it representable.
    length = parsed > qulonglong(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                     : qint64(parsed);
    return true;
}

bool hostAllowed(const QString &host, quint16 port)
{
    const QString lowered = host.toLower();
    // The port is required: with port 40055, "LOCALHOST:40055" passes and "localhost" alone does
    // not.
    const QString suffix = QLatin1Char(':') + QString::number(port);
    return lowered == QStringLiteral("127.0.0.1") + suffix || lowered == QStringLiteral("localhost") + suffix;
}

bool authorizationAllowed(const QString &value, const QByteArray &token)
{
    const qsizetype blank = value.indexOf(u' ');
    // Refuses a value without a blank or with nothing before it. An empty configured token refuses
    // every request.
    if (blank <= 0 || token.isEmpty())
        return false;
    if (value.left(blank).compare(QStringLiteral("Bearer"), Qt::CaseInsensitive) != 0)
        return false;
    // Further blanks after the scheme are trimmed, so "bearer   abc" gives the token "abc".
    return bridgeTokensEqual(trimBlanksAndTabs(QStringView(value).mid(blank + 1)).toUtf8(), token);
}

BridgeAssembly reply(int status, const char *error)
{
    BridgeAssembly result;
    result.outcome = BridgeAssembly::Outcome::Reply;
    result.status = status;
    result.error = QString::fromLatin1(error);
    return result;
}

BridgeAssembly outcome(BridgeAssembly::Outcome kind)
{
    BridgeAssembly result;
    result.outcome = kind;
    return result;
}

} // namespace

bool bridgeTokensEqual(const QByteArray &given, const QByteArray &expected)
{
    // Walk the expected token whatever was given, so the time spent says
    // nothing about how many leading bytes matched.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Places past the end of a shorter input count as 0. That cannot make it match, because
        // the differing length has already set `difference`.
        const unsigned char g = i < given.size() ? uchar(given[i]) : 0;
        difference |= g ^ uchar(expected[i]);
    }
    // An empty expected token matches nothing, not even an empty given one.
    return difference == 0 && !expected.isEmpty();
}

BridgeRequestAssembler::BridgeRequestAssembler(BridgeAccessPolicy policy) : m_policy(std::move(policy))
{
}

BridgeAssembly BridgeRequestAssembler::feed(const QByteArray &bytes)
{
    // Bytes after the decision are ignored and the stored result is returned again.
    if (m_settled)
        return m_result;
    m_buffer.append(bytes);
    return judge(false);
}

BridgeAssembly BridgeRequestAssembler::finish()
{
    if (m_settled)
        return m_result;
    // No more bytes will come, so a request that is still short ends as Drop where feed() would
    // say NeedMore.
    return judge(true);
}

BridgeAssembly BridgeRequestAssembler::settle(BridgeAssembly result)
{
    if (result.outcome != BridgeAssembly::Outcome::NeedMore) {
        m_settled = true;
        m_result = result;
        // The raw bytes are no longer needed; m_result holds the decoded text of a complete
        // request.
        m_buffer.clear();
    }
    return result;
}

BridgeAssembly BridgeRequestAssembler::judge(bool peerFinished)
{
    using Outcome = BridgeAssembly::Outcome;
    // Tested before looking for the end of the head, so a head that never ends is cut off too. A
    // request of exactly the limit passes.
    if (m_buffer.size() > kBridgeMaxRequestBytes)
        return settle(reply(400, "Request too large"));

    if (m_headEnd < 0) {
        // If 100 bytes end in CR LF CR, the next search starts at 97 and finds the mark there once
        // the LF arrives, without reading the earlier bytes again.
        const qsizetype at = m_buffer.indexOf(kHeadEnd, m_scanFrom);
        if (at < 0) {
            // The next search starts where a CR LF CR LF split across arrivals could begin.
            m_scanFrom = std::max<qsizetype>(0, m_buffer.size() - (kHeadEnd.size() - 1));
            return settle(outcome(peerFinished ? Outcome::Drop : Outcome::NeedMore));
        }
        // From here on this is the offset of the first body byte.
        m_headEnd = at + kHeadEnd.size();
    }

    if (!m_headChecked) {
        m_headChecked = true;
        QString head;
        // Only the head is decoded here, as the body may still be incomplete and end within a
        // character.
        if (!decodeUtf8(m_buffer.left(m_headEnd - kHeadEnd.size()), head))
            return settle(reply(400, "Invalid request encoding"));
        const QStringList lines = head.split(QStringLiteral("\r\n"));
        const QString method = lines.first().section(u' ', 0, 0);

        int hosts = 0;
        int authorizations = 0;
        bool hostOk = false;
        bool authorizationOk = false;
        bool origin = false;
        bool hasLength = false;
        bool jsonContent = false;
        int contentTypes = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(u':');
            if (colon < 0)
                continue;
            const QString name = trimBlanksAndTabs(QStringView(lines[i]).left(colon));
            const QString value = trimBlanksAndTabs(QStringView(lines[i]).mid(colon + 1));
            if (name.compare(QStringLiteral("Host"), Qt::CaseInsensitive) == 0) {
                ++hosts;
                hostOk = hostAllowed(value, m_policy.port);
            } else if (name.compare(QStringLiteral("Origin"), Qt::CaseInsensitive) == 0) {
                // Browsers add Origin to cross-origin requests made by scripts; its presence alone
                // refuses the request, whatever its value.
                origin = true;
            } else if (name.compare(QStringLiteral("Authorization"), Qt::CaseInsensitive) == 0) {
                ++authorizations;
                authorizationOk = authorizationAllowed(value, m_policy.token);
            } else if (name.compare(QStringLiteral("Content-Type"), Qt::CaseInsensitive) == 0) {
                ++contentTypes;
                // Parameters are cut off, so "application/json; charset=utf-8" is accepted.
                jsonContent = value.section(u';', 0, 0)
                                  .trimmed()
                                  .compare(QStringLiteral("application/json"), Qt::CaseInsensitive) == 0;
            }
        }
        // A second Host or Authorization line could mean different things to
        // different readers; only one of each is taken.
        if (hosts != 1 || !hostOk || origin)
            return settle(reply(403, "Forbidden"));
        // This comes before the length and type checks, so a caller without the token is not told
        // about faults in those headers.
        if (authorizations != 1 || !authorizationOk)
            return settle(reply(401, "Unauthorized"));

        // A second pass, so these headers are judged after access is settled, wherever they stand
        // in the head.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(u':');
            if (colon < 0)
                continue;
            const QString name = trimBlanksAndTabs(QStringView(lines[i]).left(colon));
            // The end of the body is found by Content-Length alone, so a chunked body could not be
            // delimited.
            if (name.compare(QStringLiteral("Transfer-Encoding"), Qt::CaseInsensitive) == 0)
                return settle(reply(400, "Transfer-Encoding is not supported"));
            if (name.compare(QStringLiteral("Content-Length"), Qt::CaseInsensitive) == 0) {
                if (!parseContentLength(trimBlanksAndTabs(QStringView(lines[i]).mid(colon + 1)), m_length))
                    return settle(reply(400, "Invalid Content-Length"));
                hasLength = true;
            }
        }
        // The head is subtracted from the limit instead of added to the length, because m_length
        // may be the largest qint64 and the sum would overflow.
        if (hasLength && m_length > kBridgeMaxRequestBytes - m_headEnd)
            return settle(reply(400, "Request too large"));
        const bool post = method.compare(QStringLiteral("POST"), Qt::CaseInsensitive) == 0;
        if (post && !hasLength)
            return settle(reply(400, "Missing Content-Length"));
        // Without a length there is no body, so such a request is complete at the end of its head.
        if (!hasLength)
            m_length = 0;
        if (post && (contentTypes != 1 || !jsonContent))
            return settle(reply(415, "Unsupported Media Type"));
    }

    // Once the head has passed, later arrivals come straight to this test.
    if (m_buffer.size() - m_headEnd < m_length)
        return settle(outcome(peerFinished ? Outcome::Drop : Outcome::NeedMore));

    BridgeAssembly complete;
    // Takes just the announced bytes: a head of 200 and a length of 10 use the first 210, and
    // anything after them is left out. Decoding in one go keeps characters that were split between
    // arrivals intact.
    if (!decodeUtf8(m_buffer.left(m_headEnd + m_length), complete.text) || complete.text.isEmpty())
        return settle(reply(400, "Invalid request encoding"));
    complete.outcome = Outcome::Complete;
    return settle(complete);
}

bool buildBridgeRequest(const QString &text, BridgeRequest &record)
{
    const QString firstLine = text.section(QStringLiteral("\r\n"), 0, 0);
    const QStringList parts = firstLine.split(u' ');
    // Method and target are enough; a protocol version after them is not looked at.
    if (parts.size() < 2)
        return false;
    record.method = parts[0];
    record.rawPath = parts[1];
    record.rawRequest = text;
    record.query.clear();

    const QUrl url(record.rawPath, QUrl::StrictMode);
    if (url.isValid()) {
        // Decoded before routing, so "/a%20b" is looked up as "/a b".
        record.path = url.path(QUrl::FullyDecoded);
        const QUrlQuery query(url);
        for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
            // An item without a name, as in "?=5", is left out.
            if (!item.first.isEmpty())
                record.query.insert(item.first, item.second);
        }
    } else {
        // A target that strict parsing rejects is used as it stands, with an empty query.
        record.path = record.rawPath;
    }

    const qsizetype headEnd = text.indexOf(QStringLiteral("\r\n\r\n"));
    // The first empty line ends the head, so later ones stay in the body; 4 is the length of CR LF
    // CR LF.
    record.body = headEnd < 0 ? QString() : text.mid(headEnd + 4);
    return true;
}

QString routeKeyForMethod(const QString &method, const QString &path)
{
    // The path keeps its case, so routes differ by case in the path but not in the method.
    return method.toUpper() + QLatin1Char(' ') + path;
}

} // namespace zunds
