// Spawn-to-initialize time of ZundsMCPServer, and the round trip of a
// tools/call through it against a loopback fake bridge, next to the same
// bridge request made directly (the difference is what the server adds).
//
//   build/bench/mcp/bench_mcp_server --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Messages are one line of JSON each, so the newline at the end belongs to the message: it tells
// the server that the request is complete.
const QByteArray kInitialize =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}})"
    "\n";
const QByteArray kCall =
    R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"get_current_selection","arguments":{}}})"
    "\n";
// Content-Length must equal the body's byte count, 37 here; change the two together.
// BM_ToolCallRoundTrip looks for "targetID" from this body in the server's answer.
const std::string kReply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 37\r\n"
                           "Connection: close\r\n\r\n{\"ok\":true,\"targetID\":\"t1\",\"edits\":1}";

// A blocking loopback HTTP server on its own thread: one request per
// connection, one fixed reply, as the builder's bridge answers.
class FakeBridge
{
public:
    // The socket is listening and the port known before the constructor returns, so a client may
    // connect at once; it waits in the backlog until serve() accepts it.
    FakeBridge()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // The port is left at 0, which makes the system choose a free one; getsockname below reads
        // back which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 64);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, because serve() uses the listener straight away.
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeBridge()
    {
        // The flag must be set before the listener is taken down: accept then fails, serve() goes
        // back to its loop condition and leaves, and join can return.
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            // A failed accept goes back to the condition, where m_stop decides whether to go on.
            if (client < 0)
                continue;
            std::string request;
            char buffer[8192];
            // npos means that the headers are not complete yet, so the body length is still
            // unknown.
            size_t bodyNeeded = std::string::npos;
            for (;;) {
                const ssize_t got = ::read(client, buffer, sizeof buffer);
                // Zero means the client closed its side and a negative value an error; either ends
                // the reading, and the reply is still attempted.
                if (got <= 0)
                    break;
                request.append(buffer, size_t(got));
                // A request may arrive in several pieces, so the end of the headers is looked for
                // in all that has been gathered so far.
                const size_t head = request.find("\r\n\r\n");
                if (head == std::string::npos)
                    continue;
                if (bodyNeeded == std::string::npos) {
                    // Leaving off the first letter matches both "Content-Length" and
                    // "content-Length". The text is 15 characters long, hence the + 15 to reach
                    // the number. A match beyond the headers lies in the body and counts as no
                    // length, that is 0.
                    const size_t at = request.find("ontent-Length: ");
                    bodyNeeded =
                        at == std::string::npos || at > head ? 0 : std::stoul(request.substr(at + 15));
                }
                // The 4 is the blank line's "\r\n\r\n": with headers ending at 100 and a length of
                // 20, the request is whole at 124 bytes.
                if (request.size() >= head + 4 + bodyNeeded)
                    break;
            }
            [[maybe_unused]] const ssize_t sent = ::write(client, kReply.data(), kReply.size());
            ::close(client);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Environment
{
    // The order of the members matters: the folder and the listening bridge both exist before the
    // constructor body writes the bridge's port into a file in that folder.
    QTemporaryDir root;
    FakeBridge bridge;
    QProcessEnvironment processEnvironment;

    Environment()
    {
        const QString support = root.filePath("support");
        QDir().mkpath(support + "/AI");
        QFile file(support + "/AI/connection.json");
        file.open(QIODevice::WriteOnly);
        file.write("{\"host\":\"127.0.0.1\",\"port\":" + QByteArray::number(bridge.port()) +
                   ",\"token\":\"bench\"}");
        // Closing flushes the file, so a server started afterwards finds it complete.
        file.close();
        // The server inherits the normal environment with one variable added; the bench's own
        // environment is left unchanged.
        processEnvironment = QProcessEnvironment::systemEnvironment();
        processEnvironment.insert("ZUNDS_SUPPORT_DIR", support);
    }
};

Environment &environment()
{
    // Made on first use and shared by the benchmarks, so they all talk to the same bridge.
    static Environment shared;
    return shared;
}

QByteArray readLine(QProcess &process)
{
    // One wake-up may bring only part of a line, so it waits until a whole one is there. The 10
    // seconds apply to each wait, not to the sum. A timeout or a server that has ended gives an
    // empty array, which the callers' checks on the content then catch.
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(10000))
            return {};
    }
    return process.readLine();
}

