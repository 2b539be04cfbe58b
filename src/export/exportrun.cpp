/*
 * Carries one export from the first question to the canvas to the finished folder. ExportRun moves
 * from WaitingForBegin to WaitingForData, for CMS themes through WaitingForParts, then to
 * WaitingForPages and Writing, and ends Idle with `finished`; each answer handler first checks
 * that the run is still in its state. writeExportedSite does the file work on a pool thread with
 * its own copy of the request. The two sides meet in an ExportPageFeed, which the run fills with
 * batches while the writer uses them up, so writing overlaps with the canvas's answers. A site
 * without pages is written without a feed.
 */
#include "export/exportrun.h"

#include "code/codepages/codepagetext.h"

#include "cms/wordpress/wordpressfunctions.h"
#include "cms/wordpress/wordpresslivedata.h"
#include "export/exportfolder.h"
#include "export/exportthemes.h"
#include "model/text/jsliteral.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QUrl>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>

namespace zunds {

// Works in a staging folder and touches the target with swapIn as its last step, so every earlier
// return comes before the new files take the old ones' place. Called on a pool thread by
// ExportRun::writeSite, it reports only through `report`, the two callbacks and its result.
bool writeExportedSite(const ExportRequest &request, const PreExportValues &pre, const ExportData &data,
                       ExportReport &report, const ExportProgress &progress, std::shared_ptr<ExportPageFeed> feed,
                       const ExportPageProgress &pageProgress)
{
    ExportStaging::removeStale(request.folder);
    ExportStaging staging(request.folder);
    QString error;
    if (!staging.create(&error)) {
        report.errors << ExportProblem{request.folder, error};
        return false;
    }
    // A copy, because the request is const and the empty project fields are filled in here; values
    // the caller set are kept.
    ExportSnapshot snapshot = request.snapshot;
    if (!request.projectFilePath.isEmpty()) {
        const QFileInfo project(request.projectFilePath);
        if (snapshot.projectFolder.isEmpty())
            snapshot.projectFolder = project.absolutePath();
        if (snapshot.projectFileName.isEmpty())
            snapshot.projectFileName = project.fileName();
    }
    snapshot.exportFolder = QFileInfo(request.folder).absoluteFilePath();
    // An October theme: the site lives in its assets folder.
    const bool october = snapshot.exportType == QLatin1String("october");
    // The builder writes below `root`. For an October theme that is the staging folder's "assets",
    // while setThemeRoot gives it the folder above for the theme's own files.
    QString root = staging.path();
    if (october) {
        root += QStringLiteral("/assets");
        if (!QDir().mkpath(root)) {
            report.errors << ExportProblem{QStringLiteral("assets"), QStringLiteral("The theme's folders could not be made.")};
            return false;
        }
    }
    SiteBuilder builder(std::move(snapshot), pre, data, root);
    if (october)
        builder.setThemeRoot(staging.path());
    builder.setPageFeed(std::move(feed));
    builder.setPageProgress(pageProgress);
    if (!builder.build(report, progress))
        return false;
    // Taken after the build, when the list is complete: carryOver needs it to tell this run's
    // files from those of the last export. With replaceAll nothing is carried over.
    QSet<QString> written = builder.writtenFiles();
    if (!request.replaceAll) {
        // The folders each run fills anew keep nothing of the last one.
        // In an October theme they sit in its assets folder, pictures and
        // scripts under the theme's own names.
        QStringList renewed;
        for (const char *entry : {"js/", "css/", "img/", "vid/", "audio/", "downloads/", "style.css", "all.css"})
            renewed << QString::fromLatin1(entry);
        if (october) {
            renewed << QStringLiteral("images/") << QStringLiteral("javascript/");
            // Runs after the two October names are added, so "js/" becomes "assets/js/" and
            // "images/" becomes "assets/images/", the paths as seen from the staging folder rather
            // than from `root`.
            for (QString &entry : renewed)
                entry.prepend(QStringLiteral("assets/"));
        }
        staging.carryOver(written, renewed);
    }
    if (!staging.swapIn(&error)) {
        report.errors << ExportProblem{request.folder, error};
        return false;
    }
    return true;
}

ExportRun::ExportRun(ScriptSender send, ScriptAsker ask, QObject *parent)
    : QObject(parent)
    , m_send(std::move(send))
    , m_ask(std::move(ask))
{
    // Lets an ExportReport travel through queued signal connections, as `finished` carries one.
    qRegisterMetaType<zunds::ExportReport>();
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // Only states that wait for the canvas can time out; a timer that fires while the run is
        // writing or idle does nothing.
        if (m_state == State::WaitingForBegin || m_state == State::WaitingForData || m_state == State::WaitingForParts
            || m_state == State::WaitingForPages)
            fail(QString(), QStringLiteral("The canvas did not answer within %1 seconds. Nothing was exported; "
                                           "the previous export is unchanged.")
                                .arg(m_timeoutMs / 1000));
    });
}

