#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <functional>

namespace zunds {

// The page of the help windows' web views. It shows pages of the web only:
// every navigation is checked against the window's policy (never anything but
// http and https), and a link that asks for a new window opens in the default
// browser when it is a web address, and nowhere otherwise.
class HelpWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    using Policy = std::function<bool(const QUrl &url, bool isMainFrame)>;
    using Opener = std::function<bool(const QUrl &url)>;

    explicit HelpWebPage(QObject *parent = nullptr);

    // Which navigations the page accepts (always within http and https).
    void setNavigationPolicy(Policy policy) { m_policy = std::move(policy); }
    // How a web address reaches the browser (tests record instead).
    void setExternalOpener(Opener opener) { m_open = std::move(opener); }
    // Opens `url` in the browser when it is a web address; false otherwise.
    bool openExternally(const QUrl &url) const;

Q_SIGNALS:
    // A navigation the policy refused.
    void navigationRefused(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    Policy m_policy;
    Opener m_open;
};

// Opens a web address in the default browser; false (and nothing opened) for
// anything that is not an http or https address.
bool openWebLinkInBrowser(const QUrl &url);

} // namespace zunds
