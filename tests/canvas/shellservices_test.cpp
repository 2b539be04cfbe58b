/*
 * Tests a blocking and a background JSON fetch against a small HTTP server on the loopback
 * address. The server lives on the test's own thread, so it can accept and answer only while that
 * thread handles events: the blocking call has to do so while it waits, and the background test
 * runs a loop of its own. The cases cover parsed values, refused answers, the time limit and the
 * thread that receives the result.
 */
#include "app/document/shellservices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// A loopback server answering every request with one canned reply (or, with
// an empty status, never answering).
class CannedServer
{
public:
    CannedServer(int status, QByteArray body) : m_status(status), m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // Each socket is a child of m_server and is deleted with it at the latest.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (m_status == 0)
                        return;
                    const QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) +
                                            " X\r\nContent-Type: application/json\r\nContent-Length: " +
                                            QByteArray::number(m_body.size()) +
                                            "\r\nConnection: close\r\n\r\n";
                    socket->write(head + m_body);
                    // Closes only once the queued reply has been written, so the client gets the
                    // whole body.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/data.json").arg(m_server.serverPort()));
    }

private:
    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
};

} // namespace

TEST(ShellServices, JsonFetchKeepsOnlyParsedAnswersOfStatus200)
{
    struct Case
    {
        int status;
        QByteArray body;
        std::optional<QVariant> expected;
    };
    // Where nullopt is expected the answer must be refused. The text 1,2 would parse only inside
    // brackets; the 404 body is the same valid object as in the first case, so only its status can
    // rule it out.
    const QList<Case> cases = {
        {200, "{\"a\":1}", QVariant(QVariantMap{{"a", 1.0}})},
        {200, "[1,\"x\"]", QVariant(QVariantList{1.0, "x"})},
        {200, "42", QVariant(42.0)},
        {200, "\"text\"", QVariant(QStringLiteral("text"))},
        {200, "not json", std::nullopt},
        {200, "1,2", std::nullopt},
        {404, "{\"a\":1}", std::nullopt},
        {500, "[]", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        CannedServer server(c.status, c.body);
        const auto result = getJsonDataFromURL(server.url(), 5000);
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (result) {
            EXPECT_EQ(*result, *c.expected);
        }
    }
    EXPECT_FALSE(getJsonDataFromURL(QUrl(QStringLiteral("relative/path"))).has_value());
}

TEST(ShellServices, JsonFetchGivesUpAfterItsTimeOut)
{
    CannedServer silent(0, {});
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(getJsonDataFromURL(silent.url(), 300).has_value());
    // Far above the 300 ms limit, to leave room for a slow machine.
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(ShellServices, BackgroundFetchAnswersOnTheCallersThread)
{
    CannedServer server(200, "{\"ok\":true}");
    QObject context;
    std::optional<QVariant> answer;
    bool done = false;
    Qt::HANDLE answeredOn = nullptr;
    fetchJsonDataFromURL(server.url(), &context, [&](std::optional<QVariant> result) {
        answer = std::move(result);
        answeredOn = QThread::currentThreadId();
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    // Ends on the answer or after 10 seconds, so a lost callback fails the assertion below instead
    // of hanging the test.
    while (!done && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(done);
    EXPECT_EQ(answeredOn, QThread::currentThreadId());
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->toMap().value("ok"), QVariant(true));
}
