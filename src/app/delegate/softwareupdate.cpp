/*
 * Fetches a small JSON feed, reads the offered version from it and reports whether it is newer
 * than the running one. Both public checks go through check() and differ only in the signal sent
 * when an update is found. The fetched body is parsed on a worker thread, and the watcher's
 * finished handler then compares the versions on the updater's own thread. Each way out of check()
 * and its handlers emits checkFinished(), with true only for a newer version.
 */
#include "app/delegate/softwareupdate.h"

#include "app/delegate/notificationfeed.h"
#include "platform/feedfetch.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

namespace zunds {

Q_LOGGING_CATEGORY(lcSoftwareUpdate, "zunds.update")

namespace {
const QString kUpdateFeedKey = QStringLiteral("softwareUpdateFeedURL");
const QString kDefaultUpdateFeed = QStringLiteral("https://zunds.app/updates/zunds-linux.json");
constexpr qint64 kMaxUpdateFeedBytes = 256 * 1024;

QList<int> versionParts(const QString &version)
{
    QList<int> parts;
    for (const QString &part : version.trimmed().split(QLatin1Char('.'))) {
        // "7.2.0-beta1": the leading digits of each part count.
        static const QRegularExpression digits(QStringLiteral("^\\d+"));
        const QRegularExpressionMatch match = digits.match(part);
        // A part without leading digits counts as 0, so "7.x.1" is read as 7, 0, 1.
        parts << (match.hasMatch() ? match.captured().toInt() : 0);
    }
    return parts;
}
} // namespace

std::optional<SoftwareUpdate> parseSoftwareUpdateFeed(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject feed = doc.object();
    SoftwareUpdate update;
    update.version = feed.value(QLatin1String("version")).toString().trimmed();
    update.notes = feed.value(QLatin1String("notes")).toString();
    const QString url = feed.value(QLatin1String("url")).toString();
    // An address that may not be opened does not refuse the update; it is offered with an empty
    // download address.
    update.downloadURL = isOpenableNoticeUrl(url) ? url : QString();
    // Accepts "7.2" and "7.2.0-beta1" but not "v7.2". A feed without a version leaves an empty
    // text, which fails here too.
    static const QRegularExpression dotted(QStringLiteral("^\\d+(\\.\\d+)*([-+.][0-9A-Za-z.-]*)?$"));
    if (!dotted.match(update.version).hasMatch())
        return std::nullopt;
    return update;
}

bool isNewerSoftwareVersion(const QString &offered, const QString &running)
{
    if (offered.trimmed().isEmpty() || running.trimmed().isEmpty())
        return false;
    QList<int> a = versionParts(offered), b = versionParts(running);
    // A longer list counts as greater when the shared parts are equal, so without the padding
    // "7.2.0" would pass as newer than "7.2". The parts compare as numbers, which puts 7.10 after
    // 7.9.
    while (a.size() < b.size())
        a << 0;
    while (b.size() < a.size())
        b << 0;
    return a > b;
}

SoftwareUpdater::SoftwareUpdater(Preferences &prefs, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_network(new QNetworkAccessManager(this))
{
}

QString SoftwareUpdater::runningVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(ZUNDS_VERSION) : version;
}

SoftwareUpdater::~SoftwareUpdater() = default;

QUrl SoftwareUpdater::feedUrl() const
{
    // An override is returned as it is; the checks below apply to the preference and the default
    // address.
    if (!m_override.isEmpty())
        return m_override;
    QString address = m_prefs.stringValue(kUpdateFeedKey);
    if (address.isEmpty())
        address = kDefaultUpdateFeed;
    const QUrl url(address, QUrl::StrictMode);
    // An empty result tells check() to end without a fetch.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return QUrl();
    return url;
}

void SoftwareUpdater::checkForUpdateInformation()
{
    check(false);
}

void SoftwareUpdater::checkForUpdatesInBackground()
{
    // A newer version found this way raises updateInterfaceRequested(), whereas
    // checkForUpdateInformation() leads to validUpdateFound().
    check(true);
}

void SoftwareUpdater::check(bool showInterface)
{
    const QUrl url = feedUrl();
    if (url.isEmpty()) {
        Q_EMIT checkFinished(false);
        return;
    }
    FeedFetchOptions options;
    options.timeoutMs = m_timeoutMs;
    options.maxBytes = kMaxUpdateFeedBytes;
    options.tls = m_tls;
    fetchFeed(*m_network, url, options, this, [this, showInterface](const FeedFetchResult &fetched) {
        if (!fetched.body) {
            qCInfo(lcSoftwareUpdate).noquote() << "Update check failed:" << fetched.error;
            Q_EMIT checkFinished(false);
            return;
        }
        auto *watcher = new QFutureWatcher<std::optional<SoftwareUpdate>>(this);
        // Connected before setFuture(), so that a parse that ends quickly cannot finish unnoticed.
        connect(watcher, &QFutureWatcher<std::optional<SoftwareUpdate>>::finished, this,
                [this, watcher, showInterface] {
                    // Deletion waits for the event loop, so the result can still be read below.
                    watcher->deleteLater();
                    const std::optional<SoftwareUpdate> update = watcher->result();
                    if (!update || !isNewerSoftwareVersion(update->version, runningVersion())) {
                        Q_EMIT checkFinished(false);
                        return;
                    }
                    // Set before the signals go out, so that slots called by them already meet the
                    // new value.
                    m_last = update;
                    qCInfo(lcSoftwareUpdate).noquote() << "Zunds" << update->version << "is available";
                    // The user's own check shows the update window; the silent
                    // one only tells the start window to offer its button.
                    if (showInterface)
                        Q_EMIT updateInterfaceRequested(*update);
                    else
                        Q_EMIT validUpdateFound(*update);
                    Q_EMIT checkFinished(true);
                });
        // The worker gets its own QByteArray, because the fetch result is only a reference passed
        // to this callback and may be gone when parsing starts.
        const QByteArray body = *fetched.body;
        watcher->setFuture(QtConcurrent::run([body] { return parseSoftwareUpdateFeed(body); }));
    });
}

} // namespace zunds
