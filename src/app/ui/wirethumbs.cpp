// Page thumbnails of a document window.
#include "app/ui/wirethumbs.h"

#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "app/help/ui/workingsheet.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wiresections.h"
#include "canvas/scriptmessagedispatcher.h"
#include "canvas/canvasmessagenames.h"
#include "canvas/scriptview.h"
#include "cms/cmshooks.h"
#include "code/codepagehooks.h"
#include "fonts/documentfonts.h"
#include "model/project/projectstate.h"
#include "model/recordimages.h"
#include "model/text/canvasstate.h"
#include "model/text/csstidy.h"
#include "model/text/jsliteral.h"
#include "pages/pagehooks.h"
#include "pages/ui/pagenavigator.h"
#include "preview/pagethumb.h"
#include "preview/thumbs/ui/snapshotview.h"
#include "sections/sectiondocument.h"
#include "sections/sectionsave.h"
#include "site/themes/themecss.h"
#include "site/themes/themelibrary.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QWidget>

namespace zunds {

Q_LOGGING_CATEGORY(lcThumbs, "zunds.preview.thumbs")

namespace {

// The page thumbnail's size in the page record.
constexpr int kThumbWidth = 360;
constexpr int kThumbHeight = 220;

QByteArray thumbJPEG(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 50);
    return bytes;
}

bool boolBody(const QVariant &body)
{
    if (body.typeId() == QMetaType::QString)
        return body.toString() == QLatin1String("true") || body.toString() == QLatin1String("1");
    return body.toBool();
}

} // namespace

PreviewThumbnails::PreviewThumbnails(mainAppWindow &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        qCWarning(lcThumbs) << "The canvas did not answer the capture of page" << m_target;
        finishCapture(QImage(), true);
    });
    m_captureTimeout.setSingleShot(true);
    connect(&m_captureTimeout, &QTimer::timeout, this, [this] {
        qCWarning(lcThumbs) << "The canvas did not answer the screen capture";
        if (!m_captures.empty())
            failAskedCapture();
    });
    ZundsDocument &document = window.document();
    connect(&document, &ZundsDocument::projectMarkedUnsaved, this, [this] { m_dirty = true; });
    // Page ids repeat across projects: pages waiting for a picture were the
    // last project's.
    connect(&document, &ZundsDocument::activeProjectChanged, this, [this] {
        m_waiting.clear();
        dropOtherProjectsCaptures();
    });
    connect(&document, &ZundsDocument::projectContentShown, this, [this] {
        m_dirty = true;
        // The snapshot view's page loads while the user looks at the project,
        // not when the first picture is wanted.
        if (m_enabled)
            snapshotView()->prepare();
    });
    ScriptMessageDispatcher &dispatcher = document.dispatcher();
    // The one owner of the capture answer: a section save waiting for its
    // capture gets it, any other answer makes a page thumbnail.
    dispatcher.setOperation(QStringLiteral("startRefreshThumb"), [this](const QVariant &body, const MessageTarget &) {
        startRefreshThumb(boolBody(body));
    });
    // The canvas's capture parts: drawn in the snapshot view for whoever asked.
    dispatcher.setOperation(QStringLiteral("setUpScreenShot"),
                            [this](const QVariant &body, const MessageTarget &target) {
                                setUpScreenShot(body.toStringList(), target.projectID);
                            });
    dispatcher.setOperation(QStringLiteral("refreshThumbJS"), [this](const QVariant &body, const MessageTarget &) {
        refreshThumbJS(body.toString().isEmpty() ? pageHooks().activePageID() : body.toString());
    });
    // Undo, class edits and components ask for the shown page's picture again.
    dispatcher.setOperation(QStringLiteral("refreshPageThumbIfPageActive"),
                            [this](const QVariant &, const MessageTarget &) { refreshPageThumbIfPageActive(); });
    dispatcher.setOperation(QStringLiteral("populateOldProjectPageThumbs"),
                            [this](const QVariant &, const MessageTarget &) { populateOldProjectPageThumbs(); });
    dispatcher.setOperation(QStringLiteral("generatePagePreview"), [this](const QVariant &body, const MessageTarget &) {
        m_dirty = true;
        refreshThumbJS(body.toString().isEmpty() ? pageHooks().activePageID() : body.toString());
    });
    ProjectFiles::of(document).setBeforeSaveCapture(
        [self = QPointer<PreviewThumbnails>(this)](const QString &projectID, std::function<void()> done) {
            if (self)
                self->captureBeforeSave(projectID, std::move(done));
            else
                done();
        });
}