// The writer is not waited for. It holds copies and shared pointers of what it uses, and its calls
// back into the run test a QPointer first.
ExportRun::~ExportRun()
{
    // A writer waiting for pages that will not come stops.
    if (m_feed)
        m_feed->fail();
}

// All refusals come before the first member is changed or the canvas is sent anything, so a false
// return leaves the run as it was. True means only that the export has begun; its outcome comes
// with `finished`.
bool ExportRun::start(ExportRequest request, QString *error)
{
    if (running()) {
        *error = QStringLiteral("An export is already running.");
        return false;
    }
    if (const auto problem = exportFolderProblem(request.folder, request.projectFilePath, request.homeFolder,
                                                 request.supportFolder)) {
        *error = *problem;
        return false;
    }
    // "Replace all" may only remove a folder an export wrote, or an empty one.
    const QDir existing(request.folder);
    // A missing folder passes. Hidden and system entries count as content, so a folder holding
    // only a hidden file is not treated as empty.
    if (request.replaceAll && existing.exists() && !isExportFolder(request.folder)
        && !existing.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        *error = QStringLiteral("The folder %1 holds files that Zunds did not export. Choose an empty folder, or "
                                "keep its files with \"Replace updated files only\".")
                     .arg(QDir::toNativeSeparators(request.folder));
        return false;
    }
    m_request = std::move(request);
    // Answers still on their way from an earlier run carry the old number and are dropped in
    // ask().
    ++m_runNumber;
    m_feed.reset();
    m_failure.reset();
    m_askWhenRoom = false;
    emit labelChanged(QStringLiteral("Begin Export"));
    emit progressChanged(0, 0);
    // The state is set before the scripts go out, so an answer that comes back at once already
    // finds the run waiting. The page answers this one by posting a message, whose body goes to
    // processExportBegin, not through ask().
    waitForAnswer(State::WaitingForBegin);
    m_send(QStringLiteral("$('#doc-root').removeClass('wireframe-mode outline-mode');"));
    m_send(preExportScript());
    return true;
}

// Restarts the timer for every question, so the limit applies to each answer and not to the export
// as a whole.
void ExportRun::waitForAnswer(State next)
{
    m_state = next;
    m_timeout.start(m_timeoutMs);
}

// The counterpart of what processExportBegin sends: RDAE follows SCDFE, and RDFTO follows the
// ADFTO of an October export. It is sent once the canvas has nothing more to hand over, or when
// the run gives up on it.
void ExportRun::resetCanvas()
{
    m_send(QStringLiteral("RDAE(%1)").arg(jsLiteral(m_request.snapshot.settings.lazyLoad ? QStringLiteral("1")
                                                                                       : QStringLiteral("0"))));
    if (m_request.snapshot.exportType == QLatin1String("october"))
        m_send(QStringLiteral("RDFTO()"));
    emit canvasReleased();
}

