/*
 * Fetches JSON from a web address and returns it as a variant, or nothing on any failure. The main
 * function blocks its caller: it runs a local event loop until the reply finishes or a deadline
 * passes, while handlers on the reply check redirects and size. The asynchronous form runs that
 * same function on a pool thread and posts the result back to the context object's thread.
 */
#include "platform/jsonfetch.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace zunds {

namespace {

// JSON with fragments allowed: a top-level scalar parses as well.
std::optional<QVariant> parseJsonFragment(const QByteArray &body)
{
    QJsonParseError error;
    // The brackets make any single value a valid document: 5 becomes [5] and comes back as 5. An
    // empty body gives no elements and "1,2" gives two, so the size check turns both down.
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().at(0).toVariant();
}

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace

bool isSecureOrLoopbackUrl(const QUrl &url)
{
    if (!isWebUrl(url))
        return false;
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return true;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::optional<QVariant> getJsonDataFromURL(const QUrl &url, const JsonFetchOptions &options)
{
    if (!isWebUrl(url) || (options.secureOrLoopback && !isSecureOrLoopbackUrl(url)))
        return std::nullopt;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Every redirect is looked at: never from https on to http, and with the
    // rule, only to an address the rule allows.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(options.timeoutMs);
    if (options.tls)
        request.setSslConfiguration(*options.tls);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    // The transfer timeout starts again whenever data arrives, so a slow trickle could go on past
    // it; this timer limits the whole fetch.
    QTimer deadline;
    deadline.setSingleShot(true);
    bool refused = false;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl &target) {
        const QUrl next = reply->url().resolved(target);
        // Applies even without the stricter rule: https to http is refused, while http to http and
        // http to https may go on.
        const bool downgrade = reply->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                            && next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
        if (!isWebUrl(next) || downgrade || (options.secureOrLoopback && !isSecureOrLoopbackUrl(next))) {
            refused = true;
            reply->abort();
            return;
        }
        emit reply->redirectAllowed();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&, reply](qint64 received, qint64 total) {
        // The announced total can stop a large answer early; it is -1 when unknown, and then the
        // count received does the work.
        if (received > options.maxBytes || total > options.maxBytes) {
            refused = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(options.timeoutMs);
    // A reply that is already finished will not emit the signal again, and the loop would then sit
    // until the deadline.
    if (!reply->isFinished())
        loop.exec();

    std::optional<QVariant> result;
    // After a deadline the reply is still unfinished and the result stays empty. A refusal is
    // checked on its own, and only status 200 has its body parsed.
    if (!refused && reply->isFinished() && reply->error() == QNetworkReply::NoError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        const QByteArray body = reply->readAll();
        if (body.size() <= options.maxBytes)
            result = parseJsonFragment(body);
    }
    if (!reply->isFinished())
        reply->abort();
    // The manager was declared first and is destroyed last, so a reply left to it would outlive
    // the locals its handlers refer to. Deleting it here ends those connections in time.
    delete reply;
    return result;
}

std::optional<QVariant> getJsonDataFromURL(const QUrl &url, int timeoutMs)
{
    JsonFetchOptions options;
    options.timeoutMs = timeoutMs;
    return getJsonDataFromURL(url, options);
}

void fetchJsonDataFromURL(const QUrl &url, QObject *context,
                          std::function<void(std::optional<QVariant>)> callback, int timeoutMs)
{
    QPointer<QObject> guard(context);
    (void)QtConcurrent::run([url, guard, callback = std::move(callback), timeoutMs] {
        auto result = getJsonDataFromURL(url, timeoutMs);
        if (!guard)
            return;
        // The queued call makes the callback run in the event loop of the context's thread, not on
        // the pool thread, so that thread must be running one.
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, callback, result] {
                if (guard && callback)
                    callback(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace zunds
