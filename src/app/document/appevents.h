#pragma once

#include "model/archive/archivevalue.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace zunds {

using Clock = std::function<QDateTime()>;

// One editing session of the active project. The first unsaved change starts
// it; time the program spends inactive while the project has unsaved changes
// is left out; every save logs it into the project's progress list, where one
// session keeps one entry that grows with each save.
class EditingSession
{
public:
    explicit EditingSession(Clock clock = {});

    void startSessionTimer();
    bool sessionTimerRunning() const { return m_running; }
    QDateTime sessionStart() const { return m_start; }

    void applicationWillResignActive(bool changesSaved);
    void applicationWillBecomeActive(bool changesSaved);

    // Appends this session's entry to `projectProgressData` (replacing the
    // entry an earlier save of the same session made). False, with nothing
    // changed, when no session is running.
    bool logSessionTimer(archive::Value &projectProgressData, const QString &appVersion);

    // A new project starts without a session; the start time is kept until
    // the next session starts.
    void resetSession();

private:
    Clock m_now;
    bool m_running = false;
    bool m_firstSessionLogged = false;
    QDateTime m_start;
    QDateTime m_inactiveSince;
    double m_inactiveTotal = 0;
};

// Haptic feedback fires at most once in 0.3 s, and only while the user wants it.
class HapticThrottle
{
public:
    explicit HapticThrottle(Clock clock = {});
    // True when feedback should fire now (and remembers the time).
    bool shouldFire(bool enabled);

private:
    Clock m_now;
    QDateTime m_last;
};

// The canvas script that puts the interface theme's class on the editor page.
QString themeColourScript(bool dark);

// What the canvas gets when online features are checked: "DOLF();" when the
// machine is offline and the canvas is not reloading, else nothing.
QString onlineFeatureAccessScript(bool connected, bool canvasLoading);

// Times one long canvas operation; the end logs "executionTime = <seconds>".
class ProcessTimer
{
public:
    explicit ProcessTimer(Clock clock = {});
    void startProcessTimer();
    // The seconds since the start (negative when it was never started).
    double endProcessTimer();

private:
    Clock m_now;
    QDateTime m_start;
};

} // namespace zunds
