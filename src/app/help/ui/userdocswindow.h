#pragma once

#include <QUrl>
#include <QWidget>

class QPushButton;
class QWebEngineView;

namespace zunds {

class HelpWebPage;
class Preferences;
class ScriptMessageBridge;

// The documentation window: the help site in a web view with back, forward and
// open-in-browser, always in the dark appearance. It shows web pages only.
class userDocs : public QWidget
{
    Q_OBJECT
public:
    explicit userDocs(const Preferences &prefs, QWidget *parent = nullptr);

    QWebEngineView *docsWebView() const { return m_view; }
    HelpWebPage *page() const { return m_page; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *forwardButton() const { return m_forward; }
    QUrl homeURL() const { return m_home; }

    void goBack();
    void goForward();
    void openPageInBrowser();
    void executeJS(const QString &script);

private:
    void setupWebView();
    void didFinishNavigation(bool ok);
    void updateNavigationButtons();

    QUrl m_home;
    QWebEngineView *m_view = nullptr;
    HelpWebPage *m_page = nullptr;
    ScriptMessageBridge *m_messages = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_forward = nullptr;
    QPushButton *m_openInBrowser = nullptr;
};

} // namespace zunds
