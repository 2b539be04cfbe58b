/*
 * Drives a row of staggered item animations from a single linear clock. The clock covers the whole
 * run, and progress works out each item's own eased share from the current time, so no item needs
 * an animation object. The item count doubles as the running flag: start sets it, the clock's end
 * clears it, and finish reaches that same end by moving the clock forward.
 */
#include "controls/staggeredentrance.h"

#include <QEasingCurve>

#include <algorithm>

namespace zunds {

StaggeredEntrance::StaggeredEntrance(QObject *parent, int duration, int stagger)
    : QObject(parent), m_duration(duration), m_stagger(stagger)
{
    m_clock.setStartValue(0);
    m_clock.setEasingCurve(QEasingCurve::Linear);
    connect(&m_clock, &QVariantAnimation::valueChanged, this, [this] {
        if (m_count > 0)
            Q_EMIT frame();
    });
    connect(&m_clock, &QVariantAnimation::finished, this, [this] {
        // Cleared before the signals, so listeners that repaint already get a progress of 1 and
        // see nothing running.
        m_count = 0;
        Q_EMIT frame();
        Q_EMIT finished();
    });
}

void StaggeredEntrance::start(int count)
{
    // With the count at zero, the value handler stays silent while the clock is stopped and given
    // its new range.
    m_count = 0;
    m_clock.stop();
    if (count <= 0)
        return;
    // The last item starts after all the staggers: three items at 500 and 50 ms take 500 + 2 * 50
    // = 600 ms.
    const int total = m_duration + (count - 1) * m_stagger;
    m_clock.setEndValue(total);
    m_clock.setDuration(total);
    m_count = count;
    m_clock.start();
    Q_EMIT frame(); // every item at its start
}

void StaggeredEntrance::finish()
{
    if (m_count > 0)
        m_clock.setCurrentTime(m_clock.duration()); // ends it: finished follows
}

bool StaggeredEntrance::running() const
{
    return m_count > 0;
}

qreal StaggeredEntrance::progress(int index) const
{
    if (!running() || index < 0 || index >= m_count)
        return 1.0;
    // At 300 ms item 2 has run 200 of its 500 ms, so t is 0.4 and the eased result 1 - 0.6³ =
    // 0.784. The clamp holds items that are not yet due at 0 and arrived ones at 1.
    const qreal t = std::clamp((m_clock.currentTime() - index * m_stagger) / qreal(m_duration), 0.0, 1.0);
    static const QEasingCurve easeOut(QEasingCurve::OutCubic);
    return easeOut.valueForProgress(t);
}

} // namespace zunds
