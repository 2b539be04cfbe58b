/*
 * Shows a template's exported site in a web view below a bar with its title, a close and an open
 * button. previewSiteTemplate looks for preview/index.html, builds the profile and view on first
 * use, points the scheme handler at that folder and loads one fixed address. The view's requests
 * pass the filter, which blocks foreign schemes, and those of the program's scheme are answered
 * from the folder; the page object refuses to leave the given address. A short note pulses over
 * each new load and fades out by timer. The searchEnabled callback gets false when a preview shows
 * and true when it is closed or its template opened.
 */
#include "pages/ui/sitetemplatepreview.h"

#include "platform/localfileroots.h"
#include "platform/ui/localschemehandler.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcSitePreview, "zunds.pages.sitepreview", QtInfoMsg)

namespace zunds {

namespace {

// Used both for the handler's root and in previewURL; the two must agree or the address would not
// lead to the folder.
const QString kSitePreviewRoot = QStringLiteral("site-preview");

// Serves the one preview folder under the program's scheme, in the preview's
// own profile only.
class SitePreviewFiles : public QWebEngineUrlSchemeHandler
{
public:
    explicit SitePreviewFiles(QObject *parent) : QWebEngineUrlSchemeHandler(parent) {}
    void setFolder(const QString &folder)
    {
        // The folder is captured by value, so the callback does not depend on the caller's string
        // staying alive.
        m_roots.setRoot(kSitePreviewRoot, [folder] { return folder; });
    }
    void requestStarted(QWebEngineUrlRequestJob *job) override { answerLocalFileRequest(job, m_roots); }

private:
    LocalFileRoots m_roots;
};

// Nothing leaves the preview folder: every request but the program's own
// scheme (and inline data) is blocked.
class SitePreviewRequestFilter : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme == LocalFileRoots::kScheme || scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
            return;
        // The query is cut from the logged address, as it can be long or carry private values.
        qCInfo(lcSitePreview).noquote() << "blocked" << info.requestUrl().toString(QUrl::RemoveQuery);
        info.block(true);
    }
};

// Stays on the page it was given; no windows, no dialogs.
class SitePreviewPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    // Set before loading: acceptNavigationRequest compares each main-frame address with it.
    QUrl allowed;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // Frames inside the page may show other files, as long as they come through the program's
        // scheme.
        if (!isMainFrame)
            return url.scheme() == LocalFileRoots::kScheme;
        // The fragment is ignored, so a jump to an anchor such as index.html#contact passes.
        if (url.adjusted(QUrl::RemoveFragment) == allowed)
            return true;
        qCInfo(lcSitePreview).noquote() << "navigation away refused:" << url.toString(QUrl::RemoveQuery);
        return false;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    // With these overrides script dialogs return at once: an alert shows nothing, and confirm and
    // prompt behave as if dismissed.
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
};

} // namespace

siteTemplatePreview::siteTemplatePreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("siteTemplatePreview"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("previewContainer"));
    outer->addWidget(m_container);
    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    m_title = new QLabel(m_container);
    m_title->setObjectName(QStringLiteral("previewTitleLabel"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    auto *close = new QPushButton(tr("Close"), m_container);
    close->setObjectName(QStringLiteral("closePreviewBtn"));
    m_open = new QPushButton(tr("Open Template"), m_container);
    m_open->setObjectName(QStringLiteral("openTemplateBtn"));
    m_open->setDefault(true);
    bar->addWidget(m_title, 1);
    bar->addWidget(close);
    bar->addWidget(m_open);
    layout->addLayout(bar);
    m_note = new QLabel(tr("Site Template Preview"), m_container);
    m_note->setObjectName(QStringLiteral("previewNote"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->hide();
    layout->addWidget(m_note);
    m_noteTimer = new QTimer(this);
    m_noteTimer->setSingleShot(true);
    m_noteTimer->setInterval(1500);
    connect(m_noteTimer, &QTimer::timeout, this, &siteTemplatePreview::hidePreviewNote);
    connect(close, &QPushButton::clicked, this, &siteTemplatePreview::closeSiteTemplatePreview);
    // The callbacks may be unset, and calling an empty std::function throws, hence the checks. The
    // search field is released and the preview hidden before the template opens.
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (searchEnabled)
            searchEnabled(true);
        hide();
        if (openTemplate)
            openTemplate(m_templatePath);
    });
    // An explicit hide keeps the widget hidden when its parent is shown; previewSiteTemplate shows
    // it.
    hide();
}

// If no preview was ever shown, m_view is null and the delete does nothing.
siteTemplatePreview::~siteTemplatePreview()
{
    // The page goes before the profile it uses.
    delete m_view;
}

QUrl siteTemplatePreview::previewURL()
{
    return LocalFileRoots::fileURL(kSitePreviewRoot, QStringLiteral("index.html"));
}

// Creates the web view once, at the first preview; later calls keep the existing one. It has to
// run before m_files or m_view is used.
void siteTemplatePreview::setupPreviewWebView()
{
    if (m_view)
        return;
    // Off the record: cookies, storage and cache stay in memory and go with the sheet.
    m_profile = new QWebEngineProfile(this);
    // The handler and the filter are children of the profile, so they live as long as it does.
    m_files = new SitePreviewFiles(m_profile);
    m_profile->installUrlSchemeHandler(LocalFileRoots::kScheme.toLatin1(), m_files);
    m_profile->setUrlRequestInterceptor(new SitePreviewRequestFilter(m_profile));
    m_view = new QWebEngineView(m_container);
    m_view->setObjectName(QStringLiteral("previewWebView"));
    // The page is a child of the view, so deleting the view in the destructor also ends the page
    // while its profile still exists.
    auto *page = new SitePreviewPage(m_profile, m_view);
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_view->setPage(page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setMinimumHeight(80);
    static_cast<QVBoxLayout *>(m_container->layout())->addWidget(m_view, 1);
    // Runs for failed loads too, so m_loading does not stay true after an error.
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loading = false;
        Q_EMIT previewLoaded(ok);
    });
}

