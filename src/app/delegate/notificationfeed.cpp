/*
 * Fetches a list of posts, turns those meant for this program into notices and helps decide which
 * one to show. A check runs from the download through parsing on a worker thread to applyResult,
 * which stores the sorted notices and then signals. Parsing, sorting and choosing are free
 * functions that work only on their arguments. The choice takes the first suitable notice, so it
 * relies on a feed already sorted by priority.
 */
#include "app/delegate/notificationfeed.h"

#include "app/delegate/fixedlists.h"
#include "model/text/displaytexts.h"
#include "platform/feedfetch.h"
#include "platform/preferences.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace zunds {

Q_LOGGING_CATEGORY(lcFeed, "zunds.feed")

namespace {
const QString kHostKey = QStringLiteral("pushNotificationHost");
const QString kDefaultHost = QStringLiteral("https://zunds.app");
const QString kFeedPath = QStringLiteral("/wp-json/wp/v2/push-notifications");

QString rendered(const QJsonObject &post, const char *field)
{
    return post.value(QLatin1String(field)).toObject().value(QLatin1String("rendered")).toString();
}
} // namespace

// Text that is not JSON sets `error`. Valid JSON other than an array leaves both `error` and
// `notices` unset, which applyResult treats as a successful fetch with no notices.
FeedParseResult parsePushNotifications(const QByteArray &body, const QString &ownBundleId)
{
    FeedParseResult result;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        result.error = error.errorString();
        return result;
    }
    if (!doc.isArray())
        return result;
    QVariantList notices;
    for (const QJsonValue &value : doc.array()) {
        const QJsonObject post = value.toObject();
        const QJsonObject meta = post.value(QLatin1String("meta")).toObject();
        // Only a JSON true counts as test mode; a 1 or a text value reads as false.
        if (meta.value(QLatin1String("notification_test_mode")).toBool(false))
            continue;
        const QString target =
            meta.value(QLatin1String("notification_target")).toString(QStringLiteral("all"));
        // A missing target reads as "all", and an empty one also addresses everybody.
        if (!target.isEmpty() && target != QLatin1String("all") && target != ownBundleId)
            continue;
        // Going through a variant lets the number 12 and the text "12" both give "12". A post
        // without an id is dropped, because a dismissal could not be remembered for it; array
        // items that are not objects end here as well.
        const QString id = meta.value(QLatin1String("notification_id")).toVariant().toString();
        if (id.isEmpty())
            continue;
        const QJsonValue priority = meta.value(QLatin1String("notification_priority"));
        // A priority counts only as a JSON number, so the text "1" gets the default of 10.
        notices << QVariantMap{
            {QStringLiteral("title"), plainTextFromHTML(rendered(post, "title"))},
            {QStringLiteral("description"), plainTextFromHTML(rendered(post, "content"))},
            {QStringLiteral("id"), id},
            {QStringLiteral("type"),
             meta.value(QLatin1String("notification_type")).toString(QStringLiteral("link"))},
            {QStringLiteral("product_id"), meta.value(QLatin1String("notification_product_id")).toString()},
            {QStringLiteral("url"), meta.value(QLatin1String("notification_url")).toString()},
            {QStringLiteral("priority"), priority.isDouble() ? priority.toDouble() : 10.0}};
    }
    result.notices = notices;
    return result;
}

QVariantList sortedByPriority(QVariantList notices)
{
    // The lowest number comes first, and the stable sort keeps feed order among equals: 10, 1, 10
    // becomes 1, then the two tens as they came.
    std::stable_sort(notices.begin(), notices.end(), [](const QVariant &a, const QVariant &b) {
        return a.toMap().value(QStringLiteral("priority")).toDouble() <
               b.toMap().value(QStringLiteral("priority")).toDouble();
    });
    return notices;
}

bool isOpenableNoticeUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