// Ends the run in one of two ways. Without a feed no writer is running and `finished` is emitted
// here. With one, the reason is kept in m_failure and `finished` comes from writeSite's watcher,
// so that no new run can start while the old writer still works on the folder.
void ExportRun::fail(const QString &file, const QString &reason)
{
    m_timeout.stop();
    // Read before the state changes below. In WaitingForBegin the canvas has not been prepared for
    // the export yet, so there is nothing to reset.
    const bool wasAsking = m_state == State::WaitingForData || m_state == State::WaitingForParts
                        || m_state == State::WaitingForPages;
    m_waitingData.reset();
    m_askWhenRoom = false;
    if (wasAsking)
        resetCanvas();
    if (m_feed) {
        // The writer is running: it stops at the pages it waits for, and the
        // run ends, with this reason, once it has.
        m_failure = ExportProblem{file, reason};
        m_feed->fail();
        // Leaves the waiting states, so a late batch is ignored and the watcher does not reset the
        // canvas a second time.
        m_state = State::Writing;
        return;
    }
    m_state = State::Idle;
    ExportReport report;
    report.errors << ExportProblem{file, reason};
    emit finished(false, report, m_request.folder);
}

void ExportRun::processExportBegin(const QString &body)
{
    // A message that comes twice, or without a running export, is ignored.
    if (m_state != State::WaitingForBegin)
        return;
    m_pre = parsePreExport(body);
    emit labelChanged(QStringLiteral("Generating Files"));
    const ExportSnapshot &s = m_request.snapshot;
    QStringList ids;
    for (const ExportPage &page : s.pages)
        ids << page.id;
    // Set before any script is sent, and it starts the timer: the canvas's work on the scripts
    // below counts towards the same limit as the data request.
    waitForAnswer(State::WaitingForData);
    if (s.exportType == QLatin1String("wordpress")) {
        // The canvas names the theme's post types in its loops, and the logo
        // customizer in its images.
        QStringList types;
        for (const QVariant &record : s.wordpress.customPosts)
            types << wordpressPostTypeSlug(record.toMap().value(QStringLiteral("name")).toString());
        m_send(QStringLiteral("customPostTypes = %1;").arg(jsLiteral(types.join(QStringLiteral("', '")))));
        m_send(QStringLiteral("includeLogoCustomizer = %1;").arg(s.wordpress.logoCustomizer ? 1 : 0));
    }
    if (s.previewExport) {
        m_send(QStringLiteral("appPreviewMode = true;"));
        // A WordPress project's loops show as many items as its site has.
        if (s.wordpress.simulate) {
            WordpressLiveData live;
            live.site = s.wordpress.simulation.site;
            live.postGroups = s.wordpress.simulation.postGroups;
            live.menuItems = s.wordpress.simulation.menuItems;
            live.widgets = s.wordpress.simulation.widgets;
            for (const QString &script : wordpresslive::previewSimScripts(live))
                m_send(script);
        }
    }
    if (s.exportType == QLatin1String("october"))
        m_send(QStringLiteral("ADFTO()"));
    // Sent in both cases, so that a 1 from an earlier export does not stay in force on the page.
    m_send(QStringLiteral("automateImgDimensions = Boolean(Number(%1));").arg(s.automateImgDimensions ? 1 : 0));
    if (s.automateImgDimensions) {
        // The style rules the site carries beside the canvas's own: the
        // canvas weighs them too before it gives an image its size. The
        // attached sheets are read with the checks of the site's writing.
        QStringList css{s.docAdditionalCSSCode};
        // Reading the sheets takes a builder of the whole site (its links
        // for every page): only when a sheet is attached.
        const auto isSheet = [](const ExportAttachment &a) { return a.name.endsWith(QLatin1String(".css"), Qt::CaseInsensitive); };
        bool sheetsAttached = std::any_of(s.attachments.cbegin(), s.attachments.cend(), isSheet);
        for (const ExportPage &page : s.pages)
            sheetsAttached = sheetsAttached || std::any_of(page.attachments.cbegin(), page.attachments.cend(), isSheet);
        // The builder is a throwaway: it gets empty export data and no root, and is used only to
        // read the sheets. The snapshot is passed as a copy.
        if (sheetsAttached)
            css += SiteBuilder(s, m_pre, ExportData{}, QString()).attachedStyleSheets();
        QStringList code{s.headerCodeGlobal, s.footerCodeGlobal, s.docStartCodeGlobal, s.docEndCodeGlobal};
        for (const ExportPage &page : s.pages)
            code << page.headerCode << page.footerCode << page.docStartCode << page.docEndCode;
        for (const auto &widget : s.codeWidgets)
            code << widget.second;
        // Empty entries go first, so that a site without styles or code of its own sends nothing.
        css.removeAll(QString());
        code.removeAll(QString());
        // Each sheet parsed on its own: an unclosed rule in one swallows
        // nothing of the next.
        QStringList sheets;
        for (const QString &sheet : std::as_const(css))
            sheets << jsLiteral(sheet);
        if (!css.isEmpty() || !code.isEmpty())
            m_send(QStringLiteral("exportSiteStyles([%1], %2);")
                       .arg(sheets.join(QLatin1Char(',')), jsLiteral(code.join(QLatin1Char('\n')))));
    }
    // The home page id goes out as a bare number: "12" becomes 12, and an id that is not a number
    // becomes 0.
    m_send(QStringLiteral("SCDFE(%1,%2,%3, %4)")
               .arg(jsLiteral(s.settings.lazyLoad ? QStringLiteral("1") : QStringLiteral("0")), jsLiteral(QString()),
                    jsLiteral(QString()), QString::number(s.homePageID.toLongLong())));
    const bool webp = s.settings.generateWebP && !s.previewExport;
    // Class values are needed only to choose among icon font sets. As `streamed` requires them to
    // be off, the two are never requested together.
    const bool classValues = !s.iconFontSets.isEmpty();
    // The pages can be cleaned while the first are written when nothing
    // written before them depends on what the pages use: no CMS theme, no
    // icon fonts chosen by the pages' classes, no media attachments (they
    // take the names the used files leave).
    const bool streamed = !exportTypeHasContentParts(s.exportType) && !classValues && s.mediaAttachments.isEmpty();
    // A site that loads jQuery whatever its pages say needs no look at them.
    bool jqueryAnyway = !s.bootstrap5() || m_pre.formsUsed || s.settings.includeJquery
                     || s.docAdditionalJSCode.contains(QStringLiteral("$(")) || s.docAdditionalJSCode.contains(QStringLiteral("jQuery("));
    for (const ExportPage &page : s.pages)
        jqueryAnyway = jqueryAnyway || page.headerCode.contains(QStringLiteral("$(")) || page.footerCode.contains(QStringLiteral("$("));
    // The page ids go out in the snapshot's order, which is the order the batches of markup are
    // counted in.
    ask(exportDataExpression(s.exportType, ids.join(QLatin1Char(',')), s.homePageID, webp, m_pre.formsUsed,
                             classValues, streamed, jqueryAnyway),
        &ExportRun::takeExportData);
    if (m_pre.formsUsed)
        emit formsUsed();
}

