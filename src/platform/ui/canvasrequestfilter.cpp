/*
 * Decides for each request of a page whether it may go out, first by the kind of resource and then
 * by scheme and host. The rule itself is a static function without state; the interceptor applies
 * it, logs a refusal and blocks.
 */
#include "platform/ui/canvasrequestfilter.h"

#include "platform/localfileroots.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCanvasRequests, "zunds.canvas.requests", QtInfoMsg)

namespace zunds {

bool CanvasRequestFilter::allows(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type)
{
    // The kind is tested first, so a frame or worker is refused even under the program's own
    // scheme. Kinds not listed here still have to pass the address check below.
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeObject:
    case QWebEngineUrlRequestInfo::ResourceTypePluginResource:
    case QWebEngineUrlRequestInfo::ResourceTypeWorker:
    case QWebEngineUrlRequestInfo::ResourceTypeSharedWorker:
    case QWebEngineUrlRequestInfo::ResourceTypeServiceWorker:
    case QWebEngineUrlRequestInfo::ResourceTypePrefetch:
    case QWebEngineUrlRequestInfo::ResourceTypePing:
    case QWebEngineUrlRequestInfo::ResourceTypeCspReport:
    case QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeWebSocket:
        return false;
    default:
        break;
    }
    const QString scheme = url.scheme().toLower();
    // Scheme and host must both match; the program's scheme with another host is refused.
    if (scheme == LocalFileRoots::kScheme)
        return url.host() == LocalFileRoots::kHost;
    // Inline data never leaves the page; main-frame documents of other
    // schemes are for the navigation policy to refuse.
    return scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

void CanvasRequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (allows(info.requestUrl(), info.resourceType()))
        return;
    qCInfo(lcCanvasRequests).noquote() << "refused" << info.resourceType()
                                       << info.requestUrl().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    // A request goes ahead unless it is blocked, which is why the early return above amounts to
    // permission.
    info.block(true);
}

} // namespace zunds
