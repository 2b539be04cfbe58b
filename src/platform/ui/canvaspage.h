#pragma once

#include <QWebEnginePage>

class QWebEngineProfile;

namespace zunds {

class CanvasRequestFilter;

// The page of every canvas web view (the canvas, writer mode, the font
// pages, a component's editing page): keeps the view on the page the program loaded, keeps the page's
// script dialogs from ever reaching the user (messages to the user go
// through script messages instead), and lets the page reach nothing but its
// files under the program's scheme: no file: access, no web, no frames.
class CanvasPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit CanvasPage(QObject *parent = nullptr);
    // The same rules in a profile of its own, which serves the program's
    // scheme itself (a code page's preview).
    CanvasPage(QWebEngineProfile *profile, QObject *parent);

    // The program's own loads (its page, a reload) of pages under its scheme
    // or inline ones go through. What the page's content starts (links,
    // forms, scripts, meta refreshes) may only reload the page it is on.
    // Embedded frames never load a document.
    static bool allowsNavigation(const QUrl &url, NavigationType type, bool isMainFrame, const QUrl &current);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    CanvasRequestFilter *m_requests = nullptr;
};

} // namespace zunds
