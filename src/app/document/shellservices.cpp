/*
 * Fetches a URL and returns its body as parsed JSON, either blocking or in the background.
 * getJsonDataFromURL makes the asynchronous reply blocking by running a local event loop;
 * fetchJsonDataFromURL runs that same call on a pool thread and posts the result back to its
 * context object. A bad URL, a transport error, a timeout, a status other than 200 and an
 * unparsable body all come back as nullopt.
 */
#include "app/document/shellservices.h"

#include <QEventLoop>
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
    // Inside brackets the body 5 becomes [5] and yields 5. An empty body becomes [] and 1,2 gives
    // two elements, so the size test below turns both away.
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().at(0).toVariant();
}

} // namespace

std::optional<QVariant> getJsonDataFromURL(const QUrl &url, int timeoutMs)
{
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Ends the loop even when finished is not emitted in time, so the wait is bounded by
    // timeoutMs.
    deadline.start(timeoutMs);
    loop.exec();

    std::optional<QVariant> result;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
        result = parseJsonFragment(reply->readAll());
    if (!reply->isFinished())
        reply->abort();
    delete reply;
    return result;
}

void fetchJsonDataFromURL(const QUrl &url, QObject *context,
                          std::function<void(std::optional<QVariant>)> callback, int timeoutMs)
{
    QPointer<QObject> guard(context);
    (void)QtConcurrent::run([url, guard, callback = std::move(callback), timeoutMs] {
        auto result = getJsonDataFromURL(url, timeoutMs);
        if (!guard)
            return;
        // Queued, so the callback runs in the context's own thread.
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
