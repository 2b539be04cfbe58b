// Editing-session log, haptic throttle and the small canvas-facing scripts.
#include "app/document/appevents.h"
#include "model/objecthelpers.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Time moves only through advance, so session lengths and throttle gaps come out exact without
// sleeping.
struct FakeClock
{
    QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0));
    Clock clock()
    {
        // The returned function reads this object at each call, so the FakeClock must outlive what
        // was built from it and must not be moved meanwhile.
        return [this] { return now; };
    }
    // The fraction is kept down to milliseconds: 0.25 becomes 250 ms.
    void advance(double seconds) { now = now.addMSecs(qint64(seconds * 1000)); }
};

QString field(const archive::Value &entry, const char *key)
{
    return entry.value(QString::fromLatin1(key)).toString();
}

} // namespace

TEST(EditingSession, TwoSavesInOneSessionKeepOneGrowingEntry)
{
    FakeClock clock;
    EditingSession session(clock.clock());
    archive::Value progress = archive::Value::array();
    progress.append(archive::Value::dictionary({{"date", archive::Value::string("2025-01-01")}}));

    // Without a started timer the call returns false and leaves the stored array as it was.
    EXPECT_FALSE(session.logSessionTimer(progress, "7.1.0")) << "no session was started";
    EXPECT_EQ(progress.size(), 1);

    session.startSessionTimer();
    clock.advance(60);
    ASSERT_TRUE(session.logSessionTimer(progress, "7.1.0"));
    clock.advance(30);
    // The second save replaces the entry of the first: 60 + 30 gives a length of 90, and the end
    // moves to 10:01:30 while the start stays.
    ASSERT_TRUE(session.logSessionTimer(progress, "7.1.0"));

    ASSERT_EQ(progress.size(), 2) << "the older session stays, this one has one entry";
    const archive::Value &entry = progress.at(1);
    EXPECT_EQ(field(entry, "date"), "2026-03-04");
    EXPECT_EQ(field(entry, "start"), "10:00:00");
    EXPECT_EQ(field(entry, "end"), "10:01:30");
    EXPECT_EQ(field(entry, "length"), "90");
    EXPECT_EQ(field(entry, "os"), "Linux");
    EXPECT_EQ(field(entry, "appVersion"), "7.1.0");
    EXPECT_EQ(field(entry, "version"), operatingSystemVersionString());
    EXPECT_EQ(field(progress.at(0), "date"), "2025-01-01");

    // The next project starts afresh: its first save logs nothing.
    session.resetSession();
    EXPECT_FALSE(session.logSessionTimer(progress, "7.1.0"));
    session.startSessionTimer();
    ASSERT_TRUE(session.logSessionTimer(progress, "7.1.0"));
    EXPECT_EQ(progress.size(), 3) << "a new session appends instead of replacing";
}

TEST(EditingSession, InactiveTimeWithUnsavedChangesIsLeftOut)
{
    FakeClock clock;
    EditingSession session(clock.clock());
    // Not an array yet, unlike in the test above. The first log still has to leave an entry at
    // index 0.
    archive::Value progress;
    session.startSessionTimer();
    clock.advance(100);
    session.applicationWillResignActive(/*changesSaved*/ false);
    clock.advance(40);
    session.applicationWillBecomeActive(false);
    clock.advance(10);
    ASSERT_TRUE(session.logSessionTimer(progress, "1"));
    // 100 s before the switch and 10 s after it count, the 40 s away do not: 110.
    EXPECT_EQ(field(progress.at(0), "length"), "110");

    // An inactive spell that began with everything saved is not measured
    // later from a stale start.
    session.applicationWillResignActive(true);
    clock.advance(500);
    session.applicationWillBecomeActive(false);
    clock.advance(20);
    ASSERT_TRUE(session.logSessionTimer(progress, "1"));
    // 100 + 40 + 10 + 500 + 20 = 670. The 500 s count because the spell began with everything
    // saved, and the 40 s taken off the first save are not taken off again.
    EXPECT_EQ(field(progress.at(0), "length"), "670");
}

TEST(HapticThrottle, FiresOnceWithinThreeTenthsOfASecondAndNeverWhenOff)
{
    FakeClock clock;
    HapticThrottle haptic(clock.clock());
    // A call with haptics off does not start the waiting time, since the next call fires at the
    // same instant.
    EXPECT_FALSE(haptic.shouldFire(false));
    EXPECT_TRUE(haptic.shouldFire(true));
    clock.advance(0.1);
    EXPECT_FALSE(haptic.shouldFire(true));
    clock.advance(0.25);
    // The refused call at 0.1 s did not restart the wait, or only 0.25 s would have passed here.
    EXPECT_TRUE(haptic.shouldFire(true)) << "0.35 s after the last one that fired";
}

TEST(CanvasFacingScripts, ThemeAndOnlineState)
{
    // Both theme classes are removed before one is added, so switching cannot leave the two side
    // by side.
    EXPECT_EQ(themeColourScript(true),
              "$('body').removeClass('zundsapp-dark-theme zundsapp-light-theme').addClass('zundsapp-dark-theme');");
    EXPECT_TRUE(themeColourScript(false).endsWith("addClass('zundsapp-light-theme');"));
    EXPECT_EQ(onlineFeatureAccessScript(false, false), "DOLF();");
    EXPECT_EQ(onlineFeatureAccessScript(false, true), "");
    EXPECT_EQ(onlineFeatureAccessScript(true, false), "");
}

TEST(ProcessTimer, MeasuresFromTheLastStart)
{
    FakeClock clock;
    ProcessTimer timer(clock.clock());
    // A negative result marks a timer that was never started, as a real measurement could be 0.
    EXPECT_LT(timer.endProcessTimer(), 0);
    timer.startProcessTimer();
    clock.advance(2.5);
    EXPECT_DOUBLE_EQ(timer.endProcessTimer(), 2.5);
}
