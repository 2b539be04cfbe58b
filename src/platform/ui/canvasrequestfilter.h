#pragma once

#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace zunds {

// What the program's own pages (the canvas, writer mode, the font pages)
// may request: their files through the program's scheme, and inline data.
// Everything else is refused before it leaves the page: the web (http,
// https, WebSocket), the disk behind file:, and any frame, object, plugin
// or worker document, whatever its address. No remote host is needed here:
// web fonts reach these pages through the program's own font fetcher and
// its cache. Code pages, once they show a project's code, get a profile of
// their own that follows the same rules.
class CanvasRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    static bool allows(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

} // namespace zunds
