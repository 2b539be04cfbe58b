#pragma once
// What the web-view benchmarks share: the process set-up before the
// application exists, loading the editor page, and timing calls that end
// when an event loop is told to quit.

#include "platform/ui/localschemehandler.h"
#include "platform/ui/webcanvasview.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace zunds::bench {

// Offscreen unless a platform is chosen; no sandbox when run as root; the
// program's scheme (the editor page's) registered.
inline void prepareWebEngineProcess()
{
    LocalSchemeHandler::registerScheme();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && ::getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Loads the editor page into `view` and waits for it (at most 30 s).
inline void loadEditorPage(WebCanvasView &view)
{
    QEventLoop loop;
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    view.loadEditorPage();
    loop.exec();
}

// Lets the event loop run until `done` holds (at most 30 s); whether it does.
inline bool waitFor(const std::function<bool()> &done)
{
    for (int i = 0; i < 3000 && !done(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Asks the page until the script's value is true (at most 30 s); whether it was.
inline bool waitForPage(WebCanvasView &view, const QString &script)
{
    // Answers can still arrive after the wait ends: they write into shared state.
    auto yes = std::make_shared<bool>(false);
    return waitFor([&] {
        view.evaluate(script, [yes](const QVariant &v) { *yes = v.toBool(); });
        return *yes;
    });
}

// One round trip to the page, so it has finished with what came before.
inline void settle(WebCanvasView &view)
{
    QEventLoop loop;
    view.evaluate(QStringLiteral("0"), [&loop](const QVariant &) { loop.quit(); });
    loop.exec();
}

// Median and 99th percentile of the given times, as benchmark counters.
inline void reportMicros(benchmark::State &state, std::vector<double> micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// Times each iteration from `start(loop)` until something quits the loop.
template <typename Start> void runTimed(benchmark::State &state, Start start)
{
    std::vector<double> micros;
    micros.reserve(1000);
    for (auto _ : state) {
        QEventLoop loop;
        const auto begin = std::chrono::steady_clock::now();
        start(loop);
        loop.exec();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    reportMicros(state, std::move(micros));
}

} // namespace zunds::bench
