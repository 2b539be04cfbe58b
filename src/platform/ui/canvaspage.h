#pragma once

#include <QWebEnginePage>

namespace zunds {

// The page of every canvas web view: keeps the editor on its own page and
// keeps the page's script dialogs from ever reaching the user. Messages to the
// user go through script messages instead.
class CanvasPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit CanvasPage(QObject *parent = nullptr);

    // Main-frame http(s) navigation leaves the editor: refused. Embedded frames
    // (video, maps) and local pages are allowed.
    static bool allowsNavigation(const QUrl &url, bool isMainFrame);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
};

} // namespace zunds
