/*
 * Shows a code page's preview in a web view and serves the files that preview may load.
 * showPreviewDocument stores the text with the scheme handler and loads a numbered address; the
 * handler answers it from memory, and the finished load is reported to the session. Messages from
 * the page go to the session too, while paste and drop travel the other way as script calls. A
 * single delegate, shared by all views, does what needs the rest of the program. m_loading and
 * m_waitingPreview keep a new preview from interrupting a load under way.
 */
#include "code/codepages/ui/codepageview.h"

#include "code/codepages/codefolder.h"
#include "code/codepages/codepageclipboard.h"
#include "model/text/jsliteral.h"
#include "platform/localfileroots.h"
#include "platform/supportpaths.h"
#include "platform/ui/canvaspage.h"

#include <QApplication>
#include <utility>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeData>
#include <QMimeDatabase>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

Q_LOGGING_CATEGORY(lcCodeView, "zunds.code.view", QtInfoMsg)

namespace zunds {

namespace {

// Lying directly under the project-code root, the preview has its relative addresses resolved
// there: "css/a.css" becomes "/project-code/css/a.css", which the handler looks up in the code
// folder.
const QString kPreviewPath = QStringLiteral("/project-code/zunds-code-page-preview.html");
const QString kCodeRoot = QStringLiteral("code");
const QString kProjectCodeRoot = QStringLiteral("project-code");

// One pointer for the whole process, null until setDelegate is called and not owned here. Callers
// have to check it each time.
CodePageViewDelegate *&viewDelegate()
{
    static CodePageViewDelegate *d = nullptr;
    return d;
}

} // namespace

// Serves one code-page view's preview and the files it may load: the
// support folder's code/ files (from the program's resources while the
// support folder has none), the project's code folder, the program's
// resources and fonts, and the project's own asset files by their paths.
class CodePageFiles : public QWebEngineUrlSchemeHandler
{
public:
    explicit CodePageFiles(QObject *parent) : QWebEngineUrlSchemeHandler(parent)
    {
        const QString support = supportFolderPath();
        // The roots are given as functions. The support path is captured once, whereas the
        // project's folder is read through m_files at the time of the call and so follows a later
        // setFiles.
        m_roots.setRoot(kCodeRoot, [support] { return support + QStringLiteral("/code"); });
        m_roots.setRoot(kProjectCodeRoot, [this] { return m_files.codeFolder ? m_files.codeFolder() : QString(); });
        m_roots.setRoot(schemeroot::resources, [] { return resourceRootPath(); });
        m_roots.setRoot(schemeroot::fonts, [support] { return support + QStringLiteral("/fonts"); });
        m_roots.setRoot(schemeroot::webFontCache, [support] { return support + QStringLiteral("/caches/webfonts"); });
        m_roots.setRoot(schemeroot::icons, [support] { return support + QStringLiteral("/icons"); });
        // With no projectFile callback the answer is false, which is also the state the view's
        // destructor leaves behind.
        m_roots.setPathFilter([this](const QString &canonical) {
            return m_files.projectFile && m_files.projectFile(canonical);
        });
    }

