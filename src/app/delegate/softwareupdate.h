#pragma once

#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

namespace zunds {

class Preferences;

// One release offered by the software-update feed.
struct SoftwareUpdate
{
    QString version;     // "7.2.0"
    QString notes;       // the release notes, HTML as the feed gives them
    QString downloadURL; // where the release is fetched (web addresses only)
};

// Reads a feed body: a JSON object {"version", "notes", "url"}. Nothing when
// the body is not such an object or names no version.
std::optional<SoftwareUpdate> parseSoftwareUpdateFeed(const QByteArray &body);
// True when `offered` is a later version than `running` (dotted numbers);
// never when either is empty.
bool isNewerSoftwareVersion(const QString &offered, const QString &running);

// Asks the software-update feed whether a newer version of the program is
// out. The address is the setting "softwareUpdateFeedURL" (https only); the
// body is read off the main thread, and a failed or empty answer simply
// finds no update.
class SoftwareUpdater : public QObject
{
    Q_OBJECT
public:
    explicit SoftwareUpdater(Preferences &prefs, QObject *parent = nullptr);
    ~SoftwareUpdater() override;

    // The version this program is: the application's, else the build's.
    static QString runningVersion();
    // The feed address; empty when the setting is not an https address.
    QUrl feedUrl() const;
    // Points the checks at another feed (https like the setting; tests).
    void setFeedUrl(const QUrl &url) { m_override = url; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // The TLS settings of the fetch (a test server's authority).
    void setTlsConfiguration(const QSslConfiguration &tls) { m_tls = tls; }

    // A check that shows nothing: a newer release posts validUpdateFound.
    void checkForUpdateInformation();
    // The check the user asked for: a newer release posts
    // updateInterfaceRequested, so the update window shows it.
    void checkForUpdatesInBackground();

    std::optional<SoftwareUpdate> lastUpdate() const { return m_last; }

Q_SIGNALS:
    void validUpdateFound(const zunds::SoftwareUpdate &update);
    void updateInterfaceRequested(const zunds::SoftwareUpdate &update);
    // A check ended, with or without an update; for tests and logs.
    void checkFinished(bool updateFound);

private:
    void check(bool showInterface);

    Preferences &m_prefs;
    QNetworkAccessManager *m_network = nullptr;
    QUrl m_override;
    std::optional<SoftwareUpdate> m_last;
    std::optional<QSslConfiguration> m_tls;
    int m_timeoutMs = 10000;
};

} // namespace zunds
