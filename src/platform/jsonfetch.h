#pragma once

#include <QSslConfiguration>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

class QObject;

namespace zunds {

// Limits of one JSON request to an outside site.
struct JsonFetchOptions
{
    int timeoutMs = 30000;
    qint64 maxBytes = 20 * 1024 * 1024; // a larger answer is dropped
    // Only https, or plain http to this computer (127.0.0.0/8, ::1,
    // "localhost"); a redirect must keep to the same rule.
    bool secureOrLoopback = false;
    std::optional<QSslConfiguration> tls; // the defaults when empty
};

// Whether an address is https, or http to this computer.
bool isSecureOrLoopbackUrl(const QUrl &url);

// Fetches an address and parses the body as JSON (a bare number or text is
// allowed). Nothing when the status is not 200, the body is not JSON or too
// large, the address or a redirect breaks the options' rule, or no answer
// came within the time-out. Only http(s) is fetched, and never from https
// on to http. Blocks the calling thread; call it from a background thread
// (any thread works: it runs its own event loop).
std::optional<QVariant> getJsonDataFromURL(const QUrl &url, const JsonFetchOptions &options);
std::optional<QVariant> getJsonDataFromURL(const QUrl &url, int timeoutMs = 30000);

// The same off the main thread; the callback runs on `context`'s thread.
void fetchJsonDataFromURL(const QUrl &url, QObject *context,
                          std::function<void(std::optional<QVariant>)> callback, int timeoutMs = 30000);

} // namespace zunds
