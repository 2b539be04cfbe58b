#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

namespace zunds {

// Fetches an address and parses the body as JSON (a bare number or text is
// allowed). Nothing when the status is not 200, the body is not JSON, or no
// answer came within the time-out. Blocks the calling thread; call it from a
// background thread (any thread works: it runs its own event loop).
std::optional<QVariant> getJsonDataFromURL(const QUrl &url, int timeoutMs = 30000);

// The same off the main thread; the callback runs on `context`'s thread.
void fetchJsonDataFromURL(const QUrl &url, QObject *context,
                          std::function<void(std::optional<QVariant>)> callback, int timeoutMs = 30000);

} // namespace zunds
