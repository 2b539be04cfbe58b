#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <functional>

namespace zunds::test {

// A port nobody listens on right now.
quint16 freeLoopbackPort();

// Runs `work` on a helper thread while the main thread keeps turning its event
// loop (the bridge hands document work to it), until `work` returns.
void runOffMainThread(const std::function<void()> &work);

struct HttpExchange
{
    bool connected = false;
    QByteArray raw; // everything the server sent before it closed
    int status = 0; // 0 when nothing came back
    QByteArray head;
    QByteArray body;
    QJsonObject json;
};

// Sends `bytes` to 127.0.0.1:port and reads until the server closes the
// connection (or `timeoutMs` passes). Call off the main thread, or through
// exchange() below.
HttpExchange exchangeBlocking(quint16 port, const QByteArray &bytes, int timeoutMs = 5000);
// The same, from the main thread.
HttpExchange exchange(quint16 port, const QByteArray &bytes, int timeoutMs = 5000);

// A well-formed request with Host and Authorization set for `port` and
// `token`, and, for a body, Content-Type and Content-Length.
QByteArray bridgeRequestBytes(const QByteArray &method, const QByteArray &target, quint16 port,
                              const QByteArray &token, const QByteArray &body = {},
                              const QList<QPair<QByteArray, QByteArray>> &extraHeaders = {});

} // namespace zunds::test
