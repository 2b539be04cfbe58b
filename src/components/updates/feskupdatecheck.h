#pragma once

#include <QDateTime>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class QNetworkAccessManager;

namespace zunds {

// Component update feeds: a small XML document naming the newest `version`,
// its `downloadURL`, a `description` and a `minimumZundsVersion`.

// Every element's own text under its name (`channel` passes through; text
// after a nested element is not collected; repeated names are joined).
// Nothing for a document that isn't XML.
QVariantMap readFeedDocument(const QByteArray &xml);
// The feed's description as release notes: HTML kept to plain formatting
// (nothing that runs or loads), read from at most 20,000 characters.
QString feedNotesHTML(const QString &description);
// Holds without `minimumZundsVersion`, else only when the program's version
// is greater (an equal one is not enough).
bool feskSupportsZundsVersion(const QVariantMap &feed, const QString &appVersion);
// `installed` with ".0" added for every part it has fewer than `feedVersion`.
QString paddedFeskVersion(const QString &installed, const QString &feedVersion);
// The manager's test: both keys there, the minimum version met, and the
// padded installed version lower.
bool isFeskUpdate(const QString &installedVersion, const QVariantMap &feed, const QString &appVersion);
// The update record that stands for `record` in the manager's lists.
QVariantMap feskUpdateRecord(const QVariantMap &record, const QVariantMap &feed);
// "No Updates Available", "x1 Update Available", "x2 Updates Available".
QString feskUpdateLabel(qsizetype count);
// Whether two whole days have passed since `last`.
bool feskUpdateCheckDue(const QDateTime &last, const QDateTime &now);

// Reads feeds over https, one after another on the calling thread's event
// loop, each within a time and size limit; a feed that fails reads as empty.
class FeedReader : public QObject
{
    Q_OBJECT
public:
    explicit FeedReader(QObject *parent = nullptr);
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // `done` gets the feed (empty on any failure: not https, no 2xx, too large, not XML).
    void read(const QUrl &address, std::function<void(const QVariantMap &feed)> done);

private:
    QNetworkAccessManager *m_network = nullptr;
    int m_timeoutMs = 15000;
};

// The manager's check over the entries it shows: every component with an
// update address whose feed offers a newer version becomes an update record.
class FeskUpdateCheck : public QObject
{
    Q_OBJECT
public:
    explicit FeskUpdateCheck(QString appVersion, QObject *parent = nullptr);
    FeedReader &reader() { return *m_reader; }
    bool running() const { return m_running; }
    // Candidates are the shown entries with an `updateURL`, each id once.
    void checkForUpdates(const QVariantList &shownEntries);

Q_SIGNALS:
    void finished(const QVariantList &updates);

private:
    void next();

    QString m_appVersion;
    FeedReader *m_reader = nullptr;
    QVariantList m_candidates;
    QVariantList m_updates;
    bool m_running = false;
};

// The start-up check: at most every two days (by the injected clock), the
// index's components' feeds in order until one offers a newer version.
class FeskStartupCheck : public QObject
{
    Q_OBJECT
public:
    FeskStartupCheck(QString feskRoot, std::function<QDateTime()> now, QObject *parent = nullptr);
    FeedReader &reader() { return *m_reader; }
    // Returns at once; updatesFound() or ended() follows.
    void checkForFeskUpdates();

Q_SIGNALS:
    void updatesFound();
    void ended(bool feedsRead);

private:
    void next();

    QString m_root;
    std::function<QDateTime()> m_now;
    FeedReader *m_reader = nullptr;
    QVariantList m_entries;
};

} // namespace zunds
