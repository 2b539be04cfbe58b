#include "platform/ui/canvaspage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCanvasPage, "zunds.canvas.page", QtInfoMsg)

namespace zunds {

CanvasPage::CanvasPage(QObject *parent) : QWebEnginePage(parent)
{
}

bool CanvasPage::allowsNavigation(const QUrl &url, bool isMainFrame)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return true;
    return !isMainFrame;
}

bool CanvasPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (allowsNavigation(url, isMainFrame))
        return true;
    qCDebug(lcCanvasPage) << "Cancelled navigation of the canvas to" << url.toDisplayString();
    return false;
}

void CanvasPage::javaScriptAlert(const QUrl &, const QString &)
{
}

bool CanvasPage::javaScriptConfirm(const QUrl &, const QString &)
{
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
    qCDebug(lcCanvasPage).noquote() << sourceID << lineNumber << message;
}

} // namespace zunds
