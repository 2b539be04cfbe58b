/*
 * Fetches asset addresses over the network, either the whole body or just the headers, and hands
 * the outcome to a callback. Both public requests go through one routine that checks the address,
 * sends the request, watches redirects and size while it runs, and builds the result when the
 * reply finishes. A watcher that stops a transfer first sets a shared flag and then aborts, and
 * the finish handler reads those flags to tell such a stop from a time-out.
 */
#include "assets/assetdownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace zunds {

namespace {

QNetworkAccessManager &manager()
{
    // One manager for the program's main thread; replies are handled there
    // without ever blocking it.
    static QNetworkAccessManager *instance = new QNetworkAccessManager();
    return *instance;
}

void start(bool head, const QUrl &url, const DownloadLimits &limits, QObject *context,
           std::function<void(DownloadResult)> done)
{
    // Becomes null when the context is deleted, so a late result is dropped instead of reaching a
    // destroyed object. With a null context `done` is never called.
    QPointer<QObject> guard(context);
    auto finish = [guard, done](DownloadResult result) {
        if (guard && done)
            done(std::move(result));
    };
    if (!isDownloadableAddress(url, limits.httpsOnly)) {
        // Queued, so that `done` runs after this call has returned, as it does for a real
        // download.
        QMetaObject::invokeMethod(
            context,
            [finish, url] {
                DownloadResult r;
                r.error = QStringLiteral("The address %1 can't be downloaded.").arg(url.toDisplayString());
                finish(r);
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    // With the user-verified policy Qt holds each redirect until redirectAllowed is emitted, which
    // the handler below does for accepted addresses.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         limits.allowRedirect ? QNetworkRequest::UserVerifiedRedirectPolicy
                                              : QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(limits.timeoutMs);
    QNetworkReply *reply = head ? manager().head(request) : manager().get(request);
    // Aborting still emits finished, so the reply is deleted there while the guard drops the
    // result.
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
    // Held by shared pointer because the handlers run after this function has returned.
    auto refusedRedirect = std::make_shared<bool>(false);
    if (limits.allowRedirect) {
        QObject::connect(reply, &QNetworkReply::redirected, reply,
                         [reply, allow = limits.allowRedirect, refusedRedirect](const QUrl &to) {
                             if (allow(to)) {
                                 Q_EMIT reply->redirectAllowed();
                                 return;
                             }
                             *refusedRedirect = true;
                             // The flag has to be set before this, as abort() itself leads to the
                             // finished handler that reads it.
                             reply->abort();
                         });
    }
    auto tooLarge = std::make_shared<bool>(false);
    const qint64 cap = limits.maxBytes;
    if (!head) {
        // An announced size over the cap ends the transfer early; when the size is unknown `total`
        // is -1 and only the received count matters. With the default cap, 209715200 bytes pass
        // and one more aborts.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap, tooLarge](qint64 received, qint64 total) {
            if (received > cap || total > cap) {
                *tooLarge = true;
                reply->abort();
            }
        });
    }
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, head, tooLarge, refusedRedirect, finish] {
        DownloadResult result;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        // Both flags come before the error tests, because these aborts also give
        // OperationCanceledError and would be reported as a time-out.
        if (*tooLarge) {
            result.error = QStringLiteral("The download is larger than allowed.");
        } else if (*refusedRedirect) {
            result.error = QStringLiteral("The server sent the download to another site.");
        } else if (reply->error() == QNetworkReply::OperationCanceledError) {
            // The transfer time-out aborts the reply
            result.error = QStringLiteral("The server did not answer in time.");
        } else if (reply->error() != QNetworkReply::NoError) {
            result.error = reply->errorString();
        } else if (status < 200 || status >= 300) {
            // A reply without a status converts to 0 and ends up here too.
            result.error = QStringLiteral("The server answered %1.").arg(status);
        } else if (head) {
            bool ok = false;
            const qint64 length = reply->rawHeader("Content-Length").toLongLong(&ok);
            result.contentLength = ok ? length : -1;
            // Set but empty: an unset `data` would mean failure.
            result.data = QByteArray();
        } else {
            result.data = reply->readAll();
        }
        // Deleted later, since this handler runs inside the reply's own signal.
        reply->deleteLater();
        finish(std::move(result));
    });
}

} // namespace

bool isDownloadableAddress(const QUrl &url, bool httpsOnly)
{
    const QString scheme = url.scheme().toLower();
    if (url.host().isEmpty())
        return false;
    if (scheme == QLatin1String("https"))
        return true;
    return !httpsOnly && scheme == QLatin1String("http");
}

void downloadAssetData(const QUrl &url, const DownloadLimits &limits, QObject *context,
                       std::function<void(DownloadResult)> done)
{
    start(false, url, limits, context, std::move(done));
}

void requestAssetSize(const QUrl &url, const DownloadLimits &limits, QObject *context,
                      std::function<void(DownloadResult)> done)
{
    start(true, url, limits, context, std::move(done));
}

} // namespace zunds