void PreviewThumbnails::refreshThumbJS(const QString &pageID)
{
    ZundsDocument &document = m_window.document();
    const bool stateDirty = document.dispatcher().state().pageThumbNeedsRefresh;
    if (!m_enabled || !(m_dirty || m_saveWaiting || stateDirty) || pageID.isEmpty())
        return;
    // One capture at a time: a page asked for meanwhile (the pages of an
    // older project, rebuilt one after another as it opens) waits its turn.
    if (!m_target.isEmpty()) {
        if (pageID != m_target && !m_waiting.contains(pageID))
            m_waiting << pageID;
        return;
    }
    askCanvas(pageID);
}

void PreviewThumbnails::askCanvas(const QString &pageID)
{
    ZundsDocument &document = m_window.document();
    const ZundsDocument::OpenProject *project = document.project(document.activeOpenProjectID());
    const ProjectState *state = ProjectFiles::of(document).projectState(document.activeOpenProjectID());
    pageObjPtr page;
    if (state)
        for (const pageObjPtr &p : state->pageData)
            if (p && p->pageId() == pageID)
                page = p;
    if (!page || !project || !project->canvas)
        return;
    if (page->type() == QLatin1String("code")) {
        m_target = pageID;
        QPointer<PreviewThumbnails> self(this);
        codePageHooks().captureCodePageThumb(pageID, [self](const QImage &image) {
            if (self)
                self->finishCapture(image, !image.isNull());
        });
        return;
    }
    // Every page's markup is in the canvas, shown or not: the snapshot view
    // draws it, so the canvas stays on the page the user is on.
    m_target = pageID;
    // Two frames later the page holds what the last edits drew, then it answers.
    document.executeJS(QStringLiteral("requestAnimationFrame(function () { requestAnimationFrame(function () { "
                                      "window.webkit.messageHandlers.refreshThumb.postMessage(CPHC(%1)); }); });")
                           .arg(jsLiteral(pageID)),
                       project->canvas);
    m_timeout.start(5000);
}

void PreviewThumbnails::startRefreshThumb(bool hasContent)
{
    if (SectionDocument *sections = documentSections(m_window); sections && sections->saver().capturing()) {
        sections->saver().startRefreshThumb(hasContent);
        return;
    }
    if (m_target.isEmpty() || !m_timeout.isActive())
        return;
    m_timeout.stop();
    if (!hasContent) {
        finishCapture(QImage(), false);
        return;
    }
    const QString target = m_target;
    QPointer<PreviewThumbnails> self(this);
    captureScreen(CapturePage, target, [self, target](const QImage &image) {
        if (self && self->m_target == target)
            self->finishCapture(image, true);
    });
}

void PreviewThumbnails::captureScreen(int captureType, const QString &pageID,
                                      std::function<void(const QImage &)> done, bool templateGlobalTop,
                                      bool templateGlobalBottom)
{
    m_captures.push_back({captureType, m_window.document().activeOpenProjectID(), pageID, std::move(done),
                          templateGlobalTop, templateGlobalBottom});
    askNextCapture();
}

