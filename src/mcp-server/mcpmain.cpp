/*
 * Wires the standard streams, the MCP server and the tools together and runs the Qt event loop.
 * Incoming messages go from the transport to the server, and replies go back through the writer
 * given to the server. The loop ends when a reply cannot be sent, when input has ended and no call
 * is pending, or when a shutdown signal is read from a socket pair.
 */
#include "mcpmain.h"

#include "bridgeclient.h"
#include "buildercontrol.h"
#include "mcplog.h"
#include "mcpserver.h"
#include "mcpversion.h"
#include "stdiotransport.h"
#include "tools.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zunds::mcp {

namespace {

// The signal handler writes to end 1 and the event loop reads from end 0. It is global because a
// signal handler receives no context pointer.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write() are allowed; logging
// and Qt calls have to wait for the notifier.
void onShutdownSignal(int signal)
{
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT begin a graceful shutdown: the handler only wakes the
// event loop, which stops between two messages.
bool installShutdownSignals(std::function<void(int)> onSignal, QObject *owner)
{
    // The pair must exist before the handlers are installed, or an early signal would write to
    // descriptor -1.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return false;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [onSignal] {
        char byte = 0;
        if (::read(g_signalPipe[0], &byte, 1) == 1)
            onSignal(int(byte));
    });
    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    // Restarts interruptible system calls where the platform allows it, instead of failing them
    // with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT})
        ::sigaction(signal, &action, nullptr);
    return true;
}

} // namespace

int runMCPServerMain(int argc, char **argv)
{
    // A client that goes away mid-write must not kill us with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // The application object comes before the socket notifier, which needs the thread's event
    // dispatcher.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZundsMCPServer"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kServerVersion));

    logToStandardError(QStringLiteral("Starting Zunds MCP Server"));
    // Bridge and builder are declared before the server, so they are destroyed after it and the
    // context pointers stay valid while it exists.
    BridgeClient bridge;
    BuilderControl builder;
    ToolContext context;
    context.bridge = &bridge;
    context.builder = &builder;

    StdioTransport transport(STDIN_FILENO, STDOUT_FILENO);
    McpServer server(toolCatalogue(context), [&transport](const QByteArray &message) {
        if (!transport.send(message))
            QCoreApplication::quit();
    });
    transport.setReceiver([&server](const QByteArray &message) { server.handleMessage(message); });

    // The end of standard input ends the program once every call has answered.
    bool inputEnded = false;
    // If input closes with two calls pending, this callback only sets the flag; the idle callback
    // quits once the second call finishes.
    transport.setEndCallback([&] {
        inputEnded = true;
        qCDebug(lcMcpTransport) << "Standard input closed";
        if (server.pendingCalls() == 0)
            QCoreApplication::quit();
    });
    server.setIdleCallback([&inputEnded] {
        if (inputEnded)
            QCoreApplication::quit();
    });
    installShutdownSignals(
        [&transport](int signal) {
            qCInfo(lcMcp) << "Shutting down on signal" << signal;
            // Unlike the end of input, a signal does not wait for pending calls.
            transport.disconnect();
            QCoreApplication::quit();
        },
        &app);

    logToStandardError(QStringLiteral("Running MCP service group"));
    logToStandardError(QStringLiteral("Starting MCP service"));
    transport.connect();
    logToStandardError(QStringLiteral("MCP server started; waiting for cancellation"));
    return app.exec();
}

} // namespace zunds::mcp
