/*
 * Fetches font data over the network and keeps copies in a disk cache. A request enters at get,
 * which checks the address and may answer from the cache; otherwise start sends it and finish
 * judges the reply. A redirect sends finish back to start with one hop fewer, while the first
 * address travels along as the cache key. Results reach the caller through its callback, from the
 * event loop. The service settings decide both which origins are allowed and which certificates
 * apply, so replacing them also rebuilds the TLS configuration.
 */
#include "fonts/fontfetcher.h"

#include "fonts/fontfiles.h"
#include "platform/supportpaths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

Q_LOGGING_CATEGORY(lcFontFetch, "zunds.fonts.fetch", QtInfoMsg)

namespace zunds {

namespace {

// Gives scheme, host and any explicit port, in the same spelling as the list from allowedOrigins,
// because refusal compares the two as plain text. QUrl reports -1 for a port that is not written
// out, so such an address gets no port suffix.
QString originOf(const QUrl &url)
{
    QString text = url.scheme().toLower() + QStringLiteral("://") + url.host().toLower();
    if (url.port() > 0)
        text += QLatin1Char(':') + QString::number(url.port());
    return text;
}

qint64 limitFor(FontFetcher::Kind kind)
{
    return kind == FontFetcher::Kind::Text ? FontFetcher::kTextLimit : FontFetcher::kFontFileLimit;
}

// What the log may say of an address: its origin and path, never its query
// (an API key travels there).
QString loggable(const QUrl &url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

} // namespace

FontFetcher::FontFetcher(FontServices services, QString cacheFolder, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_cacheFolder(std::move(cacheFolder)),
      m_network(new QNetworkAccessManager(this))
{
    // Qt must hand redirects back unfollowed, since finish compares the target's origin before
    // anything is sent there. An automatic policy would contact the target first.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    applyTls();
}

FontFetcher::~FontFetcher() = default;

FontFetcher &FontFetcher::instance()
{
    // Built on first use and not deleted here, so no static destructor tears down the network
    // manager at program exit.
    static FontFetcher *fetcher =
        new FontFetcher(FontServices::current(), supportFolderPath() + QStringLiteral("/caches/webfonts"));
    return *fetcher;
}

void FontFetcher::setServices(const FontServices &services)
{
    m_services = services;
    applyTls();
}

// Starts from the system default on each call, so an authority added for earlier settings does not
// linger after setServices. Requests already sent keep the configuration they were given.
void FontFetcher::applyTls()
{
    // A test-only extra authority is trusted in addition to the system's;
    // certificate errors are never ignored.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!m_services.trustedCertificateFile.isEmpty()) {
        QList<QSslCertificate> authorities = tls.caCertificates();
        authorities += QSslCertificate::fromPath(m_services.trustedCertificateFile, QSsl::Pem);
        tls.setCaCertificates(authorities);
    }
    m_tls = tls;
}

// The checks run from general to specific, so the message names the first obstacle. Origins are
// worked out from the current settings on each call, which makes new settings count from the next
// get. An address carrying a user name or password is refused even when its host is allowed.
QString FontFetcher::refusal(const QUrl &url) const
{
    if (!url.isValid() || url.host().isEmpty())
        return tr("The font address is not valid.");
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return tr("Fonts are only fetched over https (%1).").arg(url.scheme());
    if (!url.userInfo().isEmpty() || !m_services.allowedOrigins().contains(originOf(url)))
        return tr("%1 is not one of the configured font services.").arg(url.host());
    return QString();
}

QString FontFetcher::cacheFileNameFor(const QUrl &url)
{
    // The hash covers the whole address including its query, so two style sheet requests that
    // differ only in the families asked for get separate files.
    const QByteArray hash =
        QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha256).toHex();
    QString extension = QFileInfo(url.path()).suffix().toLower();
    static const QStringList known = {QStringLiteral("css"),  QStringLiteral("json"), QStringLiteral("woff2"),
                                      QStringLiteral("woff"), QStringLiteral("ttf"),  QStringLiteral("otf"),
                                      QStringLiteral("eot"),  QStringLiteral("svg")};
    // Only listed extensions survive: a path ending in "a.WOFF2" gives ".woff2", while "/css2" has
    // no suffix and gives a bare hash.
    if (!known.contains(extension))
        extension.clear();
    // Forty hex digits are 160 of the hash's 256 bits. Changing this length would orphan the files
    // already cached.
    return QString::fromLatin1(hash.left(40)) + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
}

QString FontFetcher::cachePathFor(const QUrl &url) const
{
    return m_cacheFolder + QLatin1Char('/') + cacheFileNameFor(url);
}

void FontFetcher::get(const QUrl &url, Kind kind, Done done)
{
    const QString refused = refusal(url);
    if (!refused.isEmpty()) {
        Result failure;
        failure.error = refused;
        // The zero timer delays the callback until control is back in the event loop, so callers
        // may finish their own setup after calling get. With this object as context, the callback
        // is dropped if the fetcher is destroyed first.
        QTimer::singleShot(0, this, [done = std::move(done), failure] { done(failure); });
        return;
    }
    // Font files at a given address never change: the cache answers at once.
    if (kind == Kind::FontFile) {
        QFile cached(cachePathFor(url));
        // A missing, unreadable or oversized file is no hit, and the request goes on to the
        // network.
        if (cached.open(QIODevice::ReadOnly) && cached.size() <= kFontFileLimit) {
            Result hit{true, cached.readAll(), 200, QString(), true};
            QTimer::singleShot(0, this, [done = std::move(done), hit] { done(hit); });
            return;
        }
    }
    // Five redirects may follow the first request, so one fetch makes at most six. The last
    // argument stays the same through all of them.
    start(url, kind, std::move(done), 5, url);
}

void FontFetcher::start(const QUrl &url, Kind kind, Done done, int redirectsLeft, const QUrl &original)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    request.setSslConfiguration(m_tls);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_network->get(request);
    const qint64 limit = limitFor(kind);
    // A reply larger than the cap is cut off as soon as it says so or grows past it.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit](qint64 received, qint64 total) {
        if (received > limit || total > limit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, original, kind, done, redirectsLeft] {
        // Deletion waits for the event loop, so finish can still read from the reply.
        reply->deleteLater();
        finish(reply, original, kind, done, redirectsLeft);
    });
}

