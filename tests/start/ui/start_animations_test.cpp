// The start window's motion: the tile sheen (once per tile, on its timeline)
// and the fade-out when the user closes the window without quitting.
#include "app/delegate/appdelegate.h"
#include "app/delegate/tilesheen.h"
#include "app/delegate/ui/bentotile.h"
#include "app/delegate/ui/startwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVariantAnimation>
#include <QTimer>

namespace zunds {
namespace {

// Pumps the event loop in slices of up to 10 ms, because timers and animations advance only while
// events are processed; a plain sleep would leave them frozen. The last call to `done` decides the
// result, so a condition met in the final slice still counts, and `done` must bear repeated calls.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(TileSheen, FollowsItsTimelineAndRepeats)
{
    const double width = 200;
    // A duration of 3 s gives a 7 s cycle, which the repeat check at the end relies on.
    EXPECT_DOUBLE_EQ(sheenCycleSeconds(3.0), 7.0);

    const SheenFrame rest = sheenFrameAt(0.2, 3.0, width);
    EXPECT_DOUBLE_EQ(rest.barCentreX, -20);
    EXPECT_DOUBLE_EQ(rest.barOpacity, 0);
    EXPECT_LT(rest.firstLight, 0);
    EXPECT_LT(rest.secondLight, 0);

    const SheenFrame peak = sheenFrameAt(2.3, 3.0, width);
    EXPECT_NEAR(peak.barOpacity, 0.9, 1e-9);
    EXPECT_GT(peak.barCentreX, -20);
    EXPECT_NEAR(peak.firstLight, 0.5, 1e-9);
    // 1 - 1.7 / 3 is about 0.433, so at this moment the second light is at a different place from
    // the first, at 0.5.
    EXPECT_NEAR(peak.secondLight, 1.0 - 1.7 / 3.0, 1e-9);
    EXPECT_NEAR(peak.lightOpacity, 0.5, 1e-9);

    // For a 200 wide tile the bar travels from -20 to 220, so its centre starts and ends 20
    // outside the edges.
    EXPECT_NEAR(sheenFrameAt(4.0, 3.0, width).barCentreX, width + 20, 1e-9);
    EXPECT_NEAR(sheenFrameAt(2.8, 3.0, width).lightOpacity, 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(sheenFrameAt(5.0, 3.0, width).barOpacity, 0);
    // The next cycle starts over.
    const SheenFrame again = sheenFrameAt(7.0 + 2.3, 3.0, width);
    // 9.3 s is 2.3 s into the second 7 s cycle, so the values must match `peak`, within rounding.
    EXPECT_NEAR(again.barOpacity, peak.barOpacity, 1e-9);
    EXPECT_NEAR(again.firstLight, peak.firstLight, 1e-9);
}

TEST(TileSheen, IsAddedOncePerTile)
{
    BentoTile tile;
    tile.resize(200, 120);
    EXPECT_FALSE(tile.highlighted());
    tile.startHighlight();
    tile.addAnimatedHighlight(1.0);
    EXPECT_TRUE(tile.highlighted());
    // Both start calls must share one animation child.
    EXPECT_EQ(tile.findChildren<QVariantAnimation *>().size(), 1);
    tile.show();
    ASSERT_TRUE(waitFor([&] { return tile.sheenSeconds() > 0.05; }, 3000));
    // Drawing mid-sweep paints something.
    EXPECT_FALSE(tile.grab().isNull());
}

TEST(StartWindowClose, UserCloseFadesOutThenClosesWithFullOpacity)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    prefs.setNumber(QStringLiteral("startCloseQuitApp"), 0);
    AppDelegate delegate(prefs);
    // The spy counts over the whole test: 0 after the faded close, 1 after the quitting one.
    QSignalSpy quit(&delegate, &AppDelegate::quitRequested);
    StartWindow window(delegate);
    window.show();
    window.closeStartWindow();
    EXPECT_TRUE(window.isFadingOut());
    EXPECT_TRUE(window.isVisible());
    window.closeStartWindow(); // a second request joins the running fade
    ASSERT_TRUE(waitFor([&] { return !window.isVisible(); }, 5000));
    EXPECT_FALSE(window.isFadingOut());
    // The same window is shown again below; opacity left at the end of the fade would make it
    // invisible.
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    EXPECT_EQ(quit.count(), 0);

    prefs.setNumber(QStringLiteral("startCloseQuitApp"), 1);
    window.show();
    window.closeStartWindow();
    // No events are processed since the call, so this close must finish before it returns.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(quit.count(), 1);

    // A close from the program itself happens at once.
    prefs.setNumber(QStringLiteral("startCloseQuitApp"), 0);
    window.show();
    window.close();
    EXPECT_FALSE(window.isVisible());
}

TEST(StartWindowClose, QuittingIsNotHeldUpByTheFade)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    prefs.setNumber(QStringLiteral("startCloseQuitApp"), 0);
    AppDelegate delegate(prefs);
    StartWindow window(delegate);
    window.show();
    // The application's quit closes every window; the start window must go
    // at once, or the quit would be refused.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    // If the quit is refused, this ends the loop with 7, and the check below fails instead of
    // hanging.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isFadingOut());
}

} // namespace
} // namespace zunds
