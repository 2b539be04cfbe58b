/*
 * Holds a web page to the document the program loaded. Navigations are decided by
 * allowsNavigation, resource requests by the filter installed as interceptor, and script dialogs
 * are answered at once without showing anything. The page's address before a navigation is part of
 * the decision, because content may only go to where it already is.
 */
#include "platform/ui/canvaspage.h"

#include "platform/localfileroots.h"
#include "platform/ui/canvasrequestfilter.h"
#include "platform/ui/localschemehandler.h"

#include <QLoggingCategory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

Q_LOGGING_CATEGORY(lcCanvasPage, "zunds.canvas.page", QtInfoMsg)

namespace zunds {

CanvasPage::CanvasPage(QObject *parent) : QWebEnginePage(parent), m_requests(new CanvasRequestFilter(this))
{
    // This constructor runs in the default profile, which needs the handler before pages of the
    // program's scheme can load.
    LocalSchemeHandler::installOn(profile());
    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // The page does not take ownership of an interceptor; the filter lives long enough because it
    // is the page's child.
    setUrlRequestInterceptor(m_requests);
}

CanvasPage::CanvasPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent), m_requests(new CanvasRequestFilter(this))
{
    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    setUrlRequestInterceptor(m_requests);
}

bool CanvasPage::allowsNavigation(const QUrl &url, NavigationType type, bool isMainFrame, const QUrl &current)
{
    if (!isMainFrame)
        return false;
    // Loads made by the program arrive as typed navigations, and setHtml arrives as a data:
    // address.
    if (type == NavigationTypeTyped || type == NavigationTypeReload) {
        const QString scheme = url.scheme().toLower();
        return scheme == LocalFileRoots::kScheme || scheme == QLatin1String("data") || url == QUrl(QStringLiteral("about:blank"));
    }
    // Only the fragment may differ: from page.html#a to page.html#b passes, to page.html?x=1 does
    // not. Before anything has loaded the current address is invalid and content can go nowhere.
    return current.isValid() && url.adjusted(QUrl::RemoveFragment) == current.adjusted(QUrl::RemoveFragment);
}

bool CanvasPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (allowsNavigation(url, type, isMainFrame, this->url()))
        return true;
    // Query and user info may carry page data, so they stay out of the log.
    qCInfo(lcCanvasPage).noquote() << "Cancelled navigation of the canvas to"
                                   << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    return false;
}

void CanvasPage::javaScriptAlert(const QUrl &, const QString &)
{
}

bool CanvasPage::javaScriptConfirm(const QUrl &, const QString &)
{
    // The script sees the same answer as for Cancel.
    return false;
}

bool CanvasPage::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *)
{
    // Declining makes prompt() answer null.
    return false;
}

void CanvasPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message,
                                          int lineNumber, const QString &sourceID)
{
    // Debug lies below the category's QtInfoMsg threshold, so console output appears only when
    // logging rules turn it on.
    qCDebug(lcCanvasPage).noquote() << sourceID << lineNumber << message;
}

} // namespace zunds