void PreviewThumbnails::askNextCapture()
{
    while (!m_captureAsked && !m_captures.empty()) {
        ZundsDocument &document = m_window.document();
        const ZundsDocument::OpenProject *project = document.project(document.activeOpenProjectID());
        const ProjectState *state = ProjectFiles::of(document).projectState(document.activeOpenProjectID());
        // The canvas and the snapshot view picture the shown project: a
        // capture asked for by another one (the user switched tabs while it
        // waited) gets no picture rather than this project's.
        if (!project || !project->canvas || !state
            || m_captures.front().projectID != document.activeOpenProjectID()) {
            PendingCapture capture = std::move(m_captures.front());
            m_captures.pop_front();
            if (capture.done)
                capture.done(QImage());
            continue;
        }
        const PendingCapture &next = m_captures.front();
        CaptureScreenState capture;
        capture.capturePageID = next.pageID.isEmpty() ? pageHooks().activePageID() : next.pageID;
        for (const pageObjPtr &page : state->pageData) {
            if (!page)
                continue;
            // The areas of the page pictured, a page of the queue included.
            if (page->pageId() == capture.capturePageID) {
                capture.activePageShowsNav = page->showNav() != QLatin1String("0");
                capture.activePageShowsFooter = page->showFooter() != QLatin1String("0");
            }
            if (page->pageId() == state->homePageID) {
                capture.homePageShowsNav = page->showNav() != QLatin1String("0");
                capture.homePageShowsFooter = page->showFooter() != QLatin1String("0");
            }
        }
        capture.templateGlobalTop = next.globalTop;
        capture.templateGlobalBottom = next.globalBottom;
        if (next.type == CaptureThemeScreenshot)
            capture.capturePageID = state->homePageID;
        m_captureAsked = true;
        document.executeJS(QStringLiteral("window.webkit.messageHandlers.captureScreen.postMessage(%1);")
                               .arg(createCaptureScreenJSCall(next.type, capture)),
                           project->canvas);
        m_captureTimeout.start(5000);
    }
}

void PreviewThumbnails::dropOtherProjectsCaptures()
{
    // The canvas and the snapshot view now picture another project: the one
    // asked of the canvas gets no picture (its late answer is not taken for
    // the next one's), and the waiting ones are settled as they come up.
    const QString shown = m_window.document().activeOpenProjectID();
    if (m_captureAsked && !m_captures.empty() && m_captures.front().projectID != shown)
        failAskedCapture();
    else
        askNextCapture();
}

void PreviewThumbnails::failAskedCapture()
{
    m_captureTimeout.stop();
    PendingCapture capture = std::move(m_captures.front());
    m_captures.pop_front();
    m_captureAsked = false;
    if (capture.done)
        capture.done(QImage());
    askNextCapture();
}

void PreviewThumbnails::setUpScreenShot(const QStringList &parts, const QString &fromProjectID)
{
    const QStringList &keys = captureScreenPartKeys();
    if (!m_captureAsked || m_captures.empty() || parts.size() < keys.size())
        return;
    // An answer from a canvas the capture was not asked of.
    if (!fromProjectID.isEmpty() && fromProjectID != m_captures.front().projectID)
        return;
    m_captureTimeout.stop();
    PendingCapture capture = std::move(m_captures.front());
    m_captures.pop_front();
    m_captureAsked = false;
    ZundsDocument &document = m_window.document();
    // The parts reach the snapshot page as values, not inside a script
    // literal: the markup only loses the editor's drag mark; the live
    // backgrounds get their addresses quoted, the style sheets their line
    // breaks dropped, as stored.
    // A WordPress project's placeholders show readable content in the
    // picture; the canvas's own page keeps them.
    const ProjectState *state = ProjectFiles::of(document).projectState(document.activeOpenProjectID());
    QVariantMap drawn;
    for (int i = 0; i < keys.size(); ++i) {
        QString part = parts.at(i);
        if (i < 3) {
            part.remove(QStringLiteral("obj-being-drag-resized"));
            if (state)
                part = cmsHooks().tidyWPShortCodesForSnapShot(part, QStringLiteral("home"), false, *state);
        }
        drawn.insert(keys.at(i), i < 3    ? part
                                 : i == 3 ? tidyBgCSSForSnapShot(part)
                                          : tidyCSSForStorage(part));
    }
    syncSnapshotView();
    snapshotView()->setUpScreenShot(drawn, std::move(capture.done));
    askNextCapture();
}

