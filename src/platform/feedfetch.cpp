/*
 * Fetches one small document over https without blocking and reports either its body or a reason
 * for the log. The handlers on the reply share one refusal text: the redirect and progress
 * handlers fill it and abort, and the finished handler turns it, or the reply's own outcome, into
 * the result. Aborting also ends in the finished handler, so a started request has a single place
 * that calls back.
 */
#include "platform/feedfetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace zunds {

namespace {
bool isHttpsAddress(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}
} // namespace

void fetchFeed(QNetworkAccessManager &network, const QUrl &url, const FeedFetchOptions &options, QObject *context,
               std::function<void(const FeedFetchResult &)> done)
{
    if (!isHttpsAddress(url)) {
        // This answer comes before fetchFeed() returns, so a caller must have its state ready
        // before the call.
        done({std::nullopt, QStringLiteral("only https feeds are fetched")});
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(options.timeoutMs);
    // Every redirect is looked at: a feed never moves off https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    if (options.tls)
        request.setSslConfiguration(*options.tls);
    QNetworkReply *reply = network.get(request);
    // Why the fetch was cut short, when it was.
    auto refusal = std::make_shared<QString>();
    const qint64 maxBytes = options.maxBytes;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, refusal](const QUrl &target) {
        // A redirect target may be relative, so it is resolved against the current address before
        // the check.
        if (!isHttpsAddress(reply->url().resolved(target))) {
            *refusal = QStringLiteral("a redirect left https");
            reply->abort();
            return;
        }
        // Under this policy the reply does not follow a redirect until it gets this signal.
        Q_EMIT reply->redirectAllowed();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, refusal, maxBytes](qint64 received, qint64 total) {
                         // The total is -1 while the length is unknown, so the bytes received are
                         // checked as well. A reason already given is kept.
                         if (refusal->isEmpty() && (received > maxBytes || total > maxBytes)) {
                             *refusal = QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
                             reply->abort();
                         }
                     });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, refusal, maxBytes, done = std::move(done)] {
        reply->deleteLater();
        FeedFetchResult result;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Checked first, because an aborted reply also carries an error of its own that would hide
        // the real reason.
        if (!refusal->isEmpty())
            result.error = *refusal;
        else if (reply->error() != QNetworkReply::NoError)
            result.error = reply->errorString();
        else if (status != 200)
            result.error = QStringLiteral("the feed answered with status %1").arg(status);
        else if (QByteArray body = reply->read(maxBytes + 1); body.size() > maxBytes)
            result.error = QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
        else
            result.body = std::move(body);
        done(result);
    });
}

} // namespace zunds