// Wraps the answer so that it reaches `take` only if this object still exists and is still in the
// same run. Whether the answer fits the current state is left to `take` itself.
void ExportRun::ask(const QString &script, void (ExportRun::*take)(const QVariant &))
{
    QPointer<ExportRun> self(this);
    const quint64 run = m_runNumber;
    m_ask(script, [self, run, take](const QVariant &answer) {
        if (self && self->m_runNumber == run)
            (self.data()->*take)(answer);
    });
}

void ExportRun::takeExportData(const QVariant &answer)
{
    if (m_state != State::WaitingForData)
        return;
    QString error;
    std::optional<ExportData> data = parseExportData(answer, m_request.snapshot.exportType, &m_pageCount, &error);
    if (!data) {
        fail(QString(), error);
        return;
    }
    // CMS themes need a second answer before writing. The data waits in m_waitingData, and the
    // page count is already in m_pageCount.
    if (exportTypeHasContentParts(m_request.snapshot.exportType)) {
        m_waitingData = std::move(*data);
        waitForAnswer(State::WaitingForParts);
        ask(exportContentPartsScript(m_request.snapshot.exportType), &ExportRun::takeContentParts);
        return;
    }
    startWriting(std::move(*data));
}

// The member of the same name as the free reader, hence the zunds:: below. Taking the data out of
// m_waitingData first means it is used at most once.
void ExportRun::takeContentParts(const QVariant &answer)
{
    if (m_state != State::WaitingForParts || !m_waitingData)
        return;
    ExportData data = std::move(*m_waitingData);
    m_waitingData.reset();
    QString error;
    if (!zunds::takeContentParts(answer, data, &error)) {
        fail(QString(), error);
        return;
    }
    startWriting(std::move(data));
}

