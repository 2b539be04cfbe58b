#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QElapsedTimer>
#include <QSet>
#include <QThread>

#include <functional>

namespace zunds::test {

// Runs the event loop until `done` holds or the time is up; true when it held.
// Tests wait on what they check, never on a fixed time: the bound only stops
// a hang (generous: a loaded CI machine can be several times slower).
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 60000)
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

// Runs the event loop for `ms` milliseconds. Only for checking that something
// does NOT happen within a while; to wait for something, use waitUntil.
inline void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// How many colours a picture shows, sampling every third pixel: a drawn
// window shows many, a blank one one or two.
inline int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace zunds::test
