// In-app notices: intake, stacking, timers on a fake clock, and the memory of
// dismissed types.
#include "fakenoticeclock.h"
#include "app/notices/noticecatalogue.h"
#include "app/notices/noticememory.h"
#include "app/notices/noticestack.h"
#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>

using namespace zunds;

namespace {

// Members are built in this order, and the stack is given the preferences and the clock, so both
// must come before it. The preferences file sits in the temporary directory, which is declared
// first and so removed last.
struct Notices
{
    QTemporaryDir dir;
    Preferences prefs{dir.path() + "/Zunds.conf"};
    test::FakeNoticeClock clock;
    InAppNoticeStack stack{prefs, clock};
    QStringList dismissed;
    int sounds = 0;

    Notices()
    {
        prefs.setText("AppNotifications", "1");
        // Both callbacks capture this, so a Notices object must stay where it was built and not be
        // copied or moved.
        stack.cardDismissed = [this](const NoticeCard &card) { dismissed << card.id; };
        stack.playSound = [this] { ++sounds; };
    }
};

} // namespace

// The heights fit text height plus 30, raised to 60 where smaller, plus 20 with a read-more
// button: 20 gives 50 and so 60, while 60 gives 90, or 110 with the button.
TEST(NoticeGeometry, CardHeightsAndStackOffsets)
{
    EXPECT_EQ(noticeCardHeight(0, false), 60);  // unknown canvas type: empty text
    EXPECT_EQ(noticeCardHeight(20, false), 60); // never below 60
    EXPECT_EQ(noticeCardHeight(60, false), 90);
    EXPECT_EQ(noticeCardHeight(60, true), 110);
    // Oldest first: the newest card is lowest, 20 above the bottom.
    EXPECT_EQ(noticeCardOffsets({60, 90, 60}), (QList<int>{210, 100, 20}));
    // The bottom margin of 20, then each card's height with a gap of 20 above it, which comes to
    // 290.
    EXPECT_EQ(noticeStackHeight({60, 90, 60}), 20 + 80 + 110 + 80);
    EXPECT_TRUE(noticeCardOffsets({}).isEmpty());
}

