#include "components/updates/feskupdatecheck.h"

#include "components/feskindexstore.h"
#include "components/feskupdates.h"
#include "components/packages/extensioninstaller.h"
#include "model/html/notessanitizer.h"
#include "platform/preferences.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>

#include <memory>

namespace zunds {

Q_LOGGING_CATEGORY(lcFeskUpdates, "zunds.components.updates")

namespace {

constexpr qint64 kMaxFeedBytes = 256 * 1024;
const QString kLastCheckKey = QStringLiteral("lastFeskUpdateCheck");

QString feedText(const QVariantMap &feed, const char *key)
{
    return feed.value(QLatin1String(key)).toString();
}

} // namespace

QVariantMap readFeedDocument(const QByteArray &xml)
{
    QVariantMap feed;
    QXmlStreamReader reader(xml);
    QString current;
    bool collecting = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.name() != QLatin1String("channel")) {
                current = reader.name().toString();
                collecting = true;
            }
            break;
        case QXmlStreamReader::EndElement:
            collecting = false;
            break;
        case QXmlStreamReader::Characters:
            if (collecting && !current.isEmpty())
                feed.insert(current, feed.value(current).toString() + reader.text().toString());
            break;
        default:
            break;
        }
    }
    if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        qCInfo(lcFeskUpdates).noquote() << "The feed is not XML:" << reader.errorString();
    return feed;
}

QString feedNotesHTML(const QString &description)
{
    return html::sanitizeUpdateNotes(description.left(20000)).trimmed();
}

bool feskSupportsZundsVersion(const QVariantMap &feed, const QString &appVersion)
{
    if (!feed.contains(QStringLiteral("minimumZundsVersion")))
        return true;
    return compareFeskVersions(appVersion, feedText(feed, "minimumZundsVersion")) > 0;
}

QString paddedFeskVersion(const QString &installed, const QString &feedVersion)
{
    QString padded = installed;
    for (qsizetype parts = installed.split(QLatin1Char('.')).size(), want = feedVersion.split(QLatin1Char('.')).size();
         parts < want; ++parts)
        padded += QStringLiteral(".0");
    return padded;
}

bool isFeskUpdate(const QString &installedVersion, const QVariantMap &feed, const QString &appVersion)
{
    const QString version = feedText(feed, "version");
    if (version.isEmpty() || feedText(feed, "downloadURL").isEmpty() || !feskSupportsZundsVersion(feed, appVersion))
        return false;
    return compareFeskVersions(paddedFeskVersion(installedVersion, version), version) < 0;
}

QVariantMap feskUpdateRecord(const QVariantMap &record, const QVariantMap &feed)
{
    QVariantMap update;
    for (const char *key : {"author", "feskID", "feskRef", "feskRootDirName", "helpURL", "infoURL", "title",
                            "updateURL", "version"})
        update.insert(QLatin1String(key), record.value(QLatin1String(key)).toString());
    const QString style = record.value(QStringLiteral("previewStyle")).toString();
    update.insert(QStringLiteral("previewStyle"), style.isEmpty() ? QStringLiteral("show-description") : style);
    update.insert(QStringLiteral("downloadURL"), feedText(feed, "downloadURL"));
    update.insert(QStringLiteral("newVersion"), feedText(feed, "version"));
    update.insert(QStringLiteral("updateDescription"), feedNotesHTML(feedText(feed, "description")));
    return update;
}

QString feskUpdateLabel(qsizetype count)
{
    if (count <= 0)
        return QCoreApplication::translate("ExtensionManager", "No Updates Available");
    if (count == 1)
        return QCoreApplication::translate("ExtensionManager", "x%1 Update Available").arg(count);
    return QCoreApplication::translate("ExtensionManager", "x%1 Updates Available").arg(count);
}

bool feskUpdateCheckDue(const QDateTime &last, const QDateTime &now)
{
    return last.isValid() && last.secsTo(now) / 86400 >= 2;
}

FeedReader::FeedReader(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
}

