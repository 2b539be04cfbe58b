#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace zunds {

// Downloads of asset data from outside addresses: always in the background,
// with a time-out and a size cap, so a slow or endless answer can neither
// hold the program nor fill its memory.
struct DownloadLimits
{
    qint64 maxBytes = 200ll * 1024 * 1024;
    int timeoutMs = 30000;
    bool httpsOnly = false; // refuse plain http (programs and archives)
    // When set, a redirect is followed only to an address it accepts; others
    // end the download. Unset: redirects that keep https are followed.
    std::function<bool(const QUrl &)> allowRedirect;
};

struct DownloadResult
{
    std::optional<QByteArray> data; // nothing on any failure
    QString error;                  // why, for the log and messages
    qint64 contentLength = -1;      // HEAD requests: the Content-Length header, -1 when absent
    QString contentType;            // the answer's Content-Type header (the page importer checks it)
};

// GET `url`; `done` runs on `context`'s thread once (not when the context is
// gone: deleting the context ends the download).
void downloadAssetData(const QUrl &url, const DownloadLimits &limits, QObject *context,
                       std::function<void(DownloadResult)> done);
// HEAD `url`: `done` gets contentLength (or an error).
void requestAssetSize(const QUrl &url, const DownloadLimits &limits, QObject *context,
                      std::function<void(DownloadResult)> done);

// Whether an address may be fetched at all: http or https with a host (https
// only when `httpsOnly`).
bool isDownloadableAddress(const QUrl &url, bool httpsOnly);

} // namespace zunds
