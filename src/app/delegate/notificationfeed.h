#pragma once

#include <QDateTime>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <optional>

class QNetworkAccessManager;

namespace zunds {

class Preferences;

// The result of reading a feed body: the accepted notices, or an error text.
struct FeedParseResult
{
    std::optional<QVariantList> notices; // none when the body is not an array
    QString error;                       // set when the body is not JSON
};

// Reads the notices of a feed body (a JSON array of posts). Test posts,
// posts without an id and posts aimed at another program are left out; each
// notice is a map with title, description, id, type, product_id, url and
// priority. Not sorted.
FeedParseResult parsePushNotifications(const QByteArray &body, const QString &ownBundleId);

// Sorts notices by priority, lowest first, keeping the feed order for equal
// priorities.
QVariantList sortedByPriority(QVariantList notices);

// Only web addresses may be opened from a notice.
bool isOpenableNoticeUrl(const QString &url);

// What decides which notice the start window's card shows.
struct NoticeChoice
{
    QVariantList feed;             // sorted by priority
    QStringList dismissed;         // ids the user dismissed
    QStringList installedProducts; // ids of installed add-ons and the program's own
    QDateTime lastDismissDate;     // invalid when never dismissed
    QDateTime now;
    QVariantMap lastNotice; // the notice shown last time, if any
};
// The first notice not dismissed, not about an installed product, and allowed
// now (7 days of quiet after a dismissal unless its priority is 1); else the
// notice shown last time; none when there is neither.
std::optional<QVariantMap> chooseNotice(const NoticeChoice &choice);
// Adds the program's id as the link's source parameter.
QString noticeUrlWithSource(const QString &url, const QString &bundleId);

// Fetches the in-app notification feed once per run (https, at most 256 KiB,
// with a timeout) and reads the body off the main thread; without a network,
// or on any failure, there simply are no new notices.
class NotificationFeed : public QObject
{
    Q_OBJECT
public:
    explicit NotificationFeed(Preferences &prefs, QObject *parent = nullptr);
    ~NotificationFeed() override;

    // The feed address: the host from the setting "pushNotificationHost"
    // (https only) with the feed path. Empty when the setting is not https.
    QUrl feedUrl() const;
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // The TLS settings of the fetch (a test server's authority).
    void setTlsConfiguration(const QSslConfiguration &tls) { m_tls = tls; }

    // Starts a fetch when online is true; does nothing otherwise.
    void checkForPushNotifications(bool online);
    QVariantList pushNotifications() const { return m_notices; }

Q_SIGNALS:
    // The notice list changed.
    void refreshPushNotifications();
    // A fetch ended (with or without new notices); for tests and logs.
    void fetchFinished(bool ok);

private:
    void applyResult(const FeedParseResult &result);

    Preferences &m_prefs;
    QNetworkAccessManager *m_network = nullptr;
    QVariantList m_notices;
    std::optional<QSslConfiguration> m_tls;
    int m_timeoutMs = 10000;
};

} // namespace zunds