SnapshotView *PreviewThumbnails::snapshotView()
{
    if (!m_snapshot)
        m_snapshot = new SnapshotView(&m_window, this);
    return m_snapshot;
}

void PreviewThumbnails::syncSnapshotView()
{
    ZundsDocument &document = m_window.document();
    const ProjectState *state = ProjectFiles::of(document).projectState(document.activeOpenProjectID());
    SnapshotView *view = snapshotView();
    if (state) {
        view->setFramework(state->frameworkVersion);
        view->setGlobalButtonStyle(state->globalButtonStyle);
        setSnapshotViewTheme(state->projectThemeID);
    }
    // The class CSS the class system keeps for the shown project, by breakpoint.
    view->setClassCSS(m_window.projectTabs().live().session.renderedProjCSS);
    loadWebFonts();
}

void PreviewThumbnails::setFramework(const QString &framework)
{
    if (m_snapshot)
        m_snapshot->setFramework(framework);
}

void PreviewThumbnails::setSnapshotViewTheme(const QString &themeID)
{
    ZundsDocument &document = m_window.document();
    const QString id = themeID.isEmpty() ? QStringLiteral("none") : themeID;
    document.renderedThemeCSS = generateAllThemesCSS(id, SiteThemeLibrary::instance().themes());
    if (m_snapshot)
        m_snapshot->setTheme(id, document.renderedThemeCSS);
}

void PreviewThumbnails::loadWebFonts()
{
    if (!m_snapshot)
        return;
    if (const DocumentFonts *fonts = m_window.document().findChild<DocumentFonts *>())
        m_snapshot->loadWebFonts(fonts->loadAllFontsScripts());
}

void PreviewThumbnails::finishCapture(const QImage &image, bool hasContent)
{
    m_timeout.stop();
    const QString pageID = m_target;
    m_target.clear();
    ZundsDocument &document = m_window.document();
    ProjectState *state = ProjectFiles::of(document).projectState(document.activeOpenProjectID());
    if (state && !pageID.isEmpty()) {
        for (const pageObjPtr &page : state->pageData) {
            if (!page || page->pageId() != pageID)
                continue;
            QImage thumb;
            if (!image.isNull())
                thumb = createPageThumb(image, kThumbHeight, kThumbWidth, false);
            else if (!hasContent)
                thumb = applicationImage(QStringLiteral("empty-page-template"));
            // A capture that failed keeps the picture the page has.
            qCDebug(lcThumbs) << "Thumbnail of page" << pageID << (thumb.isNull() ? "kept" : "taken")
                              << "save waiting" << m_saveWaiting;
            if (!thumb.isNull()) {
                page->setThumbData(thumbJPEG(thumb));
                page->setThumbSize(QStringLiteral("%1,%2").arg(thumb.width()).arg(thumb.height()));
                emit thumbnailStored(pageID);
            }
        }
        // Only the save's own picture (taken after the save was asked for)
        // and a queue's count as up to date: a picture taken right after an
        // edit may show the page before the edit drew.
        if (m_saveWaiting || !m_queue.isEmpty() || !m_returnTo.isEmpty()) {
            m_dirty = false;
            document.dispatcher().state().pageThumbNeedsRefresh = false;
        }
    }
    const QList<std::function<void()>> waiting = std::exchange(m_afterCapture, {});
    for (const auto &done : waiting)
        done();
    captureNext();
}

