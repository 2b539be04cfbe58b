/*
 * Turns repeated judgements of a drag into two delayed signals, using two single-shot timers that
 * share an armed flag and a target.
 */
#include "controls/dragreordertimer.h"

namespace zunds {

DragReorderTimer::DragReorderTimer(QObject *parent) : QObject(parent)
{
    m_reorder.setSingleShot(true);
    m_hint.setSingleShot(true);
    connect(&m_reorder, &QTimer::timeout, this, &DragReorderTimer::checkForDragReorder);
    connect(&m_hint, &QTimer::timeout, this, [this] {
        // A drag that ended meanwhile shows no hint.
        if (m_armed)
            Q_EMIT hintDue();
    });
}

void DragReorderTimer::setDragStartTimer(int target)
{
    // While the reorder countdown still runs, a later judgement does not schedule a second hint,
    // even if the first has already fired.
    if (!m_reorder.isActive() && !m_hint.isActive())
        m_hint.start(hintDelayMs);
    m_target = target;
    m_reorder.start(reorderDelayMs);
    m_armed = true;
}

void DragReorderTimer::dragTimerExit()
{
    m_reorder.stop();
    m_hint.stop();
    m_armed = false;
    m_target.reset();
}

void DragReorderTimer::checkForDragReorder()
{
    // Copied first because dragTimerExit() clears both. Disarming before the emit means that a new
    // hold started by a slot is not wiped afterwards.
    const bool armed = m_armed;
    const std::optional<int> target = m_target;
    dragTimerExit();
    if (armed && target)
        Q_EMIT reorderDue(*target);
}

} // namespace zunds
