#pragma once

#include "platform/ui/webcanvasview.h"
#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <functional>

namespace zunds::test {

// Runs the event loop until `done` holds or the time is up; true when it held.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Evaluates a script in the view and waits for its value.
inline QVariant evaluateNow(ScriptView &view, const QString &script, bool *answered = nullptr)
{
    bool done = false;
    QVariant result;
    view.evaluate(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    const bool ok = waitUntil([&] { return done; });
    if (answered)
        *answered = ok;
    return result;
}

inline QString canvasFixture(const char *name)
{
    return QStringLiteral(ZUNDS_TEST_FIXTURES "/canvas/") + QLatin1String(name);
}

} // namespace zunds::test