void FeedReader::read(const QUrl &address, std::function<void(const QVariantMap &feed)> done)
{
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty()
        || !address.userInfo().isEmpty()) {
        qCInfo(lcFeskUpdates).noquote() << "Not an https feed address; skipped";
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setSslConfiguration(ExtensionInstaller::downloadSslConfiguration());
    QNetworkReply *reply = m_network->get(request);
    auto body = std::make_shared<QByteArray>();
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body] {
        body->append(reply->readAll());
        if (body->size() > kMaxFeedBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, body, done] {
        reply->deleteLater();
        body->append(reply->readAll());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 || body->size() > kMaxFeedBytes) {
            qCInfo(lcFeskUpdates).noquote() << "Feed not read:" << status << reply->errorString();
            done({});
            return;
        }
        done(readFeedDocument(*body));
    });
}

FeskUpdateCheck::FeskUpdateCheck(QString appVersion, QObject *parent)
    : QObject(parent), m_appVersion(std::move(appVersion)), m_reader(new FeedReader(this))
{
}

void FeskUpdateCheck::checkForUpdates(const QVariantList &shownEntries)
{
    if (m_running)
        return;
    qCInfo(lcFeskUpdates) << "Begin checking for custom Fesk updates.";
    m_running = true;
    m_candidates.clear();
    m_updates.clear();
    QStringList ids;
    for (const QVariant &v : shownEntries) {
        const QVariantMap entry = v.toMap();
        const QString id = entry.value(QStringLiteral("feskID")).toString();
        if (entry.value(QStringLiteral("updateURL")).toString().isEmpty() || id.isEmpty() || ids.contains(id))
            continue;
        ids << id;
        m_candidates << entry;
    }
    next();
}

void FeskUpdateCheck::next()
{
    if (m_candidates.isEmpty()) {
        m_running = false;
        Q_EMIT finished(m_updates);
        return;
    }
    const QVariantMap entry = m_candidates.takeFirst().toMap();
    const QUrl address(checkUpdateXMLPath(entry.value(QStringLiteral("updateURL")).toString()), QUrl::StrictMode);
    m_reader->read(address, [this, entry](const QVariantMap &feed) {
        if (isFeskUpdate(entry.value(QStringLiteral("version")).toString(), feed, m_appVersion)) {
            m_updates << feskUpdateRecord(entry, feed);
            qCInfo(lcFeskUpdates).noquote() << QStringLiteral("Custom Fesk %1 by %2 has update available.")
                                                   .arg(entry.value(QStringLiteral("title")).toString(),
                                                        entry.value(QStringLiteral("author")).toString());
        }
        next();
    });
}

FeskStartupCheck::FeskStartupCheck(QString feskRoot, std::function<QDateTime()> now, QObject *parent)
    : QObject(parent), m_root(std::move(feskRoot)), m_now(std::move(now)), m_reader(new FeedReader(this))
{
}

void FeskStartupCheck::checkForFeskUpdates()
{
    const QVariantList entries = FeskIndexStore(m_root).entries();
    Preferences prefs;
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTimeUtc();
    const QDateTime last = prefs.value(kLastCheckKey).toDateTime();
    bool read = false;
    if (!entries.isEmpty()) {
        if (!last.isValid()) {
            prefs.setValue(kLastCheckKey, now);
        } else if (feskUpdateCheckDue(last, now)) {
            prefs.setValue(kLastCheckKey, now);
            read = true;
        }
    }
    if (!read) {
        QMetaObject::invokeMethod(this, [this] { Q_EMIT ended(false); }, Qt::QueuedConnection);
        return;
    }
    m_entries.clear();
    for (const QVariant &v : entries)
        if (!v.toMap().value(QStringLiteral("updateURL")).toString().isEmpty())
            m_entries << v;
    next();
}

void FeskStartupCheck::next()
{
    if (m_entries.isEmpty()) {
        Q_EMIT ended(true);
        return;
    }
    const QVariantMap entry = m_entries.takeFirst().toMap();
    const QUrl address(checkUpdateXMLPath(entry.value(QStringLiteral("updateURL")).toString()), QUrl::StrictMode);
    m_reader->read(address, [this, entry](const QVariantMap &feed) {
        const QString version = feed.value(QStringLiteral("version")).toString();
        if (!version.isEmpty() && !feed.value(QStringLiteral("downloadURL")).toString().isEmpty()
            && compareFeskVersions(entry.value(QStringLiteral("version")).toString(), version) < 0) {
            m_entries.clear();
            Q_EMIT updatesFound();
            return;
        }
        next();
    });
}

} // namespace zunds
