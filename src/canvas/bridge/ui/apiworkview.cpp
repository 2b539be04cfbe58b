/*
 * Runs a component's editing page in a web view whose reach follows one shared value, the folder
 * name held by ComponentFiles. Loading a component sets that name; the scheme handler then checks
 * each file request against it, and the page checks each navigation. Script messages come back
 * through the bridge and leave as scriptMessageReceived, while executeJS and evaluate send scripts
 * the other way, into the page's main world.
 */
#include "canvas/bridge/ui/apiworkview.h"

#include "platform/localfileroots.h"
#include "platform/supportpaths.h"
#include "platform/ui/canvaspage.h"
#include "platform/ui/localschemehandler.h"
#include "platform/ui/scriptmessagebridge.h"
#include "platform/ui/webcanvasview.h"

#include <QLoggingCategory>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

Q_LOGGING_CATEGORY(lcAPIWorkView, "zunds.canvas.apiview", QtInfoMsg)

namespace zunds {

// The component view's files: the program's page resources and the loaded
// component's folder (also by the absolute paths its markup names), nothing
// of another component or the rest of the support folder.
class APIWorkWebView::ComponentFiles : public QWebEngineUrlSchemeHandler
{
public:
    explicit ComponentFiles(QObject *parent) : QWebEngineUrlSchemeHandler(parent) {}

    // Asks servedPath for each request, using the folder name of that moment, so a change of
    // component takes effect without reinstalling the handler.
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString path = servedPath(job->requestUrl(), folderName);
        if (path.isEmpty()) {
            qCInfo(lcAPIWorkView).noquote() << "Refused a component file request for"
                                            << job->requestUrl().toString(QUrl::RemoveQuery);
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // The path found above only decides whether to answer; the answer itself is made from the
        // job and the shared roots.
        answerLocalFileRequest(job, LocalFileRoots::instance());
    }

    // The folder of the component whose page is loaded.
    QString folderName;
};

namespace {

// The component page: the canvas's reach (its files under the program's
// scheme, no file: access, no web, no frames) and silent script dialogs; its
// main frame only shows installed components' pages.
class APIWorkPage : public CanvasPage
{
public:
    APIWorkPage(QWebEngineProfile *profile, const APIWorkWebView::ComponentFiles *files, QObject *parent)
        : CanvasPage(profile, parent), m_files(files)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (APIWorkWebView::allowsNavigation(url, isMainFrame, m_files->folderName))
            return true;
        qCInfo(lcAPIWorkView) << "Refused navigation of the component page to" << url.toDisplayString();
        return false;
    }

private:
    // Not owned. It is the view's own handler object, so a new folder name is seen here at once.
    const APIWorkWebView::ComponentFiles *m_files;
};

} // namespace

QString APIWorkWebView::componentFolderName() const
{
    return m_files->folderName;
}

// Resolves the address through the shared roots first, then keeps the result only if it lies
// inside the component's folder or the page resources. An empty result means refusal, and
// requestStarted fails the job.
QString APIWorkWebView::servedPath(const QUrl &url, const QString &componentFolderName)
{
    const LocalFileRoots::Resolution resolved = LocalFileRoots::instance().resolve(url);
    // The name must be a single folder name: "." would stand for the whole fesks folder and ".."
    // for the support folder above it.
    if (resolved.path.isEmpty() || componentFolderName.isEmpty() || componentFolderName.contains(QLatin1Char('/'))
        || componentFolderName == QLatin1String("..") || componentFolderName == QLatin1String("."))
        return {};
    // canonicalFilePath resolves symbolic links and returns an empty string for a folder that does
    // not exist; the loop below skips such a folder.
    const QString component =
        QFileInfo(supportFolderPath() + QStringLiteral("/fesks/") + componentFolderName).canonicalFilePath();
    const QString resources = QFileInfo(resourceRootPath()).canonicalFilePath();
    // The added slash makes the match end at a folder boundary: a folder ".../fesks/clock" does
    // not let through ".../fesks/clock2/index.html".
    for (const QString &folder : {component, resources})
        if (!folder.isEmpty() && resolved.path.startsWith(folder + QLatin1Char('/')))
            return resolved.path;
    return {};
}

APIWorkWebView::APIWorkWebView(QWidget *parent)
    : QWebEngineView(parent), m_bridge(new ScriptMessageBridge(this))
{
    setObjectName(QStringLiteral("apiWorkWV"));
    // A profile of its own, kept in memory: the component page shares no
    // storage and no file handler with the canvas.
    // It goes once its page has gone (a profile must outlive its pages).
    m_profile = new QWebEngineProfile();
    // A child of the profile, so it lives as long as the profile it is installed on and outlasts
    // the page, which keeps a plain pointer to it.
    m_files = new ComponentFiles(m_profile);
    m_profile->installUrlSchemeHandler(LocalFileRoots::kScheme.toLatin1(), m_files);
    auto *page = new APIWorkPage(m_profile, m_files, this);
    connect(page, &QObject::destroyed, m_profile, &QObject::deleteLater);
    ScriptMessageBridge::install(page, m_bridge);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_bridge, &ScriptMessageBridge::messagePosted, this, &APIWorkWebView::scriptMessageReceived);
}

APIWorkWebView::~APIWorkWebView()
{
    // The inspector window has no parent, so it is deleted here, after the page has let go of it.
    if (m_inspector) {
        page()->setDevToolsPage(nullptr);
        delete m_inspector;
    }
}

bool APIWorkWebView::allowsNavigation(const QUrl &url, bool isMainFrame, const QString &componentFolderName)
{
    if (!isMainFrame)
        return false;
    if (url == QUrl(QStringLiteral("about:blank")))
        return true;
    // Query and fragment are dropped before comparing, so index.html?x=1 and index.html#top pass
    // while another file of the same folder does not. With no component loaded, only about:blank
    // is left.
    return !componentFolderName.isEmpty() && url.scheme() == LocalFileRoots::kScheme
        && url.host() == LocalFileRoots::kHost
        && url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == componentPageUrl(componentFolderName);
}

void APIWorkWebView::loadComponentPage(const QString &componentFolderName)
{
    // Set before the load starts, because the navigation check and the file handler both compare
    // against it.
    m_files->folderName = componentFolderName;
    load(componentPageUrl(componentFolderName));
}

void APIWorkWebView::unloadComponentPage()
{
    // Cleared first, so requests the old page still makes are refused; about:blank needs no folder
    // name.
    m_files->folderName.clear();
    load(QUrl(QStringLiteral("about:blank")));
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
    // An empty result from scriptWithValues means there is nothing to run.
    if (!wrapped.isEmpty())
        executeJS(wrapped);
}

void APIWorkWebView::evaluate(const QString &script, std::function<void(const QVariant &)> callback)
{
    // The result arrives later, so the callback is moved into the lambda. It is tested there
    // because calling an empty std::function throws.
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
    // Changing a widget's parent hides it, hence the show() at the end.
    setParent(container);
    // A layout the container already has is reused, since a widget can have only one.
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
        // Closing the window only hides it, so the next call shows the same inspector again.
        m_inspector->setAttribute(Qt::WA_DeleteOnClose, false);
        m_inspector->setWindowTitle(tr("Web Inspector"));
        m_inspector->resize(900, 600);
        page()->setDevToolsPage(m_inspector->page());
    }
    m_inspector->show();
    m_inspector->raise();
}

} // namespace zunds