// Reached from three handlers and decides how the pages get to the writer. With no pages and a
// streamed answer it fetches the tail first and is called again by takeTailBeforeWriting; with no
// pages otherwise it writes at once; with pages it starts the writer with a feed and then asks for
// batches.
void ExportRun::startWriting(ExportData data)
{
    m_streamed = data.pagesStreamed;
    if (m_streamed && m_pageCount == 0) {
        // No page to stream: the used files first, then as without pages.
        m_waitingData = std::move(data);
        waitForAnswer(State::WaitingForPages);
        ask(exportPagesTailScript(), &ExportRun::takeTailBeforeWriting);
        return;
    }
    if (m_streamed) {
        // Only the areas after the pages are in these yet: the lists follow the pages.
        for (QStringList *list : {&data.images, &data.videos, &data.downloads, &data.audio, &data.sitemapAssets})
            list->clear();
    }
    // Has to come before writeSite, which copies m_request: what is added to the snapshot
    // afterwards does not reach the writer.
    prepareSnapshot(data);
    if (m_pageCount == 0) {
        m_timeout.stop();
        resetCanvas();
        writeSite(m_pre, std::move(data), {});
        return;
    }
    // The writer starts now; the pages follow it.
    // A few batches held keep the writer going while the next comes over.
    auto feed = std::make_shared<ExportPageFeed>(m_pageCount, 8 * kExportPageBatchCharacters);
    QPointer<ExportRun> self(this);
    const quint64 run = m_runNumber;
    // Set before the writer starts, so no request for more is missed. It may be called on the
    // writer's thread, therefore it only queues a call to the run's own thread.
    feed->setWanted([self, run] {
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, run] {
                // Checked again on delivery, because the run may have failed, ended or been
                // started anew since the call was queued. m_askWhenRoom keeps two requests from
                // being open at once.
                if (self && self->m_runNumber == run && self->m_askWhenRoom && self->m_state == State::WaitingForPages) {
                    self->m_askWhenRoom = false;
                    self->askForPages();
                }
            },
            Qt::QueuedConnection);
    });
    m_feed = feed;
    writeSite(m_pre, std::move(data), feed);
    // writeSite has just set Writing; this puts the state back to waiting, without which takePages
    // would drop every batch.
    m_state = State::WaitingForPages;
    askForPages();
}

void ExportRun::askForPages()
{
    // With the feed full, the run waits for the writer and not for the canvas, so the timer stops.
    // A wake-up that comes between the test and the flag is not lost: it is queued and runs only
    // after this method has returned.
    if (!m_feed->wantsMore()) {
        m_timeout.stop();
        m_askWhenRoom = true;
        return;
    }
    waitForAnswer(State::WaitingForPages);
    ask(exportPageBatchScript(), &ExportRun::takePages);
}

void ExportRun::takePages(const QVariant &answer)
{
    if (m_state != State::WaitingForPages)
        return;
    QStringList pages;
    QString error;
    // When the batch reads well but the feed refuses it, `error` is still empty, and the general
    // message below stands in.
    if (!takePageBatch(answer, pages, &error) || !m_feed->add(pages)) {
        fail(QString(), error.isEmpty() ? QStringLiteral("The canvas's export data could not be read.") : error);
        return;
    }
    // With 20 pages and batches of 8, the counts 8 and 16 ask again and 20 goes on.
    if (m_feed->received() < m_pageCount) {
        askForPages();
        return;
    }
    // A streamed request has one more answer to come. The feed's user cannot finish before the
    // used files are known, so the state stays WaitingForPages.
    if (m_streamed) {
        waitForAnswer(State::WaitingForPages);
        ask(exportPagesTailScript(), &ExportRun::takePagesTail);
        return;
    }
    // Every page is over: the canvas is itself again, the writer finishes.
    m_timeout.stop();
    m_state = State::Writing;
    resetCanvas();
}