std::optional<QVariantMap> chooseNotice(const NoticeChoice &choice)
{
    constexpr qint64 kQuietSeconds = 7 * 24 * 60 * 60;
    // After a dismissal six days ago, 518400 seconds have passed out of 604800, so only notices of
    // priority 1 get through. Without a valid date there is no quiet time.
    const bool quietOver =
        !choice.lastDismissDate.isValid() || choice.lastDismissDate.secsTo(choice.now) >= kQuietSeconds;
    for (const QVariant &item : choice.feed) {
        const QVariantMap notice = item.toMap();
        if (choice.dismissed.contains(notice.value(QStringLiteral("id")).toString()))
            continue;
        const QString product = notice.value(QStringLiteral("product_id")).toString();
        // The product is compared as a prefix, so "abc" is also hidden by an installed "abc.pro".
        // The empty test must come first, because every id starts with an empty text.
        if (!product.isEmpty() &&
            std::any_of(choice.installedProducts.begin(), choice.installedProducts.end(),
                        [&](const QString &id) { return id.startsWith(product); }))
            continue;
        if (quietOver || notice.value(QStringLiteral("priority")).toDouble() == 1.0)
            return notice;
    }
    // The notice shown last time stays, unless the user dismissed it.
    if (!choice.lastNotice.isEmpty() &&
        !choice.dismissed.contains(choice.lastNotice.value(QStringLiteral("id")).toString()))
        return choice.lastNotice;
    return std::nullopt;
}

QString noticeUrlWithSource(const QString &url, const QString &bundleId)
{
    // An empty address stays empty, so a notice without a link does not gain one. Otherwise
    // "page?x=1" is continued with an ampersand and "page" with a question mark.
    if (url.isEmpty())
        return url;
    return url +
           (url.contains(QLatin1Char('?')) ? QStringLiteral("&utm_source=")
                                           : QStringLiteral("?utm_source=")) +
           bundleId;
}

NotificationFeed::NotificationFeed(Preferences &prefs, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_network(new QNetworkAccessManager(this))
{
}

NotificationFeed::~NotificationFeed() = default;

QUrl NotificationFeed::feedUrl() const
{
    QString host = m_prefs.stringValue(kHostKey);
    if (host.isEmpty())
        host = kDefaultHost;
    QUrl url(host);
    // The host can come from the preferences, so anything but a complete https address is refused,
    // and the empty URL tells the caller not to fetch.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return QUrl();
    url.setPath(kFeedPath);
    url.setQuery(QString());
    return url;
}

void NotificationFeed::checkForPushNotifications(bool online)
{
    const QUrl url = feedUrl();
    // Nothing is signalled in this case, so fetchFinished must not be awaited after every call.
    if (!online || url.isEmpty())
        return;
    FeedFetchOptions options;
    options.timeoutMs = m_timeoutMs;
    options.tls = m_tls;
    fetchFeed(*m_network, url, options, this, [this](const FeedFetchResult &fetched) {
        if (!fetched.body) {
            qCInfo(lcFeed).noquote() << "Notification fetch error:" << fetched.error;
            Q_EMIT fetchFinished(false);
            return;
        }
        auto *watcher = new QFutureWatcher<FeedParseResult>(this);
        // Connected before setFuture, so that a parse that ends at once is not missed. The
        // deleteLater call takes effect only back in the event loop, which keeps the result
        // readable on the next line.
        connect(watcher, &QFutureWatcher<FeedParseResult>::finished, this, [this, watcher] {
            watcher->deleteLater();
            applyResult(watcher->result());
        });
        // The worker gets its own copy of the body and no pointer to this object, so the feed may
        // be destroyed while parsing still runs.
        const QByteArray body = *fetched.body;
        watcher->setFuture(QtConcurrent::run(
            [body] { return parsePushNotifications(body, QString::fromLatin1(kOwnBundleIdentifier)); }));
    });
}

void NotificationFeed::applyResult(const FeedParseResult &result)
{
    // After a failure the notices of the last good fetch stay in place.
    if (!result.error.isEmpty()) {
        qCInfo(lcFeed).noquote() << "Notification fetch error:" << result.error;
        Q_EMIT fetchFinished(false);
        return;
    }
    // The list is stored before either signal, so receivers already see the new notices.
    m_notices = sortedByPriority(result.notices.value_or(QVariantList()));
    Q_EMIT refreshPushNotifications();
    Q_EMIT fetchFinished(true);
}

} // namespace zunds
