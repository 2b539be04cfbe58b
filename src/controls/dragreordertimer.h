#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

namespace zunds {

// The timed reorder of a manager grid: while a dragged tile is judged over
// a place in selection mode, every judgement restarts a countdown; when the
// tile is held still long enough the reorder is due (the manager switches to
// manage mode and moves the tile there). The first judgement of a drag also
// schedules the "Hold Position to Reorder" hint. Nothing outlives the drag:
// its end, leaving the grid and the countdown firing all disarm it.
class DragReorderTimer : public QObject
{
    Q_OBJECT
public:
    explicit DragReorderTimer(QObject *parent = nullptr);

    int hintDelayMs = 1000;
    int reorderDelayMs = 2000;

    // A judgement over `target`: restarts the countdown and arms it.
    void setDragStartTimer(int target);
    // Stops the countdown, drops the hint and disarms.
    void dragTimerExit();
    bool armed() const { return m_armed; }
    std::optional<int> pendingTarget() const { return m_target; }

Q_SIGNALS:
    // Shown once per hold, a second after the first judgement.
    void hintDue();
    // The tile was held still over `target`.
    void reorderDue(int target);

private:
    void checkForDragReorder();

    QTimer m_reorder;
    QTimer m_hint;
    bool m_armed = false;
    std::optional<int> m_target;
};

} // namespace zunds