void ExportRun::takePagesTail(const QVariant &answer)
{
    if (m_state != State::WaitingForPages || !m_feed)
        return;
    ExportPagesTail tail;
    QString error;
    if (!zunds::takePagesTail(answer, tail, &error)) {
        fail(QString(), error);
        return;
    }
    // The writer works on its own copy of the snapshot, so copies found now have to travel in the
    // tail. Comparing with the state before picks out just the new or changed ones: a path not
    // there before compares as empty text, and resolveAssetPath never stores an empty one.
    const QHash<QString, QString> before = m_request.snapshot.workingCopies;
    prepareUsedFiles({&tail.images, &tail.videos, &tail.downloads, &tail.audio});
    for (auto it = m_request.snapshot.workingCopies.cbegin(); it != m_request.snapshot.workingCopies.cend(); ++it)
        if (before.value(it.key()) != it.value())
            tail.workingCopies.insert(it.key(), it.value());
    m_feed->setTail(tail);
    m_timeout.stop();
    m_state = State::Writing;
    resetCanvas();
}

// For a streamed answer with no pages: the tail's lists go straight into the data, as no feed will
// carry them.
void ExportRun::takeTailBeforeWriting(const QVariant &answer)
{
    if (m_state != State::WaitingForPages || !m_waitingData)
        return;
    ExportData data = std::move(*m_waitingData);
    m_waitingData.reset();
    ExportPagesTail tail;
    QString error;
    if (!zunds::takePagesTail(answer, tail, &error)) {
        fail(QString(), error);
        return;
    }
    // Without this, startWriting would see a streamed request with no pages again and ask for the
    // tail over and over.
    data.pagesStreamed = false;
    data.pagesCallJquery = tail.pagesCallJquery;
    data.images = tail.images;
    data.videos = tail.videos;
    data.downloads = tail.downloads;
    data.audio = tail.audio;
    data.sitemapAssets = tail.sitemapAssets;
    startWriting(std::move(data));
}

// Completes the snapshot and the file lists before the writer copies them. For a streamed request
// the lists are empty here, and takePagesTail prepares the real ones.
void ExportRun::prepareSnapshot(ExportData &data)
{
    // Code pages are not on the canvas: the themes their code names are
    // carried too.
    QStringList codes;
    for (const ExportPage &page : std::as_const(m_request.snapshot.pages))
        if (page.type == QLatin1String("code"))
            codes << page.pageCode;
    for (const QString &theme : collectPageCodeResources(codes, false, {}).themes)
        if (!data.themeIDs.contains(theme))
            data.themeIDs << theme;
    // Comes after the loop above, so that themes named only by code pages are added to the
    // snapshot as well.
    addUsedThemesToSnapshot(m_request.snapshot, data.themeIDs);
    prepareUsedFiles({&data.images, &data.videos, &data.downloads, &data.audio});
    if (m_request.resolveAssetPath)
        for (const QString &path : std::as_const(m_request.snapshot.projectAssetPaths))
            resolveAssetPath(path);
}

// Callers test m_request.resolveAssetPath first, as calling an empty function would throw. A path
// that resolves to itself or to nothing gets no entry.
void ExportRun::resolveAssetPath(const QString &path)
{
    const QString resolved = m_request.resolveAssetPath(path);
    if (!resolved.isEmpty() && resolved != path)
        m_request.snapshot.workingCopies.insert(path, resolved);
}

