#pragma once

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QObject;

namespace zunds {

// What a feed fetch brought back: the body, or why there is none.
struct FeedFetchResult
{
    std::optional<QByteArray> body;
    QString error; // for the log; empty when there is a body
};

struct FeedFetchOptions
{
    int timeoutMs = 10000;
    qint64 maxBytes = 256 * 1024;         // a larger answer is dropped
    std::optional<QSslConfiguration> tls; // the defaults when empty
};

// Fetches one small document from a feed of ours on the web (the update and
// notice feeds): https only, redirects only to https, a 200 answer of at most
// `maxBytes`. The request runs on `network`'s own thread handling, so nothing
// blocks; `done` runs once on `context`'s thread, and never after `context`
// is gone. An address that is not https gets its answer at once.
void fetchFeed(QNetworkAccessManager &network, const QUrl &url, const FeedFetchOptions &options, QObject *context,
               std::function<void(const FeedFetchResult &)> done);

} // namespace zunds