void PreviewThumbnails::captureNext()
{
    while (!m_queue.isEmpty()) {
        if (auto *notice = qobject_cast<workingUIViewController *>(m_notice.data()); notice && m_queueTotal > 0)
            notice->progressBar()->setValue(int((m_queueTotal - m_queue.size()) * 100 / m_queueTotal));
        const QString next = m_queue.takeFirst();
        m_dirty = true;
        askCanvas(next);
        if (!m_target.isEmpty())
            return;
    }
    if (m_notice) {
        m_notice->hide();
        m_notice->deleteLater();
        m_notice.clear();
    }
    if (!m_returnTo.isEmpty()) {
        const QString page = std::exchange(m_returnTo, {});
        if (pageHooks().activePageID() != page)
            pageHooks().setActiveProjPage(page);
    }
    while (m_target.isEmpty() && !m_waiting.isEmpty())
        refreshThumbJS(m_waiting.takeFirst());
}

void PreviewThumbnails::refreshAllThumbs()
{
    if (!m_enabled || !m_dirty)
        return;
    QTimer::singleShot(500, this, &PreviewThumbnails::startRefreshAll);
}

void PreviewThumbnails::startRefreshAll()
{
    ZundsDocument &document = m_window.document();
    const ProjectState *state = ProjectFiles::of(document).projectState(document.activeOpenProjectID());
    if (!state || !m_dirty)
        return;
    if (!m_notice) {
        auto *notice = new workingUIViewController(&m_window);
        notice->setObjectName(QStringLiteral("thumbnailsWorkingNotice"));
        notice->setLoadingSheetLabel(tr("Project thumbnails are being updated, please wait."));
        const QSize area = m_window.size();
        notice->setGeometry(area.width() / 2 - 150, area.height() - 150, 300, 80);
        notice->show();
        notice->raise();
        m_notice = notice;
    }
    m_returnTo = pageHooks().activePageID();
    for (const pageObjPtr &page : state->pageData)
        if (page && !m_queue.contains(page->pageId()))
            m_queue << page->pageId();
    m_queueTotal = int(m_queue.size());
    if (m_target.isEmpty())
        captureNext();
}

void PreviewThumbnails::populateOldProjectPageThumbs()
{
    if (!m_enabled)
        return;
    ZundsDocument &document = m_window.document();
    const ProjectState *state = ProjectFiles::of(document).projectState(document.activeOpenProjectID());
    if (!state)
        return;
    if (m_returnTo.isEmpty())
        m_returnTo = pageHooks().activePageID();
    for (const pageObjPtr &page : state->pageData)
        if (page && page->thumbData().isEmpty() && !m_queue.contains(page->pageId()))
            m_queue << page->pageId();
    if (m_target.isEmpty())
        captureNext();
}

void PreviewThumbnails::refreshPageThumbIfPageActive()
{
    // The thumbnails show in the page navigator; while it is hidden the page
    // stays marked out of date, and the next save pictures it.
    const pageNavigator *navigator = m_window.findChild<pageNavigator *>();
    if (!navigator || !navigator->isVisible())
        return;
    refreshThumbJS(pageHooks().activePageID());
}

void PreviewThumbnails::captureBeforeSave(const QString &projectID, std::function<void()> done, int limitMs)
{
    ZundsDocument &document = m_window.document();
    qCDebug(lcThumbs) << "Before save: dirty" << m_dirty << "busy" << busy();
    // Marked out of date without an unsaved change too (a font or colour
    // choice of the page's look).
    const bool stale = m_dirty || document.dispatcher().state().pageThumbNeedsRefresh;
    if (!m_enabled || !stale || projectID != document.activeOpenProjectID()) {
        done();
        return;
    }
    auto once = std::make_shared<std::function<void()>>(std::move(done));
    auto finish = [this, once] {
        m_saveWaiting = false;
        if (*once)
            std::exchange(*once, {})();
    };
    QTimer::singleShot(limitMs, this, finish);
    // A capture of its own, begun after the save was asked for: one under
    // way may have pictured the page before its last edit showed.
    auto capture = [this, finish] {
        m_saveWaiting = true;
        m_afterCapture << finish;
        askCanvas(pageHooks().activePageID());
        if (m_target.isEmpty())
            finish();
    };
    if (busy())
        m_afterCapture << capture;
    else
        capture();
}

} // namespace zunds
