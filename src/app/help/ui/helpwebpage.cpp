#include "app/help/ui/helpwebpage.h"

#include "app/help/helpsites.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QWebEngineSettings>

Q_LOGGING_CATEGORY(lcHelpPage, "zunds.help.page", QtInfoMsg)

namespace zunds {

namespace {

// Stands in for a window a link asked for: its first navigation tells where
// the link goes; that address goes to the browser and the page goes away.
class LinkCatcherPage : public QWebEnginePage
{
public:
    explicit LinkCatcherPage(HelpWebPage &owner) : QWebEnginePage(&owner), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        m_owner.openExternally(url);
        deleteLater();
        return false;
    }

private:
    const HelpWebPage &m_owner;
};

} // namespace

bool openWebLinkInBrowser(const QUrl &url)
{
    if (!isOpenableWebLink(url)) {
        qCInfo(lcHelpPage) << "Not opened (not a web address):" << url.scheme();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

HelpWebPage::HelpWebPage(QObject *parent) : QWebEnginePage(parent), m_open(openWebLinkInBrowser)
{
    // Links with other schemes (mailto:, the program's own zundsapp:) would
    // otherwise go to whatever desktop handler claims them.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

bool HelpWebPage::openExternally(const QUrl &url) const
{
    return isOpenableWebLink(url) && m_open && m_open(url);
}

bool HelpWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Frames a web page embeds may start blank; nothing else outside the web loads.
    if (!isMainFrame && (url.scheme() == QLatin1String("about") || url.scheme() == QLatin1String("blob")))
        return true;
    const bool allowed = isOpenableWebLink(url) && (!m_policy || m_policy(url, isMainFrame));
    if (!allowed) {
        qCInfo(lcHelpPage) << "Navigation refused:" << url.toDisplayString(QUrl::RemoveQuery) << type;
        Q_EMIT navigationRefused(url);
    }
    return allowed;
}

QWebEnginePage *HelpWebPage::createWindow(WebWindowType)
{
    return new LinkCatcherPage(*this);
}

} // namespace zunds
