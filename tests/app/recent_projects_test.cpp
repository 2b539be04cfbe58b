// The recent-projects list and the notification feed reader.
#include "app/delegate/notificationfeed.h"
#include "app/delegate/recentprojects.h"
#include "app/delegate/softwareupdate.h"
#include "app/prefs/prefskeys.h"
#include "platform/preferences.h"
#include "support/loopbackhttps.h"
#include "support/uitesthelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace zunds {
namespace {

// Returns the absolute path, the form in which the tests compare it with the listed entries.
QString touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return QFileInfo(path).absoluteFilePath();
}

// Keeps the list's order, so the comparisons check the newest-first rule as well as the contents.
QStringList pathsOf(const QList<RecentProject> &list)
{
    QStringList paths;
    for (const RecentProject &entry : list)
        paths << entry.path;
    return paths;
}

TEST(RecentProjects, OrderSurvivesARestartAndMissingFilesDrop)
{
    QTemporaryDir dir;
    const QString conf = dir.path() + "/prefs.conf";
    const QString a = touch(dir.path() + "/a.zund"), b = touch(dir.path() + "/b.zund"),
                  c = touch(dir.path() + "/c.zund");
    {
        // Each block has its own Preferences and list, destroyed at its end, so the next block can
        // learn the order only from what was stored in the file.
        Preferences prefs(conf);
        RecentProjects recents(prefs);
        recents.noteProject(a);
        recents.noteProject(b);
        recents.noteProject(c);
        recents.noteProject(a); // reopened: moves to the top, listed once
        EXPECT_EQ(pathsOf(recents.entries()), (QStringList{a, c, b}));
    }
    {
        Preferences prefs(conf); // the next run
        RecentProjects recents(prefs);
        const QList<RecentProject> list = recents.populate();
        EXPECT_EQ(pathsOf(list), (QStringList{a, c, b}));
        // The name is the file name without its folder and extension.
        EXPECT_EQ(list.first().name, "a");
        // The date depends on the clock, so just its length is compared: 14 characters, as in the
        // pattern.
        EXPECT_EQ(list.first().date.size(), QString("dd/MM/yy HH:mm").size());
    }
    // Deleted between two runs, so the stored list still names a file that no longer exists when
    // populate() reads it.
    QFile::remove(c);
    {
        Preferences prefs(conf);
        RecentProjects recents(prefs);
        EXPECT_EQ(pathsOf(recents.populate()), (QStringList{a, b}));
        EXPECT_EQ(prefs.arrayValue("recentFiles").size(), 2); // gone from the stored list too
        // False because populate() has already dropped the entry; removing an unlisted path is
        // reported, not treated as success.
        EXPECT_FALSE(recents.remove(c));
        EXPECT_TRUE(recents.remove(a));
        // A fresh list over the same preferences shows that remove() changed the stored entries
        // and not just the object in use.
        EXPECT_EQ(pathsOf(RecentProjects(prefs).populate()), QStringList{b});
        recents.clear();
        EXPECT_TRUE(prefs.arrayValue("recentFiles").isEmpty());
    }
}

TEST(RecentProjects, KeepsAtMostTheLimit)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/prefs.conf");
    RecentProjects recents(prefs);
    // Goes five past the limit. The files are really created, and each one noted goes to the top
    // of the list.
    for (int i = 0; i < RecentProjects::maximumCount + 5; ++i)
        recents.noteProject(touch(dir.path() + QString("/p%1.zund").arg(i)));
    EXPECT_EQ(recents.entries().size(), RecentProjects::maximumCount);
    // The index starts at 0, so the last project noted is the limit plus 4. Finding it first shows
    // that the cut falls on older entries, not on the newest.
    EXPECT_EQ(recents.entries().first().name, QString("p%1").arg(RecentProjects::maximumCount + 4));
}

