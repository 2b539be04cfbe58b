#pragma once

#include "fonts/fontservices.h"

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace zunds {

// The one road by which font data comes from outside: https only, to the
// configured font services' hosts only, redirects only to https on the same
// host, a time-out and a size cap, and a disk cache in the support folder
// that answers when the network does not (and answers font files at once,
// since their addresses never change content).
class FontFetcher : public QObject
{
    Q_OBJECT
public:
    enum class Kind
    {
        Text,     // style sheets and JSON: at most 2 MiB
        FontFile, // at most 10 MiB
        Private,  // JSON whose address carries a key: at most 10 MiB, never cached
    };
    struct Result
    {
        bool ok = false;
        QByteArray body;
        int status = 0; // HTTP status; 0 when none arrived
        QString error;  // why it failed, for the log and alerts
        bool fromCache = false;
    };
    using Done = std::function<void(const Result &)>;

    static constexpr qint64 kTextLimit = 2 * 1024 * 1024;
    static constexpr qint64 kFontFileLimit = 10 * 1024 * 1024;

    FontFetcher(FontServices services, QString cacheFolder, QObject *parent = nullptr);
    ~FontFetcher() override;

    // The fetcher of the running program (settings and support folder read
    // when first used; tests replace the settings with setServices).
    static FontFetcher &instance();
    void setServices(const FontServices &services);
    const FontServices &services() const { return m_services; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // The reason an address may not be fetched, or "" when it may.
    QString refusal(const QUrl &url) const;
    // Fetches `url`; `done` runs later on this object's thread, never inside
    // the call.
    void get(const QUrl &url, Kind kind, Done done);

    // Where a fetched address is kept; its file name keeps a known extension
    // of the address, so the scheme handler serves it with the right type.
    QString cacheFolder() const { return m_cacheFolder; }
    QString cachePathFor(const QUrl &url) const;
    static QString cacheFileNameFor(const QUrl &url);

private:
    void start(const QUrl &url, Kind kind, Done done, int redirectsLeft, const QUrl &original);
    void finish(QNetworkReply *reply, const QUrl &original, Kind kind, const Done &done, int redirectsLeft);
    void answerFromCacheOr(const QUrl &original, Result failure, const Done &done);
    void applyTls();

    FontServices m_services;
    QString m_cacheFolder;
    QNetworkAccessManager *m_network = nullptr;
    QSslConfiguration m_tls;
    int m_timeoutMs = 30000;
};

} // namespace zunds
