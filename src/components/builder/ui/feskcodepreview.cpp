/*
 * Shows a component's markup in a web view that has a profile, a file scheme handler and a page
 * class of its own. Folder and markup are held in members first and reach the page by a script
 * call, made once the preview page has finished loading and again for later markup. The files the
 * page then asks for come back through the scheme handler, which checks them against the folder
 * name set last. Set the component folder before giving the markup, because the script call reads
 * fesk.css from that folder.
 */
#include "components/builder/ui/feskcodepreview.h"

#include "canvas/bridge/ui/apiworkview.h"
#include "platform/localfileroots.h"
#include "platform/supportpaths.h"
#include "platform/ui/localschemehandler.h"
#include "platform/ui/webcanvasview.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

Q_LOGGING_CATEGORY(lcFeskCodePreview, "zunds.components.codepreview", QtInfoMsg)

namespace zunds {

class FeskCodePreview::Files : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        // The program's page resources and the open component's folder only
        // (the preview page itself before any component is open).
        if (allowedPath(job->requestUrl()).isEmpty()) {
            qCInfo(lcFeskCodePreview).noquote()
                << "Refused a preview file request for" << job->requestUrl().toString(QUrl::RemoveQuery);
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        answerLocalFileRequest(job, LocalFileRoots::instance());
    }

    // An empty result means refusal. The folder test belongs to servedPath once a component is
    // open; before that, a file must lie below the resource root.
    QString allowedPath(const QUrl &url) const
    {
        if (!folderName.isEmpty())
            return APIWorkWebView::servedPath(url, folderName);
        const QString path = LocalFileRoots::instance().resolve(url).path;
        const QString resources = QFileInfo(resourceRootPath()).canonicalFilePath();
        return !resources.isEmpty() && path.startsWith(resources + QLatin1Char('/')) ? path : QString();
    }

    QString folderName;
};

namespace {

class CodePreviewPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (FeskCodePreview::allowsNavigation(url, isMainFrame))
            return true;
        qCInfo(lcFeskCodePreview) << "Refused navigation of the code preview to" << url.toDisplayString();
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}
};

} // namespace

QUrl FeskCodePreview::previewPageUrl()
{
    return LocalFileRoots::fileURL(schemeroot::resources, QStringLiteral("components/feskHTMLPreview.html"));
}

bool FeskCodePreview::allowsNavigation(const QUrl &url, bool isMainFrame)
{
    if (!isMainFrame)
        return false;
    // Query and fragment are dropped before comparing, so a jump to an anchor within the preview
    // page still counts as that page.
    return url == QUrl(QStringLiteral("about:blank"))
        || url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == previewPageUrl();
}

FeskCodePreview::FeskCodePreview(QWidget *parent) : QWebEngineView(parent)
{
    setObjectName(QStringLiteral("htmlWebview"));
    // Kept in memory; it goes once its page has gone.
    m_profile = new QWebEngineProfile();
    m_files = new Files(m_profile);
    m_profile->installUrlSchemeHandler(LocalFileRoots::kScheme.toLatin1(), m_files);
    auto *page = new CodePreviewPage(m_profile, this);
    // A web engine profile has to outlive its pages. The profile therefore has no parent, and is
    // released by the page's own destruction.
    connect(page, &QObject::destroyed, m_profile, &QObject::deleteLater);
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
    // The request is never given a page to open in, so no window appears here; http and https
    // addresses are passed on by signal, and other schemes are dropped.
    connect(page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        const QUrl address = request.requestedUrl();
        if (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"))
            Q_EMIT openInBrowser(address);
    });
    connect(page, &QWebEnginePage::loadStarted, this, [] { qCDebug(lcFeskCodePreview) << "Start Loading"; });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok || this->page()->isLoading())
            return;
        // Compared again after loading because about:blank is allowed too: it finishes loading but
        // has nothing to take the markup.
        m_loaded = this->page()->url().adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == previewPageUrl();
        if (m_loaded)
            push();
    });
    load(previewPageUrl());
}

void FeskCodePreview::setComponentFolder(const QString &folderName, const QString &folderPath)
{
    m_files->folderName = folderName;
    m_folderPath = folderPath;
}

void FeskCodePreview::populate(const QString &markup)
{
    // Markup given before the page is ready is only kept, so of several early calls just the last
    // one is pushed when loading ends.
    m_markup = markup;
    if (m_loaded)
        push();
}

void FeskCodePreview::push()
{
    QString css;
    if (!m_folderPath.isEmpty()) {
        QFile file(m_folderPath + QStringLiteral("/fesk.css"));
        if (file.open(QIODevice::ReadOnly))
            css = QString::fromUtf8(file.readAll());
    }
    // The trailing slash goes because markup writes its own: "*resource-path/a.png" has to become
    // ".../resources/a.png" with one slash.
    QString resources = LocalFileRoots::pathURL(m_folderPath + QStringLiteral("/resources"));
    if (resources.endsWith(QLatin1Char('/')))
        resources.chop(1);
    // Works on a copy, so m_markup keeps the placeholder and a later push can resolve it against
    // another folder.
    QString markup = m_markup;
    if (!m_folderPath.isEmpty())
        markup.replace(QStringLiteral("*resource-path"), resources);
    const QString script = WebCanvasView::scriptWithValues(
        QStringLiteral("return window.zundsFeskPreview ? zundsFeskPreview(css, markup) : -1;"),
        QVariantMap{{QStringLiteral("css"), css}, {QStringLiteral("markup"), markup}});
    if (script.isEmpty())
        return;
    // The answer arrives later, when the view may already be gone, hence the guarded pointer.
    QPointer<FeskCodePreview> self(this);
    page()->runJavaScript(script, QWebEngineScript::MainWorld, [self](const QVariant &) {
        if (self)
            Q_EMIT self->populated();
    });
}

} // namespace zunds
