#include "canvas/bridge/ui/apiworkview.h"

#include "platform/localfileroots.h"
#include "platform/ui/canvaspage.h"
#include "platform/ui/scriptmessagebridge.h"
#include "platform/ui/webcanvasview.h"

#include <QLoggingCategory>
#include <QVBoxLayout>
#include <QWebEngineScript>

Q_LOGGING_CATEGORY(lcAPIWorkView, "zunds.canvas.apiview", QtInfoMsg)

namespace zunds {

namespace {

// The component page: the canvas's reach (its files under the program's
// scheme, no file: access, no web, no frames) and silent script dialogs; its
// main frame only shows installed components' pages.
class APIWorkPage : public CanvasPage
{
public:
    explicit APIWorkPage(QObject *parent) : CanvasPage(parent) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (APIWorkWebView::allowsNavigation(url, isMainFrame))
            return true;
        qCInfo(lcAPIWorkView) << "Refused navigation of the component page to" << url.toDisplayString();
        return false;
    }
};

} // namespace

APIWorkWebView::APIWorkWebView(QWidget *parent)
    : QWebEngineView(parent), m_bridge(new ScriptMessageBridge(this))
{
    setObjectName(QStringLiteral("apiWorkWV"));
    auto *page = new APIWorkPage(this);
    ScriptMessageBridge::install(page, m_bridge);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_bridge, &ScriptMessageBridge::messagePosted, this, &APIWorkWebView::scriptMessageReceived);
}

APIWorkWebView::~APIWorkWebView()
{
    if (m_inspector) {
        page()->setDevToolsPage(nullptr);
        delete m_inspector;
    }
}

bool APIWorkWebView::allowsNavigation(const QUrl &url, bool isMainFrame)
{
    if (!isMainFrame)
        return false;
    if (url == QUrl(QStringLiteral("about:blank")))
        return true;
    return url.scheme() == LocalFileRoots::kScheme && url.host() == LocalFileRoots::kHost
        && url.path().startsWith(QLatin1Char('/') + schemeroot::components + QLatin1Char('/'));
}

QUrl APIWorkWebView::componentPageUrl(const QString &componentFolderName)
{
    return LocalFileRoots::fileURL(schemeroot::components, componentFolderName + QStringLiteral("/index.html"));
}

void APIWorkWebView::executeJS(const QString &script)
{
    page()->runJavaScript(script, QWebEngineScript::MainWorld);
}

void APIWorkWebView::executeJS(const QString &script, const QVariantMap &values)
{
    const QString wrapped = WebCanvasView::scriptWithValues(script, values);
    if (!wrapped.isEmpty())
        executeJS(wrapped);
}

void APIWorkWebView::evaluate(const QString &script, std::function<void(const QVariant &)> callback)
{
    page()->runJavaScript(script, QWebEngineScript::MainWorld,
                          [callback = std::move(callback)](const QVariant &v) {
                              if (callback)
                                  callback(v);
                          });
}

void APIWorkWebView::moveAPIWebViewToSandboxWindow(QWidget *container)
{
    if (!container)
        return;
    setParent(container);
    if (!container->layout()) {
        auto *layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    container->layout()->addWidget(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    show();
}

void APIWorkWebView::opneSandboxInspector()
{
    if (!m_inspector) {
        m_inspector = new QWebEngineView();
        m_inspector->setAttribute(Qt::WA_DeleteOnClose, false);
        m_inspector->setWindowTitle(tr("Web Inspector"));
        m_inspector->resize(900, 600);
        page()->setDevToolsPage(m_inspector->page());
    }
    m_inspector->show();
    m_inspector->raise();
}

} // namespace zunds
