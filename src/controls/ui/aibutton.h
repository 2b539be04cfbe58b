#pragma once

#include <QTimer>
#include <QToolButton>

#include <functional>

namespace zunds {

// The small button beside a field that has an on-device generator write it.
// Pressed while enabled it turns busy (a spinner in place of its symbol)
// before its action runs; the caller ends the task with setTaskState(false),
// or with taskFailed(), which shows a warning, plays the failure sound,
// disables the button and brings it back after two seconds.
class aiButton : public QToolButton
{
    Q_OBJECT
public:
    explicit aiButton(QWidget *parent = nullptr);

    QString type;        // free for the caller's use
    bool clearBG = false; // no background fill

    void setTheme();
    void setTaskState(bool busy);
    void taskFailed();
    bool busy() const { return m_busy; }
    bool failed() const { return m_failed; }

    // How long the warning stays before the button comes back (ms).
    static constexpr int kFailedResetMs = 2000;
    // Plays a named system sound ("Basso" on failure); set once by the program.
    static void setDefaultSoundPlayer(std::function<void(const QString &name)> play);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showSymbol(bool warning);

    QTimer m_spin;
    int m_angle = 0;
    bool m_busy = false;
    bool m_failed = false;
};

} // namespace zunds
