/*
 * Hosts one local page of the inspector's resources in a web view and carries scripts into it and
 * messages out of it. Showing the view and sending it a script both lead to ensureLoaded(), which
 * the m_loading and m_loaded flags keep to one load at a time. Scripts that come too early collect
 * in m_waiting; loadFinished runs them in the order they came and then emits pageReady. In the
 * other direction, a message from the bridge is passed on as messageReceived if its name is in the
 * list given at construction.
 */
#include "inspector/ui/sidebarpreviewview.h"

#include "inspector/inspectorlog.h"
#include "platform/localfileroots.h"
#include "platform/ui/localschemehandler.h"
#include "platform/ui/scriptmessagebridge.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

namespace zunds {

namespace {

// The preview page: stays on our scheme and never shows a dialog.
class PreviewPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (SidebarPreviewView::allowsNavigation(url, isMainFrame))
            return true;
        qCInfo(lcInspector).noquote() << "Preview navigation cancelled:" << url.toDisplayString();
        return false;
    }
    void javaScriptAlert(const QUrl &, const QString &) override {}
    // False is the answer of a cancelled dialog: confirm() in the page yields false and prompt()
    // yields null, so its script carries on without waiting.
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
};

} // namespace

SidebarPreviewView::SidebarPreviewView(const QString &pageName, const QStringList &messageNames, const QString &vidType,
                                       QWidget *parent)
    : dropWebView(parent), m_page(pageName), m_messageNames(messageNames), m_vidType(vidType)
{
    auto *webPage = new PreviewPage(this);
    // The page is made without a profile, so this is the default one Qt shares among such pages.
    // The handler must be there before load() asks for a page under its scheme.
    LocalSchemeHandler::installOn(webPage->profile());
    QWebEngineSettings *settings = webPage->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    auto *bridge = new ScriptMessageBridge(this);
    ScriptMessageBridge::install(webPage, bridge);
    setPage(webPage);
    webPage->setBackgroundColor(Qt::transparent);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(bridge, &ScriptMessageBridge::messagePosted, this, [this](const QString &name, const QVariant &body) {
        if (!m_messageNames.contains(name)) {
            qCInfo(lcInspector).noquote() << "Preview message refused:" << name;
            return;
        }
        if (name == QLatin1String("debug"))
            qCInfo(lcInspector).noquote() << "Debug Message =" << body.toString();
        Q_EMIT messageReceived(name, body);
    });
    // After a failed load both flags are false and the waiting scripts are kept, so the next show
    // or script starts another load and they still run if that one succeeds.
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loading = false;
        m_loaded = ok;
        if (!ok)
            return;
        const QStringList waiting = std::exchange(m_waiting, {});
        for (const QString &script : waiting)
            page()->runJavaScript(script, QWebEngineScript::MainWorld);
        Q_EMIT pageReady();
    });
}

QUrl SidebarPreviewView::pageUrl() const
{
    return LocalFileRoots::fileURL(schemeroot::resources, QStringLiteral("inspector/") + m_page);
}

bool SidebarPreviewView::allowsNavigation(const QUrl &url, bool isMainFrame)
{
    if (url.scheme() == LocalFileRoots::kScheme && url.host() == LocalFileRoots::kHost)
        return true;
    if (isMainFrame)
        return false;
    // The whole address is compared, so about:blank with a fragment behind it is refused.
    return url.toString() == QLatin1String("about:blank") || url.toString() == QLatin1String("about:srcdoc");
}

void SidebarPreviewView::ensureLoaded()
{
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    load(pageUrl());
}

void SidebarPreviewView::executeJS(const QString &script)
{
    if (script.isEmpty())
        return;
    if (!m_loaded) {
        m_waiting << script;
        ensureLoaded();
        return;
    }
    page()->runJavaScript(script, QWebEngineScript::MainWorld);
}

void SidebarPreviewView::showEvent(QShowEvent *event)
{
    QWebEngineView::showEvent(event);
    ensureLoaded();
}

} // namespace zunds
