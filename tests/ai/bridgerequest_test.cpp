/*
 * Checks how raw bytes turn into a request record or a refusal. BridgeRequestAssembler takes the
 * bytes piece by piece under an access policy and answers NeedMore until it can settle on
 * Complete, Reply or Drop; finish() stands for the end of the input. The text of a completed
 * request then goes through buildBridgeRequest, and the route key and token comparisons are tested
 * on their own. No sockets are involved, so each split of the input can be tried exactly.
 */
#include "ai/bridge/bridgerequest.h"

#include <gtest/gtest.h>

using namespace zunds;
using Outcome = BridgeAssembly::Outcome;

namespace {

// The port here has to match the one in the Host lines below: a Host with any other port is
// refused with 403.
const BridgeAccessPolicy kPolicy{40055, QByteArrayLiteral("0123456789abcdef0123456789abcdef")};

// Each line in headers must bring its own CRLF, because the CRLF added last is the blank line that
// closes the head. Cases break one access rule by adding a second header or by replacing text in
// the result.
QByteArray head(const QByteArray &requestLine, const QByteArray &headers = {})
{
    return requestLine + "\r\nHost: 127.0.0.1:40055\r\nAuthorization: Bearer " + kPolicy.token + "\r\n" +
           headers + "\r\n";
}

// The length line is passed in whole, so a case can leave it out, repeat it or give it a value
// that does not match the body.
QByteArray post(const QByteArray &lengthLine, const QByteArray &body, const QByteArray &more = {})
{
    return head("POST /project HTTP/1.1", "Content-Type: application/json\r\n" + lengthLine + more) + body;
}

// The status and error are compared only when the outcome is Reply, so the other cases leave them
// at their defaults.
struct AssemblyCase
{
    const char *name;
    QByteArray bytes;
    Outcome outcome;
    int status = 0;
    const char *error = "";
    qsizetype completeBytes = -1; // for Complete: how many leading bytes form the request (-1: all)
};

// The second piece is fed even when the first already brought a decision, which shows that later
// bytes do not overturn it. finish() is called only while the assembler still wants more, and that
// is how a truncated request ends as Drop.
BridgeAssembly runSplit(const QByteArray &bytes, qsizetype at, BridgeAssembly *early)
{
    BridgeRequestAssembler assembler(kPolicy);
    *early = assembler.feed(bytes.left(at));
    BridgeAssembly last = assembler.feed(bytes.mid(at));
    if (last.outcome == Outcome::NeedMore)
        last = assembler.finish();
    return last;
}

} // namespace

