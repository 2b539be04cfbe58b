#pragma once

#include <QJsonObject>
#include <QVariant>
#include <atomic>
#include <functional>
#include <optional>

namespace zunds {

// Document state is only read and changed on the main thread. The bridge
// works on its own thread and hands document work over with these helpers;
// the main thread never waits for the bridge, so the two cannot lock each
// other. While the server stops (`stopping` set) every wait ends early.

// True on the application's main thread, or when there is no application object.
bool onBridgeMainThread();

// Runs `work` on the main thread (directly when already there) and returns its
// result; nothing when the server stopped before it ran.
std::optional<QVariant> callOnMainThread(const std::function<QVariant()> &work,
                                         const std::atomic_bool *stopping);

// Runs `work` on the main thread and returns its reply; an empty reply, or a
// stop before it ran, gives {"ok": false, "error": "Project action failed"}.
QJsonObject runBridgeWorkOnMainThread(const std::function<QJsonObject()> &work,
                                      const std::atomic_bool *stopping = nullptr);

enum class BridgeWait
{
    Done,
    TimedOut,
    Stopped
};

// For work that finishes later: queues `begin` on the main thread, hands it a
// completion, and waits on the calling (bridge) thread for that completion for
// at most `timeoutMs`. A completion that comes after the wait ended is dropped.
// Must not be called on the main thread. `begin` may run after this returned,
// so it must hold copies, never references to the caller's locals.
BridgeWait awaitMainThreadWork(const std::function<void(std::function<void(QJsonObject)>)> &begin,
                               int timeoutMs, const std::atomic_bool *stopping, QJsonObject &result);

} // namespace zunds
