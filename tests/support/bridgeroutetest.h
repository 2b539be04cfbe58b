#pragma once

#include "ai/bridge/bridgerequest.h"
#include "support/uitesthelpers.h"

#include <QJsonObject>
#include <QMap>
#include <atomic>
#include <functional>
#include <thread>

namespace zunds::test {

// Runs a bridge route as the bridge does, off the main thread, while the
// main thread keeps serving the document work it hands over.
inline QJsonObject runBridgeRoute(const std::function<QJsonObject(const BridgeRequest &)> &route,
                                  const QByteArray &body, const QMap<QString, QString> &query = {})
{
    BridgeRequest request;
    request.method = QStringLiteral("POST");
    request.body = QString::fromUtf8(body);
    request.query = query;
    QJsonObject reply;
    std::atomic_bool finished{false};
    std::thread worker([&] {
        reply = route(request);
        finished = true;
    });
    waitUntil([&] { return finished.load(); }, 20000);
    worker.join();
    return reply;
}

} // namespace zunds::test