// Every request is fed in two pieces, split at every byte position; the
// outcome must not depend on where the split falls, and a decision reached on
// the first piece must be the final one.
TEST(BridgeRequestAssembler, SameOutcomeWhereverTheRequestIsSplit)
{
    // These are 21 bytes, the number the Content-Length lines below announce.
    const QByteArray json = R"({"action":"projects"})";
    // Access failures give 401 or 403, a POST that is not JSON gives 415, and faulty framing or
    // encoding gives 400. Of two Content-Length lines the last counts, but a second Host or
    // Authorization line is refused. A length of 10485700 is only 60 below ten mebibytes, so the
    // head's own bytes take the total over the limit; that case sends no body, so the refusal has
    // to come from the head alone.
    const QList<AssemblyCase> cases = {
        {"get without headers beyond access", head("GET /app-info HTTP/1.1"), Outcome::Complete},
        {"post with body", post("Content-Length: 21\r\n", json), Outcome::Complete},
        {"length with blanks", post("Content-Length:   21  \r\n", json), Outcome::Complete},
        {"length zero", post("Content-Length: 0\r\n", {}), Outcome::Complete},
        {"bytes beyond length ignored", post("Content-Length: 21\r\n", json + "EXTRA"), Outcome::Complete, 0,
         "", post("Content-Length: 21\r\n", json).size()},
        {"later length wins", post("Content-Length: 99\r\nContent-Length: 21\r\n", json), Outcome::Complete},
        {"lower-case post",
         head("post /project HTTP/1.1", "Content-Type: application/json\r\nContent-Length: 2\r\n") + "{}",
         Outcome::Complete},
        {"json with charset",
         head("POST /project HTTP/1.1",
              "Content-Type: Application/JSON; charset=utf-8\r\nContent-Length: 2\r\n") +
             "{}",
         Outcome::Complete},
        {"length 12a", post("Content-Length: 12a\r\n", json), Outcome::Reply, 400, "Invalid Content-Length"},
        {"length -1", post("Content-Length: -1\r\n", json), Outcome::Reply, 400, "Invalid Content-Length"},
        {"length empty", post("Content-Length:\r\n", json), Outcome::Reply, 400, "Invalid Content-Length"},
        {"length beyond 64 bits", post("Content-Length: 99999999999999999999999\r\n", json), Outcome::Reply,
         400, "Invalid Content-Length"},
        {"chunked", post("Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\n\r\n"), Outcome::Reply, 400,
         "Transfer-Encoding is not supported"},
        {"any transfer encoding", post("Content-Length: 21\r\ntransfer-encoding : identity\r\n", json),
         Outcome::Reply, 400, "Transfer-Encoding is not supported"},
        {"post without length", post({}, json), Outcome::Reply, 400, "Missing Content-Length"},
        {"too large before the body",
         head("POST /project HTTP/1.1", "Content-Type: application/json\r\nContent-Length: 10485700\r\n"),
         Outcome::Reply, 400, "Request too large"},
        {"bad utf-8 in body", post("Content-Length: 4\r\n", "{\"\xff}"), Outcome::Reply, 400,
         "Invalid request encoding"},
        {"bad utf-8 in head", head("GET /app-\xc3(info HTTP/1.1"), Outcome::Reply, 400,
         "Invalid request encoding"},
        {"post without content type", head("POST /project HTTP/1.1", "Content-Length: 2\r\n") + "{}",
         Outcome::Reply, 415, "Unsupported Media Type"},
        {"post as text", post("Content-Length: 2\r\n", "{}").replace("application/json", "text/plain"),
         Outcome::Reply, 415, "Unsupported Media Type"},
        {"no token", "GET /app-info HTTP/1.1\r\nHost: 127.0.0.1:40055\r\n\r\n", Outcome::Reply, 401,
         "Unauthorized"},
        {"wrong token", head("GET /app-info HTTP/1.1").replace("0123", "9123"), Outcome::Reply, 401,
         "Unauthorized"},
        {"token prefix",
         "GET /app-info HTTP/1.1\r\nHost: 127.0.0.1:40055\r\nAuthorization: Bearer 0123\r\n\r\n",
         Outcome::Reply, 401, "Unauthorized"},
        {"basic scheme", head("GET /app-info HTTP/1.1").replace("Bearer", "Basic"), Outcome::Reply, 401,
         "Unauthorized"},
        {"two authorizations", head("GET /app-info HTTP/1.1", "Authorization: Bearer x\r\n"), Outcome::Reply,
         401, "Unauthorized"},
        {"foreign host", head("GET /app-info HTTP/1.1").replace("127.0.0.1:40055", "evil.example:40055"),
         Outcome::Reply, 403, "Forbidden"},
        {"other port", head("GET /app-info HTTP/1.1").replace("40055", "40056"), Outcome::Reply, 403,
         "Forbidden"},
        {"no host", "GET /app-info HTTP/1.1\r\nAuthorization: Bearer " + kPolicy.token + "\r\n\r\n",
         Outcome::Reply, 403, "Forbidden"},
        {"two hosts", head("GET /app-info HTTP/1.1", "Host: localhost:40055\r\n"), Outcome::Reply, 403,
         "Forbidden"},
        {"origin", head("GET /app-info HTTP/1.1", "Origin: http://127.0.0.1:40055\r\n"), Outcome::Reply, 403,
         "Forbidden"},
        {"localhost host", head("GET /app-info HTTP/1.1").replace("127.0.0.1", "LocalHost"),
         Outcome::Complete},
        {"head never ends", "GET /app-info HTTP/1.1\r\nHost: 127.0.0.1:40055\r\n", Outcome::Drop},
        {"body cut short", post("Content-Length: 21\r\n", json.left(10)), Outcome::Drop},
    };
    for (const AssemblyCase &c : cases) {
        // Both ends are included: at 0 the first piece is empty, and at the full size the second
        // one is, so feeding nothing must be harmless.
        for (qsizetype at = 0; at <= c.bytes.size(); ++at) {
            SCOPED_TRACE(testing::Message() << c.name << ", split at " << at);
            BridgeAssembly early;
            const BridgeAssembly result = runSplit(c.bytes, at, &early);
            ASSERT_EQ(result.outcome, c.outcome);
            // NeedMore is the normal answer for a cut that falls before the deciding byte, so it
            // is not compared.
            if (early.outcome != Outcome::NeedMore) {
                EXPECT_EQ(early.outcome, result.outcome);
            }
            if (c.outcome == Outcome::Reply) {
                EXPECT_EQ(result.status, c.status);
                EXPECT_EQ(result.error, QString::fromLatin1(c.error));
            }
            if (c.outcome == Outcome::Complete) {
                // With a length of 21 and "EXTRA" after the body, the last five bytes must be
                // missing from the text. Converting back to UTF-8 also shows that decoding lost
                // nothing.
                EXPECT_EQ(result.text.toUtf8(),
                          c.completeBytes < 0 ? c.bytes : c.bytes.left(c.completeBytes));
            }
        }
    }
}

