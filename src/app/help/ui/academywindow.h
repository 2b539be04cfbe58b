#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QWebEngineView;

namespace zunds {

class AppDelegate;
class HelpWebPage;
class ScriptMessageBridge;

// The tutorials window ("Academy"): the tutorials site in a web view with
// search, home, back, forward and open-in-browser. Only the tutorials site
// and the two video hosts load; any other address is refused without a word.
// Closing pauses a playing video and keeps the page for the next opening.
class academyWindow : public QWidget
{
    Q_OBJECT
public:
    explicit academyWindow(AppDelegate &delegate, QWidget *parent = nullptr);

    QWebEngineView *academyWV() const { return m_view; }
    HelpWebPage *page() const { return m_page; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *homeBtn() const { return m_home; }
    QPushButton *backBtn() const { return m_back; }
    QPushButton *forwardBtn() const { return m_forward; }
    QPushButton *openInBrowserBtn() const { return m_openInBrowser; }
    QProgressBar *progressSpinner() const { return m_spinner; }
    QUrl siteURL() const { return m_site; }
    QStringList videoHosts() const { return m_videoHosts; }

    // Whether the web view may go to `url` (the site's host or a video host).
    bool allowsNavigation(const QUrl &url) const;

    void setWindowThemeColor();
    void searchAcademy();
    // Loads the address the sender carries under "url", clearing the search.
    void redirectAction(QObject *sender);
    // Back for tag 0, forward otherwise; clears the search.
    void webViewNavigationAction(int tag);
    void loadSiteURL(const QUrl &url);
    void openInBrowser();
    void executeJS(const QString &script);
    void processTutorialAction(const QVariant &body);

Q_SIGNALS:
    // The window closed (the document window's Academy button goes off).
    void academyWindowClosed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpLocalization();
    void setUpWKWebView();
    void startedLoading(const QUrl &url);
    void didFinishNavigation(bool ok);
    void setCoverVisible(bool covered, bool animated);

    AppDelegate &m_delegate;
    QUrl m_site;
    QStringList m_videoHosts;
    QWebEngineView *m_view = nullptr;
    HelpWebPage *m_page = nullptr;
    ScriptMessageBridge *m_messages = nullptr;
    QWidget *m_cover = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_home = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_forward = nullptr;
    QPushButton *m_openInBrowser = nullptr;
    QProgressBar *m_spinner = nullptr;
};

} // namespace zunds
