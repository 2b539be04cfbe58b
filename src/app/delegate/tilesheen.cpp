#include "app/delegate/tilesheen.h"

#include <QEasingCurve>

#include <cmath>

namespace zunds {

namespace {

// A value animated from 0 up to `peak` over `length` seconds from `begin`, then
// back down over the same time; 0 outside.
double riseAndFall(double t, double begin, double length, double peak)
{
    const double local = t - begin;
    if (local < 0 || local > 2 * length)
        return 0;
    return peak * (local <= length ? local / length : (2 * length - local) / length);
}

} // namespace

double sheenCycleSeconds(double pause)
{
    return std::max(0.0, pause) + 4.0;
}

SheenFrame sheenFrameAt(double seconds, double pause, double tileWidth)
{
    const double cycle = sheenCycleSeconds(pause);
    const double t = std::fmod(std::max(0.0, seconds), cycle);
    SheenFrame frame;

    // The bar waits 20 points left of the tile and sweeps to 20 past its right
    // edge between 2 and 4 seconds, easing in and out.
    const double start = -20;
    const double end = tileWidth + start + 40;
    frame.barCentreX = start;
    if (t >= 2.0 && t <= 4.0) {
        static const QEasingCurve ease(QEasingCurve::InOutQuad);
        frame.barCentreX = start + (end - start) * ease.valueForProgress((t - 2.0) / 2.0);
    }
    frame.barOpacity = riseAndFall(t, 1.0, 1.3, 0.9);

    // Each light takes 3 seconds for one round; the second runs backwards.
    if (t >= 0.8 && t <= 3.8)
        frame.firstLight = (t - 0.8) / 3.0;
    if (t >= 0.6 && t <= 3.6)
        frame.secondLight = 1.0 - (t - 0.6) / 3.0;
    frame.lightOpacity = riseAndFall(t, 1.8, 1.0, 1.0);
    return frame;
}

} // namespace zunds