void FontFetcher::finish(QNetworkReply *reply, const QUrl &original, Kind kind, const Done &done, int redirectsLeft)
{
    Result result;
    // Without an HTTP response the attribute is empty and converts to 0, which the checks below
    // use to tell a silent network from a service that answered.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 limit = limitFor(kind);
    if (result.status >= 300 && result.status < 400) {
        // The target may be relative, so it is resolved against the address that just replied, not
        // against the original one.
        const QUrl target =
            reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        // refusal is not asked again for the next hop; staying on the origin that was already
        // accepted keeps the chain within the allowed services. A different port counts as another
        // origin.
        const bool sameHost = target.scheme() == QLatin1String("https") &&
                              originOf(target) == originOf(reply->url());
        if (redirectsLeft > 0 && sameHost) {
            start(target, kind, done, redirectsLeft - 1, original);
            return;
        }
        result.error = tr("The font service redirected to another address, which is not followed.");
        qCInfo(lcFontFetch) << "refused redirect from" << loggable(reply->url());
        done(result);
        return;
    }
    const QByteArray body = reply->readAll();
    if (reply->error() == QNetworkReply::OperationCanceledError || body.size() > limit) {
        result.error = tr("The font service sent more than %1 MiB.").arg(limit / (1024 * 1024));
        done(result);
        return;
    }
    if (reply->error() != QNetworkReply::NoError && result.status == 0) {
        result.error = reply->errorString();
        qCInfo(lcFontFetch) << "fetch failed:" << loggable(original) << result.error;
        // Private replies are not written to the cache, so there is no copy to look for.
        if (kind == Kind::Private)
            done(result);
        else
            answerFromCacheOr(original, result, done);
        return;
    }
    // An answer such as 404 is reported as a failure even if an older copy is cached; the fallback
    // above is for when no HTTP status arrived.
    if (result.status != 200) {
        result.error = tr("The font service answered with status %1.").arg(result.status);
        done(result);
        return;
    }
    result.ok = true;
    result.body = body;
    // The copy is filed under the original address, because that is what later lookups hash, even
    // if a redirect supplied the body. A failed write is only logged, and the caller still gets
    // the data.
    if (kind != Kind::Private && !writeFileAtomically(cachePathFor(original), body))
        qCInfo(lcFontFetch) << "could not cache" << loggable(original);
    done(result);
}

// A cached copy is reported as a success with status 200 and fromCache set, so a caller can tell
// it from a fresh reply. Without a copy the network failure is passed on unchanged.
void FontFetcher::answerFromCacheOr(const QUrl &original, Result failure, const Done &done)
{
    QFile cached(cachePathFor(original));
    if (cached.open(QIODevice::ReadOnly) && cached.size() <= limitFor(Kind::FontFile)) {
        done(Result{true, cached.readAll(), 200, QString(), true});
        return;
    }
    done(failure);
}

} // namespace zunds