void reportMedian(benchmark::State &state, std::vector<double> &samples, const char *name)
{
    // A run that was skipped at its first iteration has no samples, and no counter is set for it.
    if (samples.empty())
        return;
    // Sorts the caller's vector in place; for an even count the upper middle value is taken, index
    // 20 of 40.
    std::sort(samples.begin(), samples.end());
    state.counters[name] = samples[samples.size() / 2];
}

void BM_SpawnToInitializeAnswer(benchmark::State &state)
{
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        // Started before the process is, so the time covers spawning, start-up and the first
        // answer.
        clock.start();
        QProcess process;
        process.setProcessEnvironment(environment().processEnvironment);
        process.setProgram(QStringLiteral(ZUNDS_MCP_SERVER_PATH));
        process.start();
        process.write(kInitialize);
        const QByteArray answer = readLine(process);
        // Read before the check and the shutdown below, so neither is part of the sample.
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!answer.contains("\"protocolVersion\"")) {
            state.SkipWithError("no initialize answer");
            break;
        }
        // The library takes seconds: 25 ms is passed as 0.025.
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
        // Closing the server's input tells it that no more requests will come; the wait lets it
        // end before the next one is spawned.
        process.closeWriteChannel();
        process.waitForFinished(5000);
    }
    reportMedian(state, samples, "median_ms");
}
// UseManualTime makes the library report the times handed to SetIterationTime instead of its own
// clock around the whole loop body.
BENCHMARK(BM_SpawnToInitializeAnswer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ToolCallRoundTrip(benchmark::State &state)
{
    // One server handles all the calls, so spawning and initialising it stay outside the samples.
    QProcess process;
    process.setProcessEnvironment(environment().processEnvironment);
    process.setProgram(QStringLiteral(ZUNDS_MCP_SERVER_PATH));
    process.start();
    process.write(kInitialize);
    // The initialize answer has to be taken out of the stream here, or the first timed read would
    // return it in place of the tool's answer.
    readLine(process);
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        process.write(kCall);
        const QByteArray answer = readLine(process);
        const double us = double(clock.nsecsElapsed()) / 1e3;
        // The word comes from the bridge's fixed reply, so finding it shows that the call went all
        // the way through and not just to the server.
        if (!answer.contains("targetID")) {
            state.SkipWithError("tool call did not reach the bridge");
            break;
        }
        state.SetIterationTime(us / 1e6);
        samples.push_back(us);
    }
    reportMedian(state, samples, "median_us");
    process.closeWriteChannel();
    process.waitForFinished(5000);
}
BENCHMARK(BM_ToolCallRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

// The same bridge request from a bare socket client: the bridge's own reply time.
void BM_BridgeDirectRoundTrip(benchmark::State &state)
{
    // There is no Content-Length, so the bridge takes the body as empty and answers as soon as it
    // sees the blank line.
    const std::string request = "GET /current-selection HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
                                "bench\r\nConnection: close\r\n\r\n";
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Each round opens a new connection, since the bridge closes its end after one reply;
        // connecting is therefore part of the time.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(environment().bridge.port()));
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        [[maybe_unused]] const ssize_t sent = ::write(fd, request.data(), request.size());
        char buffer[4096];
        // Reads until the bridge closes the connection, so the sample covers the whole reply; the
        // content is dropped.
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        ::close(fd);
        const double us = double(clock.nsecsElapsed()) / 1e3;
        state.SetIterationTime(us / 1e6);
        samples.push_back(us);
    }
    reportMedian(state, samples, "median_us");
}
BENCHMARK(BM_BridgeDirectRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace

int main(int argc, char **argv)
{
    // The application object is made before any benchmark runs, as the QProcess waits rely on Qt
    // being set up.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left is a mistyped option and
    // ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