bool siteTemplatePreview::previewSiteTemplate(const QString &templatePath)
{
    // For /t/Blog/template.zund the folder is /t/Blog, the title "Blog" and the file looked for
    // /t/Blog/preview/index.html. When that is missing, the return comes before any state changes.
    const QString folder = QFileInfo(templatePath).absolutePath();
    const QString index = folder + QStringLiteral("/preview/index.html");
    if (!QFileInfo(index).isFile())
        return false;
    m_title->setText(QFileInfo(folder).fileName());
    m_templatePath = templatePath;
    if (searchEnabled)
        searchEnabled(false);
    setupPreviewWebView();
    show();
    raise();
    const QString previewFolder = folder + QStringLiteral("/preview");
    // Every preview has the same address; the folder behind it tells them apart.
    if (previewFolder == m_previewFolder && m_view->url().isValid())
        return true;
    m_previewFolder = previewFolder;
    // The folder and the allowed address are set before the load starts; otherwise the requests
    // would be answered from the folder of the template shown before. The casts hold because
    // setupPreviewWebView created both objects.
    static_cast<SitePreviewFiles *>(m_files)->setFolder(previewFolder);
    static_cast<SitePreviewPage *>(m_view->page())->allowed = previewURL();
    m_loading = true;
    // A reload of the same address when another template was shown before.
    if (m_view->url() == previewURL())
        m_view->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    else
        m_view->load(previewURL());
    showPreviewNote();
    return true;
}

void siteTemplatePreview::closeSiteTemplatePreview()
{
    // Without the stop, the timer could start the fade after the preview was closed.
    m_noteTimer->stop();
    m_note->hide();
    hide();
    if (searchEnabled)
        searchEnabled(true);
}

void siteTemplatePreview::showPreviewNote()
{
    m_noteTimer->stop();
    // Removes the opacity effect of a fade that may have been cut short, so the note starts fully
    // visible.
    m_note->setGraphicsEffect(nullptr);
    m_note->show();
    // One pulse: the note's text grows to 1.2 and back.
    QFont base = m_note->font();
    // pointSizeF is -1 for a font sized in pixels, and 12 is used then.
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 12;
    auto *pulse = new QSequentialAnimationGroup(m_note);
    // At size 10 the first step goes from 10 to 12 and the second from 12 back to 10. Each takes
    // 150 ms, so the pulse ends well before the 1500 ms timer fires.
    for (const qreal scale : {1.2, 1.0}) {
        auto *step = new QPropertyAnimation(m_note, "font", pulse);
        QFont from = base, to = base;
        from.setPointSizeF(scale > 1.1 ? size : size * 1.2);
        to.setPointSizeF(size * scale);
        step->setStartValue(from);
        step->setEndValue(to);
        step->setDuration(150);
        pulse->addAnimation(step);
    }
    pulse->start(QAbstractAnimation::DeleteWhenStopped);
    m_noteTimer->start();
}

void siteTemplatePreview::hidePreviewNote()
{
    // A child widget has no opacity of its own to animate, so the fade works on a graphics effect.
    auto *effect = new QGraphicsOpacityEffect(m_note);
    m_note->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", m_note);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(500);
    // Hidden first, then freed of the effect; the other way round the note would flash up at full
    // opacity.
    connect(fade, &QPropertyAnimation::finished, m_note, [note = m_note] {
        note->hide();
        note->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace zunds
