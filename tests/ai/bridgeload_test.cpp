#include "ai/bridge/bridgeserver.h"

#include "bridgetestsupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// AddressSanitizer holds freed memory in quarantine, so resident memory says nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasureMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMeasureMemory = false;
#else
constexpr bool kMeasureMemory = true;
#endif
#else
constexpr bool kMeasureMemory = true;
#endif

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// `total` requests to /app-info from `clients` threads at once; returns how many were answered 200 with ok
// true.
int hammer(quint16 port, const QByteArray &token, int clients, int total)
{
    std::atomic_int answered{0};
    std::vector<std::thread> threads;
    const QByteArray request = bridgeRequestBytes("GET", "/app-info", port, token);
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            for (int i = c; i < total; i += clients) {
                const HttpExchange reply = exchangeBlocking(port, request, 10000);
                if (reply.status == 200 && reply.json.value(QStringLiteral("ok")).toBool())
                    ++answered;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return answered;
}

} // namespace

// Bounded load on loopback: nothing is lost and memory does not grow with the
// number of requests served.
TEST(BridgeLoad, TwentyThousandRequestsFromEightClients)
{
    const quint16 port = freeLoopbackPort();
    BridgeServer server(port);
    ASSERT_TRUE(server.start());
    int answered = 0;
    qint64 warm = 0;
    runOffMainThread([&] {
        answered = hammer(port, server.token(), 8, 1000);
        warm = residentBytes();
    });
    ASSERT_EQ(answered, 1000);
    runOffMainThread([&] { answered = hammer(port, server.token(), 8, 20000); });
    EXPECT_EQ(answered, 20000);
    const qint64 after = residentBytes();
    if (kMeasureMemory) {
        EXPECT_LE(after, warm + warm / 10) << "resident memory grew from " << warm << " to " << after;
    }
}
