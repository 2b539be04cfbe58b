#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <unistd.h>
#include <vector>

namespace zunds::bench {

// What every benchmark with a window or a web engine sets before its
// QApplication: offscreen unless a display is asked for, the engine's sandbox
// off when running as root (CI containers), one shared GL context.
inline void prepareUiBenchmarkEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && ::getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Times each iteration from `start` until it quits the event loop it is
// given (at most 10 s), and reports the median and 99th percentile in
// microseconds.
template <typename Start> void runTimed(benchmark::State &state, Start start)
{
    std::vector<double> micros;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        const auto begin = std::chrono::steady_clock::now();
        start(loop);
        loop.exec();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

} // namespace zunds::bench