TEST(NotificationFeed, ReadsFiltersAndSortsPosts)
{
    // Each post tries one rule: n2 is in test mode, n3 is meant for another program and one has no
    // id, so these three drop out. An empty target, as in n5, counts as no target, and a missing
    // title, as in n6, does not exclude a post.
    const QByteArray body = R"([
      {"title":{"rendered":"Fish &amp; <b>Chips</b>"},"content":{"rendered":"<p>Hello</p>"},
       "meta":{"notification_id":"n1","notification_priority":5,"notification_url":"https://a.example/x"}},
      {"title":{"rendered":"Test"},"meta":{"notification_id":"n2","notification_test_mode":true}},
      {"title":{"rendered":"Other"},"meta":{"notification_id":"n3","notification_target":"com.other.app"}},
      {"title":{"rendered":"Mine"},"meta":{"notification_id":"n4","notification_target":"com.pelmora.zunds",
        "notification_priority":1,"notification_type":"video"}},
      {"title":{"rendered":"Empty target"},"meta":{"notification_id":"n5","notification_target":""}},
      {"title":{"rendered":"No id"},"meta":{}},
      {"meta":{"notification_id":"n6"}}
    ])";
    const FeedParseResult result = parsePushNotifications(body, "com.pelmora.zunds");
    // The value is dereferenced on the next line, so the test has to stop here if it is absent.
    ASSERT_TRUE(result.notices.has_value());
    const QVariantList sorted = sortedByPriority(*result.notices);
    QStringList ids;
    for (const QVariant &notice : sorted)
        ids << notice.toMap().value("id").toString();
    // Lower numbers come first: n4 has 1 and n1 has 5. n5 and n6 give no priority, get 10 and keep
    // the order they had in the feed.
    EXPECT_EQ(ids, (QStringList{"n4", "n1", "n5", "n6"}));
    const QVariantMap first = sorted[1].toMap();
    // Tags are removed and entities decoded, so the title is plain text.
    EXPECT_EQ(first.value("title").toString(), "Fish & Chips");
    EXPECT_EQ(first.value("description").toString().trimmed(), "Hello");
    EXPECT_EQ(sorted[0].toMap().value("type").toString(), "video");
    EXPECT_EQ(sorted[2].toMap().value("type").toString(), "link");
    EXPECT_EQ(sorted[2].toMap().value("priority").toDouble(), 10.0);
    EXPECT_EQ(sorted[3].toMap().value("title").toString(), "");
    // Even the sparsest post yields the full set of keys, so a reader finds each field present,
    // with a default where the post had none.
    EXPECT_EQ(sorted[3].toMap().keys().size(), 7);

    // Valid JSON that is not an array gives neither notices nor an error text; only text that does
    // not parse, as below, gives an error.
    EXPECT_FALSE(parsePushNotifications("{\"a\":1}", "x").notices.has_value());
    EXPECT_TRUE(parsePushNotifications("{\"a\":1}", "x").error.isEmpty());
    EXPECT_FALSE(parsePushNotifications("not json", "x").error.isEmpty());
}

TEST(NotificationFeed, OnlyWebLinksOpenAndOnlyHttpsFeeds)
{
    // The check accepts http as well as https, unlike the feed address further down, and refuses
    // local files, scripts, an empty text and the program's own scheme.
    for (const auto &[url, ok] :
         {std::pair{"https://a.example/x", true}, std::pair{"http://a.example", true},
          std::pair{"file:///etc/passwd", false}, std::pair{"javascript:alert(1)", false},
          std::pair{"", false}, std::pair{"zunds://open", false}})
        EXPECT_EQ(isOpenableNoticeUrl(url), ok) << url;

    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/prefs.conf");
    NotificationFeed feed(prefs);
    EXPECT_EQ(feed.feedUrl().toString(), "https://zunds.app/wp-json/wp/v2/push-notifications");
    // The preference replaces the default host. An address that is not https yields an empty URL
    // instead of falling back to the default.
    prefs.setText("pushNotificationHost", "http://insecure.example");
    EXPECT_TRUE(feed.feedUrl().isEmpty());
    // Offline: nothing is asked and nothing changes.
    int refreshed = 0;
    QObject::connect(&feed, &NotificationFeed::refreshPushNotifications, [&] { ++refreshed; });
    // Puts a valid https host back, so that the false passed next is what holds the fetch back and
    // not a refused address.
    prefs.setText("pushNotificationHost", "https://feed.example");
    feed.checkForPushNotifications(false);
    EXPECT_EQ(refreshed, 0);
    EXPECT_TRUE(feed.pushNotifications().isEmpty());
}