// Changes the lists in place. "pics/b.png", left over from splitting "/pics/a.png,/pics/b.png",
// becomes "/pics/b.png" again, while "img/b.png" and web addresses stay as they are.
void ExportRun::prepareUsedFiles(std::initializer_list<QStringList *> lists)
{
    // The list split takes the "/" of absolute paths; put it back.
    for (QStringList *list : lists) {
        for (QString &entry : *list) {
            if (!entry.startsWith(QLatin1Char('/')) && !entry.startsWith(QStringLiteral("http"))
                && !entry.startsWith(QStringLiteral("img/")) && !entry.startsWith(QStringLiteral("vid/")))
                entry.prepend(QLatin1Char('/'));
        }
    }
    // A second pass, since the lookup needs the repaired paths. The copies are keyed by the
    // decoded file path, not by the entry as the page wrote it.
    if (m_request.resolveAssetPath)
        for (const QStringList *list : lists)
            for (const QString &entry : *list)
                resolveAssetPath(usedFilePath(entry));
}

// Starts the writer and returns at once. The report is shared: the writer fills it, and the
// handler below reads it only after the future has finished.
void ExportRun::writeSite(PreExportValues pre, ExportData data, std::shared_ptr<ExportPageFeed> feed)
{
    m_state = State::Writing;
    emit labelChanged(QStringLiteral("Writing Files"));
    auto report = std::make_shared<ExportReport>();
    QPointer<ExportRun> self(this);
    ExportRequest request = m_request;
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, report] {
        bool ok = watcher->result();
        watcher->deleteLater();
        // A build that fails early also ends up here. The canvas is still prepared for the export
        // then, so it is reset now.
        if (m_state == State::WaitingForPages) {
            // Written before the canvas handed over pages no file needed.
            m_timeout.stop();
            resetCanvas();
        }
        // Idle is set and the feed released before `finished` is emitted, so a slot connected to
        // it can start the next export.
        m_state = State::Idle;
        m_askWhenRoom = false;
        m_feed.reset();
        if (m_failure) {
            // The canvas failed while the pages were on their way.
            ok = false;
            // Replaces the writer's own messages, which would only tell of pages that never came,
            // with the cause.
            report->errors = {*m_failure};
            report->warnings.clear();
            m_failure.reset();
        }
        emit labelChanged(QStringLiteral("Finishing Up Export"));
        emit finished(ok, *report, m_request.folder);
    });
    // The latest page count, packed (written << 32 | total); a call is
    // queued only when none is on its way, and it shows the count as it
    // stands then.
    auto pages = std::make_shared<std::atomic<quint64>>(0);
    auto pagesQueued = std::make_shared<std::atomic<bool>>(false);
    // Everything is captured by value or shared pointer, so the writer reads no member of the run
    // from its thread.
    watcher->setFuture(QtConcurrent::run([request, pre, data = std::move(data), report, self, feed, pages, pagesQueued] {
        return writeExportedSite(
            request, pre, data, *report,
            [self](int done, int total) {
                if (!self)
                    return;
                // Signals are emitted from the run's thread, so each step is queued there, and the
                // pointer is tested again when the call arrives.
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, done, total] {
                        if (self)
                            emit self->progressChanged(done, total);
                    },
                    Qt::QueuedConnection);
            },
            feed,
            [self, pages, pagesQueued](int written, int total) {
                // Both counts share one value, so a reader never sees the written count of one
                // call with the total of another: 3 of 20 is stored as 3 × 4,294,967,296 + 20 =
                // 12,884,901,908.
                pages->store(quint64(quint32(written)) << 32 | quint32(total));
                if (!self || pagesQueued->exchange(true))
                    return;
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, pages, pagesQueued] {
                        // Cleared before the count is read. A count stored after the read then
                        // finds the flag down and queues its own call; in the opposite order the
                        // last count could go unshown.
                        pagesQueued->store(false);
                        const quint64 now = pages->load();
                        if (self)
                            emit self->pagesWritten(int(now >> 32), int(now & 0xffffffffu));
                    },
                    Qt::QueuedConnection);
            });
    }));
}

} // namespace zunds
