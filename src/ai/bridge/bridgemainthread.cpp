/*
 * Queues work to the main thread and blocks the calling thread until a result, a stop or a
 * deadline ends the wait. The two sides meet in a shared MainThreadCall: the main thread marks the
 * work as started, and later its result as done, while the waiter marks the call abandoned when it
 * gives up. These flags change under the mutex, so work abandoned before it began is skipped.
 */
#include "ai/bridge/bridgemainthread.h"

#include "ai/bridge/bridgereply.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <memory>

namespace zunds {

namespace {

// Shared between the waiting bridge thread and the main thread; it outlives
// whichever side finishes first.
struct MainThreadCall
{
    QMutex mutex;
    QWaitCondition finished;
    bool done = false;
    bool started = false;   // the main thread has begun the work
    bool abandoned = false; // the waiter gave up before it began
    QVariant value;
    QJsonObject reply;
};

// Setting the stop flag wakes nobody, so waiters look at it about this often.
constexpr int kStopPollMs = 50;

bool stopRequested(const std::atomic_bool *stopping)
{
    return stopping && stopping->load();
}

// Waits until the call is done, the deadline passes or the server stops.
BridgeWait waitFor(MainThreadCall &call, QDeadlineTimer deadline, const std::atomic_bool *stopping)
{
    QMutexLocker lock(&call.mutex);
    while (!call.done) {
        // Work already running on the main thread may use the waiter's
        // stack; it is short, so a stop waits for it to end.
        if (stopRequested(stopping) && !(call.started && deadline.isForever())) {
            call.abandoned = true;
            return BridgeWait::Stopped;
        }
        if (deadline.hasExpired()) {
            // A timed call can also be abandoned after its work began; the late completion then
            // fills a record that nobody reads.
            call.abandoned = true;
            return BridgeWait::TimedOut;
        }
        // With 120 ms left, the waits are at most 50, 50 and 20 ms. The floor of 1 ms below avoids
        // spinning on empty waits.
        const qint64 left =
            deadline.isForever() ? kStopPollMs : std::min<qint64>(kStopPollMs, deadline.remainingTime());
        call.finished.wait(&call.mutex, QDeadlineTimer(std::max<qint64>(left, 1)));
    }
    return BridgeWait::Done;
}

} // namespace

bool onBridgeMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no event loop to post to, so callers run the work
    // directly.
    return !app || QThread::currentThread() == app->thread();
}

std::optional<QVariant> callOnMainThread(const std::function<QVariant()> &work,
                                         const std::atomic_bool *stopping)
{
    // Queueing from the main thread would deadlock, as it would wait for an event it must process
    // itself.
    if (onBridgeMainThread())
        return work();
    auto call = std::make_shared<MainThreadCall>();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [call, work] {
            {
                QMutexLocker lock(&call->mutex);
                if (call->abandoned)
                    return;
                call->started = true;
            }
            // The mutex is free while the work runs, so the waiter can still wake and check its
            // flags.
            QVariant value = work();
            QMutexLocker lock(&call->mutex);
            call->value = std::move(value);
            call->done = true;
            call->finished.wakeAll();
        },
        Qt::QueuedConnection);
    // The endless deadline tells waitFor() to sit out work that has started, even during a stop.
    // That is why `work` may refer to the caller's locals.
    if (waitFor(*call, QDeadlineTimer(QDeadlineTimer::Forever), stopping) != BridgeWait::Done)
        return std::nullopt;
    return call->value;
}

QJsonObject runBridgeWorkOnMainThread(const std::function<QJsonObject()> &work,
                                      const std::atomic_bool *stopping)
{
    const std::optional<QVariant> value = callOnMainThread([&work] { return QVariant(work()); }, stopping);
    const QJsonObject reply = value ? value->toJsonObject() : QJsonObject();
    return reply.isEmpty() ? bridgeErrorReply(QStringLiteral("Project action failed")) : reply;
}

BridgeWait awaitMainThreadWork(const std::function<void(std::function<void(QJsonObject)>)> &begin,
                               int timeoutMs, const std::atomic_bool *stopping, QJsonObject &result)
{
    auto call = std::make_shared<MainThreadCall>();
    auto complete = [call](QJsonObject reply) {
        QMutexLocker lock(&call->mutex);
        // The first completion counts; a repeated one must not change a reply the waiter may be
        // copying.
        if (call->done)
            return;
        call->reply = std::move(reply);
        call->done = true;
        call->finished.wakeAll();
    };
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [call, begin, complete] {
            {
                QMutexLocker lock(&call->mutex);
                if (call->abandoned)
                    return;
                call->started = true;
            }
            // Called without the mutex, since `begin` may complete at once and `complete` locks
            // the same non-recursive mutex.
            begin(complete);
        },
        Qt::QueuedConnection);
    const BridgeWait outcome = waitFor(*call, QDeadlineTimer(timeoutMs), stopping);
    // On a timeout or stop `result` keeps what the caller put there.
    if (outcome == BridgeWait::Done)
        result = call->reply;
    return outcome;
}

} // namespace zunds