TEST(SoftwareUpdate, ReadsTheFeedAndComparesVersions)
{
    // Parts compare as numbers, so 7.10 beats 7.9.9 although "1" sorts before "9" as text. Missing
    // parts count as zero, which makes 7.1 and 7.1.0 equal. A suffix such as "-beta1" does not
    // spoil the comparison, and an empty version on either side is never an update.
    for (const auto &[offered, running, newer] :
         {std::tuple{"7.2.0", "7.1.9", true}, std::tuple{"7.10", "7.9.9", true},
          std::tuple{"7.1", "7.1.0", false}, std::tuple{"7.1.0", "7.1", false},
          std::tuple{"7.0.9", "7.1", false}, std::tuple{"8", "7.99.99", true},
          std::tuple{"7.2.0-beta1", "7.1.0", true}, std::tuple{"", "7.1", false}, std::tuple{"9", "", false}})
        EXPECT_EQ(isNewerSoftwareVersion(offered, running), newer) << offered << " over " << running;

    // The spaces around the version are there to be trimmed; the notes keep their markup.
    const auto update = parseSoftwareUpdateFeed(
        R"({"version": " 7.3.1 ", "notes": "<p>New</p>", "url": "https://zunds.app/download"})");
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(update->version, "7.3.1");
    EXPECT_EQ(update->notes, "<p>New</p>");
    EXPECT_EQ(update->downloadURL, "https://zunds.app/download");
    // Only a web address is kept as the download.
    EXPECT_TRUE(
        parseSoftwareUpdateFeed(R"({"version": "8", "url": "file:///etc/passwd"})")->downloadURL.isEmpty());
    // Four ways to have no usable update: not an object, not JSON, no version, and a version
    // without a number.
    for (const char *body : {"[]", "not json", R"({"url": "https://x.example"})", R"({"version": "soon"})"})
        EXPECT_FALSE(parseSoftwareUpdateFeed(body).has_value()) << body;

    // The feed address is a setting and must be https.
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/prefs.conf");
    SoftwareUpdater updater(prefs);
    EXPECT_EQ(updater.feedUrl().scheme(), "https");
    // The updater already exists when the setting changes, so feedUrl() has to read the preference
    // at each call.
    prefs.setText("softwareUpdateFeedURL", "http://insecure.example/update.json");
    EXPECT_TRUE(updater.feedUrl().isEmpty());
    prefs.setText("softwareUpdateFeedURL", "https://mirror.example/update.json");
    EXPECT_EQ(updater.feedUrl().toString(), "https://mirror.example/update.json");
}

// Both feeds are fetched the same way: https only, a 200 answer of at most
// 256 KiB, and never followed off https. A refused answer leaves what the
// program had.
TEST(NotificationFeed, BothFeedsFetchOverHttpsWithinTheSameLimits)
{
    test::LoopbackHttps server;
    ASSERT_TRUE(server.isListening());
    const QString feedPath = "/wp-json/wp/v2/push-notifications";
    const QByteArray post = R"({"title":{"rendered":"Hello"},"meta":{"notification_id":"n1"}})";
    // Wraps a body as a JSON answer with status 200 unless another is given, so each case below
    // varies just the part it tests.
    auto json = [](QByteArray body, int status = 200) {
        test::LoopbackHttps::Response answer;
        answer.status = status;
        answer.contentType = "application/json";
        answer.body = std::move(body);
        return answer;
    };
    // A valid feed whose padding takes it over the limit.
    const QByteArray oversized = "[" + post + QByteArray(300 * 1024, ' ') + "]";

    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/prefs.conf");
    prefs.setText("pushNotificationHost", server.origin());
    NotificationFeed feed(prefs);
    feed.setTlsConfiguration(server.clientConfiguration());
    QSignalSpy fetched(&feed, &NotificationFeed::fetchFinished);
    // Serves one answer, starts a check and waits for its result. The count is taken before the
    // call so that a signal from an earlier fetch is not mistaken for this one; if none arrives,
    // the result is false rather than the previous value.
    auto fetchNotices = [&](test::LoopbackHttps::Response answer) {
        server.route(feedPath, std::move(answer));
        const qsizetype before = fetched.count();
        feed.checkForPushNotifications(true);
        EXPECT_TRUE(test::waitUntil([&] { return fetched.count() == before + 1; }, 30000));
        return fetched.count() > before && fetched.last().at(0).toBool();
    };
    EXPECT_TRUE(fetchNotices(json("[" + post + "]")));
    // Guards the index on the next line; an empty list would otherwise be read out of range.
    ASSERT_EQ(feed.pushNotifications().size(), 1);
    EXPECT_EQ(feed.pushNotifications()[0].toMap().value("title").toString(), "Hello");
    // The padding is 300 KiB of spaces, which JSON allows between values, so the size alone can be
    // the reason for refusing it.
    EXPECT_FALSE(fetchNotices(json(oversized)));
    // The body is a valid empty feed, so the status is what refuses it. Had it been taken, the
    // stored notice would be gone.
    EXPECT_FALSE(fetchNotices(json("[]", 404)));
    test::LoopbackHttps::Response downgrade = json({}, 302);
    // The redirect leads to plain http, so following it would leave https.
    downgrade.headers = {{"Location", "http://127.0.0.1:9" + feedPath.toUtf8()}};
    EXPECT_FALSE(fetchNotices(downgrade));
    EXPECT_EQ(feed.pushNotifications().size(), 1); // what arrived first stays

    SoftwareUpdater updater(prefs);
    updater.setFeedUrl(server.url("/update.json"));
    updater.setTlsConfiguration(server.clientConfiguration());
    QSignalSpy checked(&updater, &SoftwareUpdater::checkFinished);
    // The same steps as for the notices: count first, replace the answer, check once and read the
    // result of the newest signal.
    auto checkUpdate = [&](test::LoopbackHttps::Response answer) {
        server.route("/update.json", std::move(answer));
        const qsizetype before = checked.count();
        updater.checkForUpdateInformation();
        EXPECT_TRUE(test::waitUntil([&] { return checked.count() == before + 1; }, 30000));
        return checked.count() > before && checked.last().at(0).toBool();
    };
    const QByteArray release = R"({"version": "999.1", "url": "https://zunds.app/download"})";
    EXPECT_TRUE(checkUpdate(json(release)));
    // Trailing spaces keep the release readable as JSON, so again just the size differs from the
    // accepted answer.
    EXPECT_FALSE(checkUpdate(json(release + QByteArray(300 * 1024, ' '))));
    EXPECT_FALSE(checkUpdate(json(release, 500)));
    // Only https is asked at all.
    updater.setFeedUrl(QUrl("http://127.0.0.1:" + QString::number(server.port()) + "/update.json"));
    // The checks above already reached this route, so the count is compared with its value now and
    // not with zero.
    const int hits = server.hits("/update.json");
    // The finished signal must come even though no request is sent; without it the helper would
    // wait its full 30 seconds and fail.
    EXPECT_FALSE(checkUpdate(json(release)));
    EXPECT_EQ(server.hits("/update.json"), hits);
}

TEST(PrefsKeys, TablesAndFieldValues)
{
    // Fixed table sizes: adding or removing a key in either table means changing the number here
    // too.
    EXPECT_EQ(prefsSwitchKeys().size(), 13);
    EXPECT_EQ(notificationHintKeys().size(), 14);
    EXPECT_EQ(prefsWindowHeightForTab(4) - prefsWindowHeightForTab(2), 145);
    EXPECT_EQ(prefsWindowHeightForTab(9), 500);
    // Zero, an empty field, text and a negative number all fall back to 1500, while a positive
    // number such as 800 is kept.
    for (const auto &[text, value] : {std::pair{"0", 1500LL}, std::pair{"", 1500LL}, std::pair{"abc", 1500LL},
                                      std::pair{"-4", 1500LL}, std::pair{"800", 800LL}})
        EXPECT_EQ(prefsImageSizeValue(text), value) << text;
    // The whole field has to be a number: "12x" gives 0, not the leading 12.
    EXPECT_EQ(prefsFieldInteger("12x"), 0);
    EXPECT_EQ(backupIntervalChoices().last().value, "60");
}

} // namespace
} // namespace zunds