    void setFiles(codePageWKWebView::Files files) { m_files = std::move(files); }
    QString codeFolder() const { return m_files.codeFolder ? m_files.codeFolder() : QString(); }
    void setDocument(const QByteArray &document) { m_document = document; }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        // Only GET requests to the program's own host are answered; anything else ends before a
        // path is looked at.
        if (job->requestMethod() != "GET" || url.host() != LocalFileRoots::kHost) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        if (url.path() == kPreviewPath) {
            // The job owns the buffer, so it lives as long as the reply needs it. It holds its own
            // reference to the bytes: a setDocument during the reply does not change what is being
            // sent.
            auto *buffer = new QBuffer(job);
            buffer->setData(m_document);
            buffer->open(QIODevice::ReadOnly);
            job->reply("text/html;charset=utf-8", buffer);
            return;
        }
        LocalFileRoots::Resolution found = m_roots.resolve(url);
        // The fallback to the program's resources is for the shared code root alone. The offset
        // skips "/code/", 4 + 2 = 6 characters, so "/code/a.css" gives "a.css".
        if (found.path.isEmpty() && url.path().startsWith(u'/' + kCodeRoot + u'/'))
            found.path = bundledCodeFile(url.path().mid(kCodeRoot.size() + 2));
        if (found.path.isEmpty()) {
            qCInfo(lcCodeView).noquote() << "refused" << url.toString(QUrl::RemoveQuery) << "-" << found.error;
            // A file that is absent and a path that is refused are reported to the page as
            // different errors.
            job->fail(found.missing ? QWebEngineUrlRequestJob::UrlNotFound : QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        auto *file = new QFile(found.path, job);
        if (!file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        static const QMimeDatabase types;
        // The type is taken from the file name's extension alone; the content is not examined.
        job->reply(types.mimeTypeForFile(found.path, QMimeDatabase::MatchExtension).name().toUtf8(), file);
    }

private:
    // A shared code file as the program ships it.
    static QString bundledCodeFile(const QString &encodedPath)
    {
        // Decoding comes before the check, so that a ".." spelled "%2e%2e" is caught as well.
        const QString relative = QUrl::fromPercentEncoding(encodedPath.toUtf8());
        if (relative.contains(QLatin1String("..")))
            return QString();
        // The table is asked first. A listed name whose resource is missing gives an empty path at
        // once, without a try at the same name under /code/ below.
        for (const auto &[target, resourceFile] : sharedCodeFiles())
            if (target == relative) {
                const QString path = resourceRootPath() + u'/' + resourceFile;
                return QFileInfo(path).isFile() ? path : QString();
            }
        const QString path = resourceRootPath() + QStringLiteral("/code/") + relative;
        return QFileInfo(path).isFile() ? QFileInfo(path).canonicalFilePath() : QString();
    }

    LocalFileRoots m_roots;
    codePageWKWebView::Files m_files;
    QByteArray m_document;
};

codePageWKWebView::Profile codePageWKWebView::newProfile()
{
    // Off the record: nothing of a preview stays on disk.
    auto *profile = new QWebEngineProfile();
    // Being a child of the profile, the handler is deleted with it; the view keeps only a plain
    // pointer.
    auto *files = new CodePageFiles(profile);
    profile->installUrlSchemeHandler(LocalFileRoots::kScheme.toLatin1(), files);
    return {profile, files};
}

codePageWKWebView::codePageWKWebView(QWidget *parent) : codePageWKWebView(newProfile(), parent) {}

// The base class needs a finished page, and the page needs its profile. The public constructor
// therefore makes the profile first and passes it in here, where it is also kept for the
// destructor.
codePageWKWebView::codePageWKWebView(Profile profile, QWidget *parent)
    : WebCanvasView(new CanvasPage(profile.profile, nullptr), parent), m_profile(profile.profile),
      m_files(profile.files)
{
    setObjectName(QStringLiteral("codePageWKWebView"));
    // The window's Undo, Redo and element keys act on code pages too.
    setProperty("zundsCodePageView", true);
    setAcceptDrops(true);
    m_session = new CodePageSession({}, this);
    connect(this, &WebCanvasView::scriptMessageReceived, this, &codePageWKWebView::scriptMessage);
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loading = false;
        if (!m_waitingPreview.isEmpty()) {
            // What just finished is out of date: the newer preview goes in.
            m_loading = true;
            // The exchange empties the waiting slot in the same step, otherwise the next finished
            // load would start this address again.
            load(std::exchange(m_waitingPreview, QUrl()));
            return;
        }
        // Only the path is compared, because the query carries a changing number. A finished start
        // page is not reported to the session as a preview.
        if (ok && url().path() == kPreviewPath)
            m_session->previewLoaded();
        else if (!ok)
            qCInfo(lcCodeView).noquote() << "load of" << url().toString(QUrl::RemoveQuery) << "did not finish";
    });
}

// Whichever page is asked for first wins: when a preview was requested before the timer from
// showEvent fires, this returns and leaves it alone.
void codePageWKWebView::loadStartPage()
{
    if (m_pageRequested)
        return;
    m_pageRequested = true;
    m_loading = true;
    load(startPageURL());
}

void codePageWKWebView::showEvent(QShowEvent *event)
{
    // The start page (the editor script on an empty page) loads when the
    // view first shows without a preview: every canvas has a code-page view,
    // most never show, and a page loaded at start competes with the canvas's.
    // A code page shown asks for its preview right after the view shows: it
    // then loads at once, not after a start page.
    if (!m_pageRequested)
        QTimer::singleShot(0, this, &codePageWKWebView::loadStartPage);
    WebCanvasView::showEvent(event);
}

codePageWKWebView::~codePageWKWebView()
{
    // Requests still on their way find no files: what answered them may go with the view.
    m_files->setFiles({});
    // The profile goes after the page, which the base class deletes.
    m_profile->deleteLater();
}

void codePageWKWebView::setFiles(Files files)
{
    m_files->setFiles(std::move(files));
}

void codePageWKWebView::deleteCodePageCSSAttachment(const QString &name)
{
    const QString folder = m_files->codeFolder();
    // One plain file name of the folder's css/, nothing else.
    if (folder.isEmpty() || name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
        return;
    // The result is dropped, so a file that is missing or cannot be removed goes unnoticed.
    QFile::remove(QDir(folder).filePath(QStringLiteral("css/") + name));
}

QUrl codePageWKWebView::startPageURL()
{
    return LocalFileRoots::fileURL(kCodeRoot, QStringLiteral("index-code-page.html"));
}

QUrl codePageWKWebView::previewURL()
{
    return QUrl(LocalFileRoots::kScheme + QStringLiteral("://") + LocalFileRoots::kHost + kPreviewPath);
}

// Accepts either the frame around a view or the view itself. Any other widget, or null, gives
// null.
codePageWKWebView *codePageWKWebView::of(QWidget *companion)
{
    if (auto *frame = qobject_cast<CodePageViewFrame *>(companion))
        return frame->view();
    return qobject_cast<codePageWKWebView *>(companion);
}

void codePageWKWebView::setDelegate(CodePageViewDelegate *delegate)
{
    viewDelegate() = delegate;
}

CodePageViewDelegate *codePageWKWebView::delegate()
{
    return viewDelegate();
}

void codePageWKWebView::showPreviewDocument(const QString &document)
{
    // Shared by all views and counted up on every call, so no two previews have the same address
    // and each load is a real navigation, not a repeat of the current one.
    static quint64 version = 0;
    m_files->setDocument(document.toUtf8());
    QUrl url = previewURL();
    url.setQuery(QStringLiteral("v=%1").arg(++version));
    // The document is already stored at this point and only the navigation waits. A later call
    // overwrites the waiting address, so three calls during one load lead to a single further
    // load, showing the last document.
    if (m_loading) {
        m_waitingPreview = url;
        return;
    }
    m_pageRequested = true;
    m_loading = true;
    load(url);
}

void codePageWKWebView::scriptMessage(const QString &name, const QVariant &body)
{
    if (name == u"zundsEditorState") {
        // The session takes in the message first; the property then copies its answer. The other
        // way round it would lag one message behind.
        m_session->handleMessage(name, body);
        setProperty("zundsTextEditing", m_session->textElementEditing());
        return;
    }
    if (name == u"zundsContextMenu")
        m_lastRightClickPoint = mapFromGlobal(QCursor::pos());
    m_session->handleMessage(name, body);
}

void codePageWKWebView::showContextMenuForTarget()
{
    if (CodePageViewDelegate *d = delegate())
        d->showContextMenu(*this, m_lastRightClickPoint.toPoint());
}

// --- clipboard ---

void codePageWKWebView::copy()
{
    // While text is being edited the page copies its own text selection. Otherwise the HTML of the
    // selected elements goes to the clipboard as plain text.
    if (m_session->textElementEditing()) {
        executeJS(QStringLiteral("document.execCommand('copy');"));
        return;
    }
    QApplication::clipboard()->setText(m_session->selectedElementsHTML());
}

void codePageWKWebView::cut()
{
    if (m_session->currentSelectionIDArray().isEmpty())
        return;
    // Copying has to come before the deletion, which removes the very elements being copied.
    copy();
    executeJS(QStringLiteral("deleteSelectedElements()"));
}

// Works in two steps: the clipboard is first reduced to a plain description, then
// decideCodePagePaste picks one kind of paste from it and the switch carries that out. Kinds that
// belong to the rest of the program go to the delegate and do nothing when there is none.
void codePageWKWebView::paste()
{
    CodePageViewDelegate *d = delegate();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    CodePasteContent content;
    content.interactions = data->hasFormat(QStringLiteral("com.pelmora.zunds.pasteboard.interaction"));
    content.pages = data->hasFormat(QStringLiteral("com.pelmora.zunds.pasteboard.pages"));
    content.canvasElements = data->hasFormat(QStringLiteral("com.pelmora.zunds.pasteboard.zunddata"));
    content.urls = data->urls();
    content.text = data->text();
    // Rich text is read only when there is no plain text, and the second format only when the
    // first gave nothing.
    for (const QString &rtf : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")})
        if (content.text.isEmpty() && content.richTextPlain.isEmpty() && data->hasFormat(rtf))
            content.richTextPlain = rtfPlainText(data->data(rtf));
    const CodePasteDecision decision = decideCodePagePaste(content, d ? d->actionLinkPrefix() : QString());
    using Kind = CodePasteDecision::Kind;
    switch (decision.kind) {
    case Kind::Nothing:
        break;
    case Kind::Interactions:
        if (d)
            d->pasteInteractions();
        break;
    case Kind::Pages:
        if (d)
            d->pastePages();
        break;
    case Kind::RefuseCanvasElements:
        if (d)
            d->refuseCanvasElements();
        break;
    case Kind::Assets:
        for (const QString &path : decision.paths)
            addPastedAssetToProject(path, QStringLiteral("paste"));
        break;
    case Kind::AssetAddress:
        addPastedAssetToProject(decision.address, QStringLiteral("paste"));
        break;
    case Kind::ActionLink:
        if (d)
            d->handleActionLink(decision.link);
        break;
    case Kind::Markup:
        processPasteHTML(decision.markup);
        break;
    }
}

void codePageWKWebView::processPasteHTML(const QString &markup)
{
    CodePageViewDelegate *d = delegate();
    // With a delegate, asset paths are first converted for the preview. The markup goes in as a
    // script literal, so that its quotes and line breaks cannot end the call.
    executeJS(QStringLiteral("zundsappPasteHTML(%1);").arg(jsLiteral(d ? d->previewAssetPaths(markup) : markup)));
}

void codePageWKWebView::processDropHTML(const QString &markup)
{
    CodePageViewDelegate *d = delegate();
    executeJS(QStringLiteral("zundsappDropHTML(%1);").arg(jsLiteral(d ? d->previewAssetPaths(markup) : markup)));
}

// The delegate is given the asset before its markup is known. A type without markup is therefore
// still handed over, but a sound is played and nothing is inserted. Only the event types "paste"
// and "drop" lead to an insertion.
void codePageWKWebView::addPastedAssetToProject(const QString &path, const QString &eventType)
{
    CodePageViewDelegate *d = delegate();
    if (d)
        d->addAsset(path);
    const QString markup = codePageAssetMarkup(path);
    if (markup.isEmpty()) {
        if (d)
            d->playSound(QStringLiteral("Funk"));
        return;
    }
    if (eventType == u"paste")
        processPasteHTML(markup);
    else if (eventType == u"drop")
        processDropHTML(markup);
}

// --- keys and drags ---

bool codePageWKWebView::focusNextPrevChild(bool next)
{
    if (CodePageViewDelegate *d = delegate()) {
        // With a delegate, Tab switches tabs, and true reports the key as used, so the focus stays
        // where it is.
        d->selectNextTab(next);
        return true;
    }
    return QWebEngineView::focusNextPrevChild(next);
}

// The answer is kept in m_externalDrag so that the many move events need not check the files
// again. Addresses come before text: a drag that has any is judged by them alone, and one usable
// local file among several is enough.
bool codePageWKWebView::acceptsDrag(const QMimeData *data)
{
    m_externalDrag = false;
    if (!data)
        return false;
    if (data->hasUrls()) {
        for (const QUrl &url : data->urls())
            if (url.isLocalFile() && isCodePageAsset(url.toLocalFile()) && QFileInfo(url.toLocalFile()).isFile())
                m_externalDrag = true;
        return m_externalDrag;
    }
    m_externalDrag = data->hasText() && codePageDroppedIcon(data->text()).has_value();
    return m_externalDrag;
}

void codePageWKWebView::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void codePageWKWebView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_externalDrag) {
        event->ignore();
        return;
    }
    // The page counts in unzoomed units: at a zoom of 1.5, 300 in the view is 200 in the page. A
    // zoom that is not positive is treated as 1 to avoid dividing by it.
    const double zoom = zoomFactor() > 0 ? zoomFactor() : 1.0;
    const QPointF at = event->position() / zoom;
    page()->runJavaScript(QStringLiteral("zundsappUpdateExternalDragMarker(%1, %2);").arg(at.x()).arg(at.y()));
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void codePageWKWebView::dragLeaveEvent(QDragLeaveEvent *event)
{
    page()->runJavaScript(QStringLiteral("zundsappClearExternalDragMarker();"));
    event->accept();
}

void codePageWKWebView::dropEvent(QDropEvent *event)
{
    m_externalDrag = false;
    page()->runJavaScript(QStringLiteral("zundsappClearExternalDragMarker();"));
    const QMimeData *data = event->mimeData();
    bool taken = false;
    if (data && data->hasUrls()) {
        // Only files: web addresses are never taken by a drop.
        for (const QUrl &url : data->urls())
            if (url.isLocalFile() && isCodePageAsset(url.toLocalFile()) && QFileInfo(url.toLocalFile()).isFile()) {
                // Each usable file is inserted by its own call, in the order of the list; the rest
                // are passed over.
                addPastedAssetToProject(url.toLocalFile(), QStringLiteral("drop"));
                taken = true;
            }
    } else if (data && data->hasText()) {
        if (const auto icon = codePageDroppedIcon(data->text()))
            processDropHTML(*icon);
    }
    event->setDropAction(Qt::CopyAction);
    taken ? event->accept() : event->ignore();
}

// --- the frame ---

CodePageViewFrame::CodePageViewFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("codePageViewFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("codePageNotice"));
    m_notice->setWordWrap(true);
    m_notice->setMargin(8);
    m_notice->setStyleSheet(QStringLiteral("QLabel{background:#fff4d6;color:#5a4300;border-bottom:1px solid #e8d08a;}"));
    m_notice->hide();
    m_view = new codePageWKWebView(this);
    layout->addWidget(m_notice);
    // Only the view has a stretch factor, and a hidden notice takes no room, so the view fills the
    // frame until a notice is set.
    layout->addWidget(m_view, 1);
}

void CodePageViewFrame::setNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

QString CodePageViewFrame::notice() const
{
    // isVisible also depends on the parents: while the frame itself is not shown, the answer is
    // empty even if a text has been set.
    return m_notice->isVisible() ? m_notice->text() : QString();
}

} // namespace zunds
