/*
 * Pins down the exact bytes of the bridge's HTTP replies, and how loosely typed JSON values and
 * request bodies are read. Expected replies are framed by hand in expectedReply, so a change in
 * header order, key order or escaping shows up as a byte difference. The helper tests share no
 * state and need no running server.
 */
#include "ai/bridge/bridgehelpers.h"
#include "ai/bridge/bridgereply.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <cmath>

using namespace zunds;

namespace {

// Content-Length is taken from the body's size in bytes, so the body must already be UTF-8.
QByteArray expectedReply(const QByteArray &statusLine, const QByteArray &body)
{
    return "HTTP/1.1 " + statusLine +
           "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

TEST(BridgeReply, ExactBytesForEveryStatus)
{
    struct Case
    {
        int status;
        QByteArray statusLine;
        QString error;
    };
    const QList<Case> cases = {
        {400, "400 Bad Request", QStringLiteral("Request too large")},
        {401, "401 Unauthorized", QStringLiteral("Unauthorized")},
        {403, "403 Forbidden", QStringLiteral("Forbidden")},
        {404, "404 Not Found", QStringLiteral("Not found")},
        {415, "415 Unsupported Media Type", QStringLiteral("Unsupported Media Type")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // QJsonObject keeps its keys sorted, which would put "error" before "ok"; the expected
        // text needs "ok" first, so the reply writer has to order the keys itself.
        EXPECT_EQ(bridgeHttpReply(c.status, bridgeErrorReply(c.error)),
                  expectedReply(c.statusLine, R"({"ok":false,"error":")" + c.error.toUtf8() + R"("})"));
    }

    // After "ok" the remaining keys come out sorted, whatever order they were inserted in, and
    // each slash in a string is written as \/.
    const QJsonObject success{{QStringLiteral("path"), QStringLiteral("/home/a b/site.zund")},
                              {QStringLiteral("ok"), true},
                              {QStringLiteral("count"), 2},
                              {QStringLiteral("list"), QJsonArray{1.5, QStringLiteral("x")}}};
    EXPECT_EQ(
        bridgeHttpReply(200, success),
        expectedReply("200 OK", R"({"ok":true,"count":2,"list":[1.5,"x"],"path":"\/home\/a b\/site.zund"})"));
}

TEST(BridgeReply, UnwritableReplyBecomesJsonEncodeFailed)
{
    // JSON has no form for NaN. The requested 200 is dropped for a 500 with a fixed body, so a
    // client never sees "ok":true beside a lost value.
    const QJsonObject reply{{QStringLiteral("ok"), true}, {QStringLiteral("value"), std::nan("")}};
    EXPECT_EQ(bridgeHttpReply(200, reply),
              expectedReply("500 Internal Server Error", R"({"ok":false,"error":"JSON encode failed"})"));
}

TEST(BridgeHelpers, ValueCoercions)
{
    EXPECT_TRUE(bridgeBoolValue(QJsonValue(2)));
    EXPECT_FALSE(bridgeBoolValue(QJsonValue(0)));
    EXPECT_TRUE(bridgeBoolValue(QJsonValue(true)));
    EXPECT_TRUE(bridgeBoolValue(QJsonValue(QStringLiteral("YES"))));
    EXPECT_TRUE(bridgeBoolValue(QJsonValue(QStringLiteral("1"))));
    EXPECT_FALSE(bridgeBoolValue(QJsonValue(QStringLiteral("on"))));
    EXPECT_FALSE(bridgeBoolValue(QJsonValue(QJsonArray{1})));

    // Booleans become "1" and "0", not "true" and "false"; an array or an absent key gives an
    // empty string.
    const QJsonObject object{{QStringLiteral("s"), QStringLiteral("abc")},
                             {QStringLiteral("n"), 42},
                             {QStringLiteral("f"), 2.5},
                             {QStringLiteral("t"), true},
                             {QStringLiteral("b"), false},
                             {QStringLiteral("a"), QJsonArray{}}};
    EXPECT_EQ(bridgeStringValue(object, QStringLiteral("s")), QStringLiteral("abc"));
    EXPECT_EQ(bridgeStringValue(object, QStringLiteral("n")), QStringLiteral("42"));
    EXPECT_EQ(bridgeStringValue(object, QStringLiteral("f")), QStringLiteral("2.5"));
    EXPECT_EQ(bridgeStringValue(object, QStringLiteral("t")), QStringLiteral("1"));
    EXPECT_EQ(bridgeStringValue(object, QStringLiteral("b")), QStringLiteral("0"));
    EXPECT_EQ(bridgeStringValue(object, QStringLiteral("a")), QString());
    EXPECT_EQ(bridgeStringValue(object, QStringLiteral("missing")), QString());
}

TEST(BridgeHelpers, JsonBodyPrelude)
{
    BridgeRequest request;
    QJsonObject body;
    EXPECT_EQ(readBridgeJsonBody(request, false, body),
              bridgeErrorReply(QStringLiteral("Missing request body")));

    // This is valid JSON but not an object, so the parser has no error of its own to report and a
    // fixed text fills "details".
    request.body = QStringLiteral("[1,2]");
    QJsonObject expected = bridgeErrorReply(QStringLiteral("Invalid JSON body"));
    expected.insert(QStringLiteral("details"), QStringLiteral("Unknown JSON error"));
    EXPECT_EQ(readBridgeJsonBody(request, false, body), expected);

    request.body = QStringLiteral("{nope");
    const auto refused = readBridgeJsonBody(request, false, body);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->value(QStringLiteral("details")).toString().isEmpty());
    // Passing true leaves "details" out of the same refusal.
    EXPECT_EQ(readBridgeJsonBody(request, true, body), bridgeErrorReply(QStringLiteral("Invalid JSON body")));

    request.body = QStringLiteral(R"({"action":"info"})");
    // An empty optional means success; only then is the parsed object in body meaningful.
    EXPECT_FALSE(readBridgeJsonBody(request, false, body).has_value());
    EXPECT_EQ(body.value(QStringLiteral("action")).toString(), QStringLiteral("info"));
}