TEST(BridgeRequestAssembler, RefusesAnEndlessHeadOnceTenMebibytesArrived)
{
    BridgeRequestAssembler assembler(kPolicy);
    // The chunk holds no line break, so the head can never end and size is the only ground for a
    // refusal.
    const QByteArray chunk(65536, 'a');
    BridgeAssembly result;
    qsizetype fed = 0;
    // The test on fed stops the loop if no refusal comes. With ten mebibytes, 160 chunks of 65536
    // make exactly 10485760, which is still allowed, and chunk 161 passes the limit.
    while (result.outcome == Outcome::NeedMore && fed <= kBridgeMaxRequestBytes) {
        result = assembler.feed(chunk);
        fed += chunk.size();
    }
    EXPECT_EQ(result.outcome, Outcome::Reply);
    EXPECT_EQ(result.error, QStringLiteral("Request too large"));
    // Guards the other side: a refusal before the limit was passed would fail here.
    EXPECT_GT(fed, kBridgeMaxRequestBytes);
}

TEST(BridgeRequest, RecordFromRequestText)
{
    BridgeRequest record;
    // The body holds a blank line of its own, so only the first one may separate head from body.
    const QString text =
        QStringLiteral("get /zund-sections?category=Hero%20Sections&search=&a=1&a=2&=x&p=a+b "
                       "HTTP/1.1\r\nHost: h\r\n\r\nBODY\r\n\r\nMORE");
    ASSERT_TRUE(buildBridgeRequest(text, record));
    EXPECT_EQ(record.method, QStringLiteral("get"));
    EXPECT_EQ(record.path, QStringLiteral("/zund-sections"));
    EXPECT_EQ(record.rawPath,
              QStringLiteral("/zund-sections?category=Hero%20Sections&search=&a=1&a=2&=x&p=a+b"));
    EXPECT_EQ(record.query.value(QStringLiteral("category")), QStringLiteral("Hero Sections"));
    // An empty value equals the default that value() returns for an absent key, so contains() is
    // needed to tell the two apart.
    EXPECT_TRUE(record.query.contains(QStringLiteral("search")));
    EXPECT_EQ(record.query.value(QStringLiteral("search")), QString());
    // The last of two equal names wins.
    EXPECT_EQ(record.query.value(QStringLiteral("a")), QStringLiteral("2"));
    // Percent escapes are decoded, but a plus sign stays a plus sign and does not become a space.
    EXPECT_EQ(record.query.value(QStringLiteral("p")), QStringLiteral("a+b"));
    EXPECT_FALSE(record.query.contains(QString()));
    EXPECT_EQ(record.body, QStringLiteral("BODY\r\n\r\nMORE"));
    EXPECT_EQ(record.rawRequest, text);

    // The record is reused on purpose: the body left from the first request must be cleared by a
    // request that has none.
    ASSERT_TRUE(buildBridgeRequest(QStringLiteral("GET /app%2Dinfo HTTP/1.1\r\n\r\n"), record));
    EXPECT_EQ(record.path, QStringLiteral("/app-info"));
    EXPECT_EQ(record.body, QString());
    EXPECT_FALSE(buildBridgeRequest(QStringLiteral("GARBAGE\r\n\r\n"), record));
}

TEST(BridgeRequest, RouteKeysUpperCaseTheMethodOnly)
{
    EXPECT_EQ(routeKeyForMethod(QStringLiteral("post"), QStringLiteral("/page")),
              QStringLiteral("POST /page"));
    // Paths stay case-sensitive, so this key differs from the one for /app-info.
    EXPECT_EQ(routeKeyForMethod(QStringLiteral("GET"), QStringLiteral("/APP-INFO")),
              QStringLiteral("GET /APP-INFO"));
}

TEST(BridgeRequest, TokenComparison)
{
    EXPECT_TRUE(bridgeTokensEqual("abc", "abc"));
    EXPECT_FALSE(bridgeTokensEqual("abd", "abc"));
    EXPECT_FALSE(bridgeTokensEqual("ab", "abc"));
    EXPECT_FALSE(bridgeTokensEqual("abcd", "abc"));
    // Two empty tokens count as different, so an empty token matches nothing.
    EXPECT_FALSE(bridgeTokensEqual("", ""));
}