TEST(NoticeStack, IntakeLockDropsRequestsForTenSecondsWithoutRememberingThem)
{
    Notices n;
    EXPECT_TRUE(n.stack.addNewNotification("first", "addFormFesk", false));
    EXPECT_EQ(n.sounds, 1);
    n.clock.advance(5'000);
    // Refused at 5 s, halfway through the lock. The type must not count as dismissed, or the same
    // request at 10 s would be refused as well.
    EXPECT_FALSE(n.stack.addNewNotification("second", "preventDrop", false));
    EXPECT_FALSE(noticeDismissed(n.prefs, "preventDrop"));
    n.clock.advance(5'000); // 10 s after the first card
    EXPECT_FALSE(n.stack.notificationIntakeLocked());
    EXPECT_TRUE(n.stack.addNewNotification("second", "preventDrop", false));
    EXPECT_EQ(n.stack.notificationStack().size(), 2);
}

TEST(NoticeStack, TimersDismissAfterTwentyOrFortySecondsAndRemember)
{
    Notices n;
    ASSERT_TRUE(n.stack.addNewNotification("plain", "selectTextFesk", false));
    n.clock.advance(10'000);
    // Added at 10 s, as soon as the first card's lock is over. The 40 s of a read-more card then
    // end at 50 s, and the steps stop one millisecond before each deadline and then cross it.
    ASSERT_TRUE(n.stack.addNewNotification("guide", "exportPublishingGuide", true));
    n.clock.advance(9'999); // 19.999 s
    EXPECT_TRUE(n.dismissed.isEmpty());
    n.clock.advance(1);
    EXPECT_EQ(n.dismissed, QStringList{"selectTextFesk"});
    n.clock.advance(39'999 - 10'000); // 49.999 s: the read-more card lives 40 s from 10 s
    EXPECT_EQ(n.dismissed.size(), 1);
    n.clock.advance(1);
    EXPECT_EQ(n.dismissed, (QStringList{"selectTextFesk", "exportPublishingGuide"}));
    // Running out of time is remembered just like a dismissal. By now, at 50 s, the intake lock
    // has long been open, so the refusal below can come only from that memory.
    EXPECT_TRUE(noticeDismissed(n.prefs, "selectTextFesk"));
    EXPECT_TRUE(noticeDismissed(n.prefs, "exportPublishingGuide"));
    // Remembered: not shown again.
    EXPECT_FALSE(n.stack.addNewNotification("plain", "selectTextFesk", false));
}

TEST(NoticeStack, HandDismissalThenTimerDismissesOnce)
{
    Notices n;
    ASSERT_TRUE(n.stack.addNewNotification("m", "addedNewAsset", false));
    // The serial tells two cards of one type apart. The first card's timer fires at 20 s, when the
    // second card, shown at 10 s, is on screen under the same type and must stay.
    const quint64 serial = n.stack.notificationStack().first().serial;
    EXPECT_TRUE(n.stack.dismissInAppNotification("addedNewAsset", serial));
    // A card of the same type shown later is not taken by the old timer.
    n.clock.advance(10'000);
    ASSERT_TRUE(n.stack.addInAppNotification("again", "addedNewAsset", false));
    n.clock.advance(10'000); // the first card's 20 s
    EXPECT_EQ(n.dismissed.size(), 1);
    EXPECT_EQ(n.stack.notificationStack().size(), 1);
    EXPECT_FALSE(n.stack.dismissInAppNotification("addedNewAsset", serial));
}

TEST(NoticeStack, DropsDuplicatesInvalidTypesAndWhenOff)
{
    Notices n;
    ASSERT_TRUE(n.stack.addInAppNotification("m", "addFormFesk", false));
    n.clock.advance(10'000); // lock open, card still on screen
    EXPECT_FALSE(n.stack.addInAppNotification("m", "addFormFesk", false));
    EXPECT_EQ(n.stack.notificationStack().size(), 1);

    // A fresh fixture has no card and no lock, so the first refusal comes from the switch alone.
    // Notices are then turned on again so that the last two are refused for their ids.
    Notices off;
    off.prefs.setBool("AppNotifications", false);
    EXPECT_FALSE(off.stack.addNewNotification("m", "addFormFesk", false));
    off.prefs.setBool("AppNotifications", true);
    EXPECT_FALSE(off.stack.addInAppNotification("m", "../AppNotifications", false));
    EXPECT_FALSE(off.stack.addInAppNotification("m", "", false));
}

TEST(NoticeStack, CanvasRequestsShowResetAndNeverTouchOtherSettings)
{
    Notices n;
    n.prefs.setText("theme", "keep");
    setNoticeDismissed(n.prefs, "addFormFesk", true);
    setNoticeDismissed(n.prefs, "preventDrop", true);

    // Reset is ignored while notices are off.
    n.prefs.setBool("AppNotifications", false);
    n.stack.notificationAPIHandler(R"({"reset":true,"id":"addFormFesk,preventDrop"})");
    EXPECT_TRUE(noticeDismissed(n.prefs, "addFormFesk"));
    n.prefs.setBool("AppNotifications", true);
    // Reset also accepts 1 for true and takes several ids separated by commas. Here theme is a
    // well-formed id that matches the name of a setting, and the setting must survive.
    n.stack.notificationAPIHandler(R"({"reset":1,"id":"addFormFesk,preventDrop,theme,AppNotifications/x"})");
    EXPECT_FALSE(noticeDismissed(n.prefs, "addFormFesk"));
    EXPECT_FALSE(noticeDismissed(n.prefs, "preventDrop"));
    EXPECT_EQ(n.prefs.stringValue("theme"), "keep");
    EXPECT_TRUE(n.prefs.boolValue("AppNotifications"));
    EXPECT_TRUE(n.stack.notificationStack().isEmpty());

    // Malformed or incomplete requests show nothing.
    for (const char *body : {"not json", "[1]", R"({"message":"hi"})", R"({"message":"","id":"x"})",
                             R"({"message":5,"id":"x"})"})
        n.stack.notificationAPIHandler(body);
    EXPECT_TRUE(n.stack.notificationStack().isEmpty());

    // A page's own notice: shown without a button, dismissal kept in the group.
    n.stack.notificationAPIHandler(R"({"message":"Saved","id":"theme"})");
    ASSERT_EQ(n.stack.notificationStack().size(), 1);
    EXPECT_FALSE(n.stack.notificationStack().first().readMore);
    // After 20 s the card runs out and its dismissal is written under the notices group. The
    // setting called theme at the top level therefore keeps its value although the ids are the
    // same.
    n.clock.advance(20'000);
    EXPECT_EQ(n.prefs.stringValue("theme"), "keep");
    EXPECT_TRUE(noticeDismissed(n.prefs, "theme"));
    EXPECT_EQ(n.prefs.stringValue(QString(kDismissedNoticesGroup) + "/theme"), "1");
}

TEST(NoticeStack, CanvasHintsUseTheCatalogue)
{
    Notices n;
    n.stack.addNotificationHandler("addGlobalZund");
    ASSERT_EQ(n.stack.notificationStack().size(), 1);
    EXPECT_TRUE(n.stack.notificationStack().first().readMore);
    EXPECT_TRUE(n.stack.notificationStack().first().message.startsWith("The Zund you just added"));
    n.clock.advance(10'000);
    n.stack.addNotificationHandler("somethingNew"); // unknown: empty card, 60 high
    ASSERT_EQ(n.stack.notificationStack().size(), 2);
    EXPECT_TRUE(n.stack.notificationStack().last().message.isEmpty());
    EXPECT_EQ(n.stack.notificationStack().last().height, 60);
    // Offsets are counted from the bottom: the newest card sits at 20, and the older one at 20 +
    // 60 + 20 = 100, whatever its own height.
    EXPECT_EQ(n.stack.cardOffsets(), (QList<int>{100, 20}));
}

TEST(NoticeCatalogue, HelpAddressesAndIds)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    // The base address ends in a slash and the results have a single one at the join. A type
    // without a help page of its own gets the start of the knowledge base.
    prefs.setText("helpSiteBaseURL", "https://help.example/");
    EXPECT_EQ(noticeHelpAddress(prefs, "addFormFesk"), "https://help.example/knowledge-base/forms");
    EXPECT_EQ(noticeHelpAddress(prefs, "exportPublishingGuide"),
              "https://help.example/knowledge-base/publish-site-to-web");
    EXPECT_EQ(noticeHelpAddress(prefs, "selectTextFesk"), "https://help.example/knowledge-base/");

    for (const char *ok : {"addFormFesk", "a", "x-1_2.3"})
        EXPECT_TRUE(isValidNoticeId(ok)) << ok;
    // Ids become part of a preferences key, so separators such as a slash or backslash are
    // refused. An id of 65 characters is refused too, and a refused id writes nothing.
    for (const char *bad : {"", "a/b", "..", "-x", "a b", "ValueKinds\\x", "é"})
        EXPECT_FALSE(isValidNoticeId(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(isValidNoticeId(QString(65, 'a')));
    EXPECT_FALSE(setNoticeDismissed(prefs, "a/b", true));
    EXPECT_FALSE(prefs.contains("a/b"));

    setNoticeDismissed(prefs, "one", true);
    resetDismissedNotices(prefs);
    EXPECT_FALSE(noticeDismissed(prefs, "one"));
}
