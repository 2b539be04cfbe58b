/*
 * Builds a whole website on disk from a snapshot of a project and the data its canvas gave. The
 * constructor settles addresses, tidies CSS and notes known assets; build then drives everything
 * in a fixed order, since later stages read what earlier ones wrote. Output goes through
 * writeBytes, which records written names and errors, and members such as the Bootstrap, jQuery
 * and style sheet names carry each stage's results to the combining and linking code. Pages may
 * also arrive as a stream, and then the asset lists come only after the last page, through
 * takeStreamedTail.
 */
#include "export/sitebuilder.h"

#include "model/text/displaytexts.h"
#include "cms/october/octobertransforms.h"
#include "cms/wordpress/wordpresstransforms.h"

#include "interactions/panels/interactiontables.h"

#include <QJsonDocument>

#include "export/exportfolder.h"
#include "export/exportthemes.h"
#include "export/minify.h"
#include "export/sitescripts.h"
#include "model/text/csstidy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace zunds {

namespace {

// Turns content into a short number from 0 to 9999, used after the question mark in cache-busted
// names. The first four SHA-1 bytes are read as one big-endian number and reduced: empty content
// has a digest that begins da 39 a3 ee, which is 3661210606 and gives 606. Two contents can share
// a number, so it marks a change and does not identify a file.
quint32 contentNumber(const QByteArray &bytes)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    // Each byte goes through quint8 first: where char is signed, a byte of 0x80 or more would be
    // sign-extended and its high bits would spoil the bytes beside it.
    const quint32 v = (quint32(quint8(digest[0])) << 24) | (quint32(quint8(digest[1])) << 16)
                    | (quint32(quint8(digest[2])) << 8) | quint32(quint8(digest[3]));
    return v % 10000;
}

// An empty result can mean an empty file or one that could not be opened; only ok tells them
// apart, so callers that must report a missing file pass it.
QByteArray readAll(const QString &path, bool *ok = nullptr)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? f.readAll() : QByteArray();
}

} // namespace

// Once the initializer list has moved the snapshot into m_s, the later initializers read m_s and
// not the parameter. Clean addresses are switched off for previews as well as for October, and
// m_links and m_cleanURL must be given the same condition, or links and written pages would
// disagree.
SiteBuilder::SiteBuilder(ExportSnapshot snapshot, PreExportValues pre, ExportData data, QString root)
    : m_s(std::move(snapshot))
    , m_pre(std::move(pre))
    , m_data(std::move(data))
    , m_root(QDir::cleanPath(std::move(root)))
    // An October theme's pages are files October routes by their own
    // address: no page gets a folder of its own.
    , m_links(m_s, m_s.settings.cleanURL && !m_s.previewExport && m_s.exportType != QLatin1String("october"))
    , m_cleanURL(m_s.settings.cleanURL && !m_s.previewExport && m_s.exportType != QLatin1String("october"))
{
    // The canvas keeps some properties under editor-only names; the site
    // gets the standard ones, without the classes' empty rules.
    m_data.siteCSS = tidyCSS(m_data.siteCSS, m_s.classNames);
    m_data.trailingCSS = tidyCSS(m_data.trailingCSS, m_s.classNames);
    // Paths are kept in canonical form, so one file reached through a symbolic link or a relative
    // path counts as one entry. A file that does not exist has an empty canonical path and is left
    // out.
    for (const QString &path : m_s.projectAssetPaths + m_s.alwaysExportAssets + m_s.workingCopies.values()) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty())
            m_registeredAssets.insert(canonical);
    }
    for (const QString &path : std::as_const(m_s.chosenAttachments)) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty())
            m_chosenAttachments.insert(canonical);
    }
    if (!m_s.siteWebAddress.isEmpty())
        m_meta.baseAddress = checkBaseURL(m_s.siteWebAddress);
    m_meta.siteName = m_s.siteName;
    m_meta.twitterUserName = m_s.twitterUserName;
    m_meta.facebookAdminUserName = m_s.facebookAdminUserName;
    m_meta.facebookAppID = m_s.facebookAppID;
    m_meta.global = {m_s.socialCardTitle, m_s.socialCardDesc, m_s.socialCardImgPath, m_s.facebookCardImgPath};
}

// Joins the two parts with no separator of its own, so any slash between them has to come from the
// base address or from the page's path.
QString SiteBuilder::pageAddress(const QString &pageID) const
{
    return m_meta.baseAddress + m_links.urlPath(pageID);
}

// Searches the pages in order and gives null for an unknown ID. The pointer leads into m_s.pages,
// so it holds only while that list is left unchanged.
const ExportPage *SiteBuilder::exportPage(const QString &pageID) const
{
    for (const ExportPage &page : m_s.pages)
        if (page.id == pageID)
            return &page;
    return nullptr;
}

QString SiteBuilder::resource(const QString &relative) const
{
    return m_s.resourceRoot + QStringLiteral("/export/") + relative;
}

// Counts one unit of work and reports it. The count may pass the estimate in m_total, so the
// reported value is capped and the caller never sees more than the whole.
void SiteBuilder::step()
{
    ++m_done;
    if (m_progress)
        m_progress(qMin(m_done, m_total), m_total);
}

// Writes one file below the given root without touching the report or the list of written names,
// which is writeBytes' part. On failure it fills error, which must not be null, and returns false;
// a write that breaks off part way leaves a shortened file behind.
bool SiteBuilder::writeFileInto(const QString &root, const QString &relative, const QByteArray &bytes, QString *error)
{
    // Checked before the path is put together, so a refused name creates neither a folder nor a
    // file.
    if (!isConfinedPath(relative)) {
        *error = QStringLiteral("The path would leave the export folder.");
        return false;
    }
    const QString path = root + QLatin1Char('/') + relative;
    const QString folder = QFileInfo(path).path();
    // Looked at before it is made: making a folder that is there still
    // locks its parent, which the page writers all share.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        *error = QStringLiteral("The folder could not be created.");
        return false;
    }
    QFile f(path);
    // A short write counts as a failure. The flush belongs to the test: Qt buffers writes, and a
    // full disk might otherwise show only when the file closes, where nobody would see the error.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
        *error = f.errorString();
        return false;
    }
    // Works on the system's file handle, so it has to follow the flush; before it, bytes could
    // still sit in Qt's own buffer.
    startWriteback(f.handle());
    return true;
}

// The common way out for files below m_root. A failure goes into the report's errors, which makes
// build return false at its end, while the calling stage carries on. It needs m_report, which
// build sets, so it must not be called before build has begun.
bool SiteBuilder::writeBytes(const QString &relative, const QByteArray &bytes)
{
    QString error;
    if (!writeFileInto(m_root, relative, bytes, &error)) {
        m_report->errors << ExportProblem{relative, error};
        return false;
    }
    m_written.insert(relative);
    ++m_report->filesWritten;
    return true;
}

bool SiteBuilder::writeText(const QString &relative, const QString &text)
{
    return writeBytes(relative, text.toUtf8());
}

// Two kinds of failure are kept apart: an unreadable source gives at most a warning and leaves the
// export valid, while a target that cannot be written becomes an error through writeBytes. On
// success the source is remembered under the target's name. The whole file passes through memory.
bool SiteBuilder::copyFile(const QString &source, const QString &relative, bool warnIfMissing)
{
    bool ok = false;
    const QByteArray bytes = readAll(source, &ok);
    if (!ok) {
        if (warnIfMissing)
            m_report->warnings << ExportProblem{relative, QStringLiteral("The file %1 could not be read.").arg(source)};
        return false;
    }
    if (!writeBytes(relative, bytes))
        return false;
    m_copiedFrom.insert(relative, source);
    return true;
}

// Makes a written file's name fit for an address. Only the name is percent-encoded, with its
// slashes kept; the query from cacheBust is cut off by length and added afterwards, or its
// question mark would be encoded too. With content number 2345, "img/my photo.jpg" becomes
// "img/my%20photo.jpg?2345".
QString SiteBuilder::siteLink(const QString &relative) const
{
    const QString busted = cacheBust(relative);
    return QString::fromUtf8(QUrl::toPercentEncoding(relative, "/")) + busted.mid(relative.size());
}

// Adds the content number as a query, so browsers fetch a file again once its content changes.
// Previews get it whatever the setting says. The number is worked out once for each name and then
// kept, so a file must have its final content before its name is first asked for.
QString SiteBuilder::cacheBust(const QString &relative) const
{
    if (!m_s.settings.cacheBust && !m_s.previewExport)
        return relative;
    // Held during the read as well, so threads that ask for the same name at once cause one read
    // and get the same answer.
    QMutexLocker lock(&m_bustedNamesMutex);
    auto known = m_bustedNames.constFind(relative);
    if (known != m_bustedNames.constEnd())
        return *known;
    const QByteArray bytes = readAll(m_root + QLatin1Char('/') + relative);
    const QString busted = relative + QLatin1Char('?') + QString::number(contentNumber(bytes));
    m_bustedNames.insert(relative, busted);
    return busted;
}

// Runs the export and returns true only when no error was reported; warnings do not count. A
// missing page template or a failed stream tail ends it early, other failures are collected while
// the remaining stages run. The report is kept by pointer and must stay alive for the whole call.
bool SiteBuilder::build(ExportReport &report, const ExportProgress &progress)
{
    m_report = &report;
    m_progress = progress;
    bool ok = false;
    m_template = QString::fromUtf8(readAll(resource(QStringLiteral("page-template.html")), &ok)).split(QStringLiteral("/**/"));
    // Padding makes pieces 0 to 10 exist even when the template holds fewer markers, so they can
    // be read by index.
    while (m_template.size() < 11)
        m_template << QString();
    if (!ok) {
        report.errors << ExportProblem{QStringLiteral("page-template.html"),
                                       QStringLiteral("The program's page template is missing; reinstall Zunds.")};
        return false;
    }
    // The interactions' functions, and the files their rules offer and play.
    {
        // The sample sound is filled in on a copy, so the default reaches the interactions while
        // m_s keeps what the project chose.
        ExportSnapshot run = m_s;
        const QString sample = resource(QStringLiteral("video/audio-sample.wav"));
        if (run.sampleSound.isEmpty() && QFileInfo::exists(sample))
            run.sampleSound = sample;
        // Has to come before writeFrameworkFiles, which puts these functions into the site script,
        // and before the total is counted and the assets are written, since the files the rules
        // name join the lists just below.
        m_interactions = siteInteractions(run, m_links, m_cleanURL);
        for (const QString &file : std::as_const(m_interactions.downloads))
            if (!m_data.downloads.contains(file))
                m_data.downloads << file;
        for (const QString &file : std::as_const(m_interactions.sounds))
            if (!m_data.audio.contains(file))
                m_data.audio << file;
    }
    // The fixed 6 are the calls to step made directly in this method; the rest is one unit for
    // each page and listed file. With 3 pages, 10 images and nothing else listed the total is 19.
    m_total = 6 + int(m_data.validPageIDs.size() + m_data.images.size() + m_data.videos.size()
                      + m_data.downloads.size() + m_data.audio.size() + m_s.alwaysExportAssets.size());
    // jQuery: Bootstrap 4 needs it; with Bootstrap 5 only a site whose
    // markup or code calls it. Each text is looked at on its own: joined, a
    // large site's pages would be copied once more only to be searched.
    auto callsJquery = [](const QString &text) {
        // A plain text search, so it may also hit a comment or a string. That errs on the harmless
        // side: the site then carries jQuery without need.
        return text.contains(QStringLiteral("$(")) || text.contains(QStringLiteral("jQuery("));
    };
    m_needsJquery = !m_s.bootstrap5() || m_pre.formsUsed || m_s.settings.includeJquery || m_data.pagesCallJquery
                 || callsJquery(m_data.topMarkup) || callsJquery(m_data.bottomMarkup)
                 || callsJquery(m_s.docAdditionalJSCode)
                 || std::any_of(m_data.pageMarkup.cbegin(), m_data.pageMarkup.cend(), callsJquery);
    for (const ExportPage &page : m_s.pages)
        if (page.headerCode.contains(QStringLiteral("$(")) || page.footerCode.contains(QStringLiteral("$(")))
            m_needsJquery = true;
    // Asked only when nothing before it called for jQuery. The answer must be final before
    // writeFrameworkFiles, which copies the library, and before the pages are written.
    if (!m_needsJquery)
        m_needsJquery = attachmentScriptsUseJquery();

    m_finishing.recaptchaSiteKey = m_s.recaptchaSiteKey;
    m_finishing.protectImages = m_s.protectAllImages;
    m_finishing.lazyLoad = m_s.settings.lazyLoad;
    // The canvas's own lists, taken before later stages can add to those in m_data. With streamed
    // pages takeStreamedTail replaces them.
    m_finishing.usedImages = m_data.images;
    m_finishing.usedVideos = m_data.videos;
    m_finishing.codeWidgets = m_s.codeWidgets;
    m_finishing.supportFolder = m_s.supportFolder;

    writeFrameworkFiles();
    step();
    // Files first: the style sheet and the pages name only what was written.
    writeAttachments();
    writeComponentTemplates();
    // Pages cleaned as they come name their used files after the last one:
    // those are written after the pages (pages that show what they are wait
    // for them).
    m_streamed = m_feed && m_data.pagesStreamed && m_s.exportType != QLatin1String("wordpress")
              && m_s.exportType != QLatin1String("october");
    // When streaming, the used files are not known yet, so only the favicon can be written here;
    // the assets follow in takeStreamedTail, which calls the same two methods as the other branch.
    if (m_streamed) {
        writeFavicon();
    } else {
        writeAssets();
        keepAssetsStoredInTheExport();
    }
    writeLocalFonts();
    writeIconFonts();
    // A style sheet that offers WebP copies of its background images names
    // the copies the used images gave: those come first.
    if (m_streamed && m_s.settings.generateWebP && !m_s.previewExport
        && (m_data.siteCSS.contains(QLatin1String("background-image:url(\"img/"))
            || m_data.trailingCSS.contains(QLatin1String("background-image:url(\"img/")))
        && !takeStreamedTail())
        return false;
    // Must come before combineFiles, which reads style.css back from disk, and both must come
    // before the pages, whose links carry numbers taken from the finished files.
    writeStyleSheet();
    step();
    combineFiles();
    step();
    if (m_s.exportType == QLatin1String("wordpress"))
        writeWordpressTheme();
    else {
        // October's page filters name the pages the links lead to.
        if (m_s.exportType == QLatin1String("october"))
            for (const ExportPage &page : m_s.pages)
                m_octoberAddresses.insert(m_links.urlPath(page.id).toLower(), page.id);
        writePages();
    }
    // Skipped when the style sheet already needed the tail. It is also skipped after an error: the
    // export has failed by then, so there is no use in waiting for the stream and writing its
    // assets.
    if (m_streamed && !m_tailTaken && report.errors.isEmpty() && !takeStreamedTail())
        return false;
    writeFormHandlers();
    writeSitemap();
    step();
    writeSearchData();
    step();
    // Last: it gives the site's folders the theme's names.
    if (m_s.exportType == QLatin1String("october"))
        writeOctoberTheme();
    // Sets the count so that the closing step lands exactly on the total, however many units were
    // skipped or added on the way.
    m_done = m_total - 1;
    step();
    return report.errors.isEmpty();
}

// Waits for the end of the page stream, takes over the lists that come with it and writes the
// assets they name. It is called only when m_streamed is set, which also means m_feed is not null.
// False means an error has been added to the report and build must stop.
bool SiteBuilder::takeStreamedTail()
{
    // Set before the wait, so a later check in build never waits for the same tail twice.
    m_tailTaken = true;
    ExportPagesTail tail;
    if (!m_feed->waitForTail(&tail)) {
        m_report->errors << ExportProblem{QString(), QStringLiteral("The canvas's export data could not be read.")};
        return false;
    }
    // The pages were written without jQuery on the page's word that none calls it.
    if (tail.pagesCallJquery && !m_needsJquery) {
        m_report->errors << ExportProblem{QString(), QStringLiteral("The canvas's pages changed while they were exported; "
                                                                    "export again.")};
        return false;
    }
    // The canvas's lists first, then what the site added of its own
    // (component files, interactions' files), as when the lists come first.
    auto merged = [](QStringList canvas, const QStringList &added) {
        // Keeps the canvas's order and adds only what it lacks: a, b merged with b, c gives a, b,
        // c. Without the check a file named by both would be listed twice.
        for (const QString &entry : added)
            if (!canvas.contains(entry))
                canvas << entry;
        return canvas;
    };
    // The number of files already in the total. Only the growth is added further down: with 4
    // files listed before and 10 after merging, the total rises by 6.
    const int listed = int(m_data.images.size() + m_data.videos.size() + m_data.downloads.size() + m_data.audio.size());
    m_finishing.usedImages = tail.images;
    m_finishing.usedVideos = tail.videos;
    m_data.images = merged(tail.images, m_data.images);
    m_data.videos = merged(tail.videos, m_data.videos);
    m_data.downloads = merged(tail.downloads, m_data.downloads);
    m_data.audio = merged(tail.audio, m_data.audio);
    m_data.sitemapAssets = tail.sitemapAssets;
    // Working copies made while the pages were cleaned are registered just as the constructor did
    // with the earlier ones, and this has to happen before writeAssets runs.
    for (auto it = tail.workingCopies.cbegin(); it != tail.workingCopies.cend(); ++it) {
        m_s.workingCopies.insert(it.key(), it.value());
        const QString canonical = QFileInfo(it.value()).canonicalFilePath();
        if (!canonical.isEmpty())
            m_registeredAssets.insert(canonical);
    }
    m_total += int(m_data.images.size() + m_data.videos.size() + m_data.downloads.size() + m_data.audio.size()) - listed;
    writeAssets();
    keepAssetsStoredInTheExport();
    return true;
}

// Writes the libraries and the scripts and sheets filled from templates, choosing by Bootstrap
// version, settings and what the pages use. It relies on m_needsJquery and m_interactions being
// settled, and leaves file names in members that combineFiles and the link methods use later.
void SiteBuilder::writeFrameworkFiles()
{
    const QString bs = m_s.bootstrap5() ? QStringLiteral("BS5") : QStringLiteral("BS4");
    const QString min = m_s.settings.bootstrap ? QStringLiteral(".min") : QString();
    m_bootstrapCSS = QStringLiteral("css/bootstrap") + min + QStringLiteral(".css");
    m_bootstrapJS = QStringLiteral("js/bootstrap.bundle") + min + QStringLiteral(".js");
    copyFile(resource(QStringLiteral("styles/%1/bootstrap%2.css").arg(bs, min)), m_bootstrapCSS, true);
    copyFile(resource(QStringLiteral("js/%1/bootstrap.bundle%2.js").arg(bs, min)), m_bootstrapJS, true);
    // The looks of the inspector's style classes, shared with the canvas.
    if (copyFile(m_s.resourceRoot + QStringLiteral("/styles/zunds-looks.css"), QStringLiteral("css/zunds-looks.css"), true))
        m_looksCSS = QStringLiteral("css/zunds-looks.css");
    if (m_needsJquery) {
        // With Bootstrap 5 the minified jQuery is used whatever the setting says. The name serves
        // both as the path among the resources and as the path in the site.
        const bool minJ = m_s.settings.jquery || m_s.bootstrap5();
        m_jqueryName = minJ ? QStringLiteral("js/jquery.min.js") : QStringLiteral("js/jquery.js");
        copyFile(resource(m_jqueryName), m_jqueryName, true);
    }

    // The site script from its template.
    bool ok = false;
    // If the script is missing, the error makes the export fail in the end, yet the method goes
    // on, so other problems are reported in the same run.
    QString script = QString::fromUtf8(readAll(resource(QStringLiteral("js/zunds.js")), &ok));
    if (!ok)
        m_report->errors << ExportProblem{QStringLiteral("js/zunds.js"),
                                          QStringLiteral("The program's site script is missing; reinstall Zunds.")};
    const bool bs5 = m_s.bootstrap5();
    // Lazily loaded players keep their address in data-src. The script built below tries this
    // attribute first and falls back to src; setting src again reloads an embedded player, which
    // stops its playback, while a video element is simply paused.
    const QString lazy = m_s.settings.lazyLoad ? QStringLiteral("data-src") : QStringLiteral("src");
    const QString stop = QStringLiteral(
                             "m.querySelectorAll('.embed-responsive-item').forEach(function(e){if(e.tagName==='VIDEO'){e.pause();}"
                             "else{var v=e.getAttribute('%1')||e.getAttribute('src');if(v)e.setAttribute('src',v);}});")
                             .arg(lazy);
    // Bootstrap 5 sends its events as plain DOM events, so its variants use addEventListener;
    // Bootstrap 4 sends them through jQuery, so its variants need the jQuery call. A part that is
    // not wanted gets an empty value, which still removes its placeholder from the script.
    const QList<QPair<QString, QString>> placeholders = {
        {QStringLiteral("%%tooltipSetup%%"),
         bs5 ? QStringLiteral("[].slice.call(document.querySelectorAll('[data-bs-toggle=\"tooltip\"]')).map(function(e){return new bootstrap.Tooltip(e)})")
             : QStringLiteral("$('[data-toggle=\"tooltip\"]').tooltip()")},
        {QStringLiteral("%%lightboxClasses%%"),
         bs5 ? QStringLiteral("ratio ratio-16x9") : QStringLiteral("embed-responsive embed-responsive-16by9")},
        {QStringLiteral("%%carouselProgress%%"),
         bs5 ? QStringLiteral("carousel.addEventListener('slide.bs.carousel', start);")
             : QStringLiteral("$(carousel).on('slide.bs.carousel', start);")},
        {QStringLiteral("%%modalAutoStop%%"),
         bs5 ? QStringLiteral("document.body.addEventListener('hidden.bs.modal',function(ev){var m=ev.target;if(!m||!m.classList||!m.classList.contains('modal'))return;%1});").arg(stop)
             : QStringLiteral("$('.modal').on('hidden.bs.modal',function(){var m=this;%1});").arg(stop)},
        {QStringLiteral("%%specialMultiLevelDropdown%%"),
         bs5 ? QStringLiteral("nav.querySelectorAll(\".dropdown\").forEach(function(dropdown){addDropdownEvent(dropdown);});")
             : QString()},
        {QStringLiteral("%%multiLevelDropdown%%"), multiLevelDropdownScript(bs5)},
        {QStringLiteral("%%horizontalScroll%%"), m_pre.horizontalScroll ? horizontalScrollScript() : QString()},
        {QStringLiteral("%%customInteractionsInit%%"), m_interactions.init},
        {QStringLiteral("%%customInteractionsPageLoad%%"), m_interactions.pageLoad},
        {QStringLiteral("%%customInteractionMenu%%"), m_interactions.menu},
    };
    // Runs in list order over the whole script, so text put in by one entry is also searched for
    // the keys of the entries after it.
    for (const auto &[key, value] : placeholders)
        script.replace(key, value);
    if (m_s.settings.zundsJS)
        script = minifyJS(script);
    // The interactions' functions stay as generated, after any minifying.
    if (!m_interactions.functions.isEmpty())
        script += QStringLiteral("\n\n") + m_interactions.functions;
    m_siteScriptName = m_s.settings.zundsJS ? QStringLiteral("js/zunds.min.js") : QStringLiteral("js/zunds.js");
    writeText(m_siteScriptName, script);

    // defaultScriptLinks and combineFiles test the same condition before they name this file; the
    // three must change together, or a page would link to a script that was never written.
    if (!m_s.docAdditionalJSCode.isEmpty())
        writeText(QStringLiteral("js/zunds-additional.js"), m_s.docAdditionalJSCode);
    if (m_s.settings.lazyLoad)
        copyFile(resource(QStringLiteral("js/lazysizes.min.js")), QStringLiteral("js/lazysizes.min.js"), true);
    // The animation style sheet, only for sites whose pages animate
    if (m_pre.animationsUsed) {
        bool read = false;
        QString animations = QString::fromUtf8(readAll(resource(QStringLiteral("styles/animate.css")), &read));
        if (!read) {
            m_report->warnings << ExportProblem{QStringLiteral("css/animate.css"),
                                                QStringLiteral("The program's animation style sheet is missing; "
                                                               "animations will not play. Reinstall Zunds.")};
        } else {
            // The speed, delay and loop classes come from the table the editor page shares.
            animations += QStringLiteral("\n/* Speed, delay and loops */\n") + animationClassCSS();
            const QString name = m_s.settings.animateCSS ? QStringLiteral("css/animate.min.css")
                                                         : QStringLiteral("css/animate.css");
            // The added classes are minified together with the sheet. As with the looks sheet, the
            // name is kept only after a successful write, so no page links to a missing file.
            if (writeText(name, m_s.settings.animateCSS ? minifyCSS(animations) : animations))
                m_animateCSS = name;
        }
    }
    if (m_pre.formsUsed) {
        copyFile(resource(QStringLiteral("js/jqBootstrapValidation.js")), QStringLiteral("js/jqBootstrapValidation.js"),
                 true);
        // The form's message box gets the framework's own dismiss button.
        bool read = false;
        // Read and written as text, not copied, because the placeholder for the dismiss button
        // depends on the Bootstrap version.
        QString handler = QString::fromUtf8(readAll(resource(QStringLiteral("js/formHandler.js")), &read));
        if (read) {
            handler.replace(QStringLiteral("%close-btn%"), formMessageCloseButton(m_s.bootstrap5()));
            writeText(QStringLiteral("js/formHandler.js"), handler);
        } else {
            m_report->warnings << ExportProblem{QStringLiteral("js/formHandler.js"),
                                                QStringLiteral("The file %1 could not be read.")
                                                    .arg(resource(QStringLiteral("js/formHandler.js")))};
        }
    }
    if (m_pre.scrollFX) {
        // The effect classes come from the table the inspector and the editor page share.
        bool read = false;
        QString effects = QString::fromUtf8(readAll(resource(QStringLiteral("js/scrollFX.js")), &read));
        if (read) {
            // The table goes in as compact JSON, which is also a valid JavaScript object literal.
            effects.replace(QStringLiteral("%%scrollFXClasses%%"),
                            QString::fromUtf8(QJsonDocument(interactionTables().value(QLatin1String("scrollFX")).toObject())
                                                  .toJson(QJsonDocument::Compact)));
            writeText(QStringLiteral("js/scrollFX.js"), effects);
        } else {
            m_report->warnings << ExportProblem{QStringLiteral("js/scrollFX.js"),
                                                QStringLiteral("The program's scroll-effect script is missing; "
                                                               "scroll effects will not play. Reinstall Zunds.")};
        }
    }
    if (m_pre.parallax)
        copyFile(resource(QStringLiteral("js/universal-parallax.min.js")), QStringLiteral("js/universal-parallax.min.js"), true);
    // Under its real name the file takes effect as soon as it lies on an Apache server; as
    // htaccess.txt it is only a text to be put in place by hand. Previews get neither.
    if (!m_s.htaccessCode.isEmpty() && !m_s.previewExport)
        writeText(m_s.htaccessUseProductionName ? QStringLiteral(".htaccess") : QStringLiteral("htaccess.txt"),
                  m_s.htaccessCode);
}

// Puts style.css together from the project's settings, the site CSS and small built-in blocks. The
// order matters: among rules of equal weight the later one wins, so the additional CSS can
// override the site CSS, and the trailing CSS comes after everything else.
void SiteBuilder::writeStyleSheet()
{
    const QString rule = QStringLiteral("-").repeated(83);
    // The site's name, else the project file's, else the export folder's.
    QString title = m_s.siteName.trimmed();
    // A project file named shop.zund gives the title "shop". Each source is trimmed first, so a
    // name made only of spaces falls through to the next one.
    if (title.isEmpty())
        title = QString(m_s.projectFileName).remove(QStringLiteral(".zund")).trimmed();
    if (title.isEmpty())
        title = QFileInfo(m_s.exportFolder).fileName().trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Zunds Website");
    if (m_s.exportType == QLatin1String("static") && !m_s.settings.combineCSS) {
        const QList<QPair<QString, QString>> lines = {{QStringLiteral("About"), m_s.siteDesc},
                                                      {QStringLiteral("Author"), m_s.siteAuthor},
                                                      {QStringLiteral("Version"), m_s.siteVersion}};
        for (const auto &[label, value] : lines)
            if (!value.trimmed().isEmpty())
                title += QStringLiteral("\n\t%1: %2").arg(label, value.trimmed());
    }
    // Nothing a setting holds may end the comment, nor start another line of CSS.
    title.remove(QStringLiteral("*/"));
    // Both values go in with a single arg call, so a "%1" typed into the site's name stays as it
    // is; with two calls in a row the second could fill it.
    QString css = QStringLiteral("/*%1\n\t%2\n\tBuilt with Zunds\n%1*/\n\n").arg(rule, title);
    // The page background the canvas shows. The project file holds any text:
    // only a plain colour value is written, never a way out of the rule. The
    // default white is left to the framework, as every site had it before
    // (a framework's own dark colour mode keeps working).
    static const QRegularExpression plainColour(QStringLiteral("^[#A-Za-z0-9(),.%/ -]+$"));
    static const QStringList defaultWhite = {QStringLiteral("#ffffff"), QStringLiteral("#fff"), QStringLiteral("white")};
    // A value such as rgb(10, 20, 30) passes. One with a semicolon, a brace or a quote does not,
    // nor does an empty one, and then no rule is written. The default white is compared in lower
    // case, so #FFFFFF counts as default too.
    if (plainColour.match(m_s.backgroundColour).hasMatch()
        && !defaultWhite.contains(m_s.backgroundColour.toLower()))
        css += QStringLiteral("body{background-color:%1;}\n").arg(m_s.backgroundColour);
    if (m_s.usePreLoader)
        css += QStringLiteral("\n/* Preloader */\n\n.page-preloader{position: fixed;top: 0;bottom: 0;width: 100%;z-index:100000;"
                              "background:#FFFFFF url(\"img/pageload-spinner.gif\") no-repeat center center;animation-name: "
                              "preloader-fade;animation-delay: 2s;animation-duration: 0.5s;animation-fill-mode: both;}\n"
                              ".preloader-complete{animation-delay:0.1s;}\n@keyframes preloader-fade {0% {opacity: 1;"
                              "visibility: visible;}100% {opacity: 0;visibility: hidden;}}\n\n");
    css += m_s.localFontCSS;
    // Where no WebP copies are wanted the list stays empty and the CSS goes in without
    // addWebPCSSSupport, here and for the trailing CSS.
    const bool webp = m_s.settings.generateWebP && !m_s.previewExport;
    const QStringList made = webp ? madeWebPImages() : QStringList();
    // The site themes' CSS goes into the site CSS.
    QStringList missingThemes;
    // Themes that are not installed come back in missingThemes. They lead to warnings only, so the
    // site is still exported without their styles.
    const QString siteCSS = applySiteThemesToCSS(m_data.siteCSS, m_s, &missingThemes);
    for (const QString &id : std::as_const(missingThemes))
        m_report->warnings << ExportProblem{QStringLiteral("style.css"),
                                            QStringLiteral("The site theme \"%1\" is not installed, so its styles are "
                                                           "left out. Install it and export again.")
                                                .arg(id)};
    css += webp ? addWebPCSSSupport(siteCSS, made) : siteCSS;
    if (m_s.hideScrollBars)
        css += QStringLiteral("\n::-webkit-scrollbar {width: 0px !important;height: 0px !important;display: none !important;};\n");
    if (!m_s.docAdditionalCSSCode.isEmpty())
        css += QStringLiteral("\n/* = Additional CSS\n%1 */\n%2\n")
                   .arg(QStringLiteral("-").repeated(62), m_s.docAdditionalCSSCode);
    // All pages share this sheet, so one page with the badge is enough to bring in its rules.
    for (const ExportPage &page : m_s.pages)
        m_creditBadge = m_creditBadge || page.creditBadge;
    if (m_creditBadge)
        css += QStringLiteral("\n/* Credit Zunds Button */\n.zunds-badge{font-family:sans-serif!important;font-size:10px;"
                              "font-weight:bold;color:#000!important;position: fixed;bottom:15px;left:15px;padding:5px 5px 4px;"
                              "background: #FFF;border:1px solid rgba(0,0,0,.3);border-radius:3px;z-index:999;}"
                              ".zunds-badge:hover,.zunds-badge:active{color:#000;}.zunds-badge img{margin-right:5px;max-width:16px;}"
                              "\n@media (max-width: 576px) {.zunds-badge{font-size:0;}.zunds-badge img{margin-right:2px;}}\n");
    if (m_s.accessibilityEnhancements)
        css += QStringLiteral("\n/* Accesibility Enhancements */\na:focus-visible,button:focus-visible{outline: 4px solid "
                              "rgba(13, 110, 253, 0.60)!important;outline-offset: 2px;box-shadow:none!important;}\n");
    if (!m_data.trailingCSS.isEmpty())
        css += QLatin1Char('\n') + (webp ? addWebPCSSSupport(m_data.trailingCSS, made) : m_data.trailingCSS);
    // Minifies the whole sheet at once, and before the WordPress header is put in front, because
    // WordPress reads the theme's name from that comment and a minifier may strip comments.
    if (m_s.settings.stylesheet && !m_s.previewExport)
        css = minifyCSS(css);
    if (m_s.exportType == QLatin1String("october"))
        css = addOctoberCMSClassTags(css);
    // A WordPress theme is known by the header of its style sheet.
    if (m_s.exportType == QLatin1String("wordpress"))
        css.prepend(wordpressThemeStyleHeader(m_s.siteName, m_s.siteDesc, m_s.siteVersion, m_s.wordpress.siteTags,
                                              m_s.siteAuthor));
    writeText(QStringLiteral("style.css"), css);
}

// Joins the written sheets and scripts into one file each by reading them back from m_root, so the
// stages that write them must be done. The single files are then deleted and struck from
// m_written. It must run before cacheBust is first asked for a combined file's name.
void SiteBuilder::combineFiles()
{
    if (m_s.settings.combineCSS) {
        // Bootstrap, the site's sheet, then the rest in link order. The
        // combined sheet sits in the root: addresses that climbed out of css/
        // start from the root now. A WordPress theme keeps its style.css (the
        // theme is known by its header) and combines the rest in css/.
        const bool wordpress = m_s.exportType == QLatin1String("wordpress");
        QByteArray all;
        QStringList sheets{m_bootstrapCSS};
        if (!m_looksCSS.isEmpty())
            sheets << m_looksCSS;
        if (!wordpress)
            sheets << QStringLiteral("style.css");
        if (!m_animateCSS.isEmpty())
            sheets << m_animateCSS;
        // These lists can name the same sheet twice; removing duplicates keeps the first place, so
        // the order of the rules stays that of the first mention.
        sheets << m_iconStyles << m_attachmentStyles;
        sheets.removeDuplicates();
        for (const QString &name : sheets) {
            QByteArray text = readAll(m_root + QLatin1Char('/') + name);
            // In a sheet from css/, url(../img/a.png) becomes url(img/a.png), in each of the three
            // ways of quoting. For WordPress the combined sheet stays in css/, where the old
            // addresses still hold.
            if (!wordpress && name.startsWith(QStringLiteral("css/")))
                text.replace("url(../", "url(").replace("url(\"../", "url(\"").replace("url('../", "url('");
            all += text;
            // Keeps a sheet that lacks a final line break from running into the next one.
            all += '\n';
        }
        const QString combined = wordpress ? QStringLiteral("css/all.css") : QStringLiteral("all.css");
        // A sheet may itself bear the combined file's name. Left in the list, it would make the
        // loop below delete the file that was just written.
        sheets.removeAll(combined);
        if (writeBytes(combined, all)) {
            for (const QString &name : sheets) {
                // Done only after the combined sheet was written; if that failed, the single
                // sheets stay.
                QFile::remove(m_root + QLatin1Char('/') + name);
                m_written.remove(name);
            }
            // Only this run's sheets were there: the folder goes with them.
            if (!wordpress)
                QDir(m_root).rmdir(QStringLiteral("css"));
        }
    }
    if (m_s.settings.combineJS) {
        // jQuery, Bootstrap, the site script, the additional script, then the
        // rest in the order first named.
        QStringList order;
        // jQuery has to come first: Bootstrap 4 looks for it while loading, and the site script
        // may call it.
        if (!m_jqueryName.isEmpty())
            order << m_jqueryName;
        order << m_bootstrapJS << m_siteScriptName;
        if (!m_s.docAdditionalJSCode.isEmpty())
            order << QStringLiteral("js/zunds-additional.js");
        if (m_s.settings.lazyLoad)
            order << QStringLiteral("js/lazysizes.min.js");
        if (m_pre.formsUsed)
            order << QStringLiteral("js/jqBootstrapValidation.js") << QStringLiteral("js/formHandler.js");
        if (m_pre.parallax)
            order << QStringLiteral("js/universal-parallax.min.js");
        if (m_pre.scrollFX)
            order << QStringLiteral("js/scrollFX.js");
        // An attached script that is already in the list keeps its earlier place and is not run
        // twice.
        for (const QString &name : m_attachmentScripts)
            if (!order.contains(name))
                order << name;
        QByteArray all;
        for (const QString &name : order) {
            all += readAll(m_root + QLatin1Char('/') + name);
            // The line break ends a script whose last line is a comment, and the semicolon closes
            // a statement left open, so the next script is not read as its continuation.
            all += "\n;\n";
        }
        writeBytes(QStringLiteral("js/all.js"), all);
        // Their text lives on in all.js.
        for (const QString &name : order) {
            QFile::remove(m_root + QLatin1Char('/') + name);
            m_written.remove(name);
        }
    }
}

// Gives the links for the site-wide sheets in the order in which combineFiles joins them, so rules
// override each other alike with and without combining. A change of order has to be made in both
// places. The attached sheets are not linked here, though the combined sheet contains them.
QString SiteBuilder::defaultStyleLinks() const
{
    // Each link is filled by one arg call and after that only appended to. A name such as
    // my%20font.css holds "%20", which a further arg call would take for a place to fill.
    const QString link = QStringLiteral("\n\t<link rel=\"stylesheet\" type=\"text/css\" href=\"./%1\">");
    if (m_s.settings.combineCSS)
        return link.arg(siteLink(QStringLiteral("all.css"))) + typekitLink();
    QString out = link.arg(siteLink(m_bootstrapCSS));
    if (!m_looksCSS.isEmpty())
        out += link.arg(siteLink(m_looksCSS));
    out += link.arg(siteLink(QStringLiteral("style.css")));
    if (!m_animateCSS.isEmpty())
        out += link.arg(siteLink(m_animateCSS));
    for (const QString &sheet : m_iconStyles)
        out += link.arg(siteLink(sheet));
    return out + typekitLink();
}

// This sheet is linked by its own address, so it stays a separate link even when the rest is
// combined and gets no content number. The address is escaped because it stands inside a quoted
// attribute.
QString SiteBuilder::typekitLink() const
{
    if (m_s.typekitStylesheet.isEmpty())
        return QString();
    return QStringLiteral("\n\t<link rel=\"stylesheet\" href=\"%1\">").arg(m_s.typekitStylesheet.toHtmlEscaped());
}

// Names the site-wide scripts in the order they must run, the same as in combineFiles: jQuery,
// Bootstrap, the site script, the additional script. The form, parallax and scroll-effect scripts
// get no link from here, though js/all.js contains them.
QString SiteBuilder::defaultScriptLinks() const
{
    const QString element = QStringLiteral("\n<script src=\"./%1\"></script>");
    if (m_s.settings.combineJS)
        return element.arg(siteLink(QStringLiteral("js/all.js"))) + QLatin1Char('\n');
    QString out;
    if (!m_jqueryName.isEmpty())
        out += element.arg(siteLink(m_jqueryName));
    out += element.arg(siteLink(m_bootstrapJS));
    out += element.arg(siteLink(m_siteScriptName));
    if (!m_s.docAdditionalJSCode.isEmpty())
        out += element.arg(siteLink(QStringLiteral("js/zunds-additional.js")));
    // With defer the script runs only after the page has been parsed, so loading it does not hold
    // up the page.
    if (m_s.settings.lazyLoad)
        out += QStringLiteral("\n<script src=\"./%1\" defer></script>").arg(siteLink(QStringLiteral("js/lazysizes.min.js")));
    return out;
}

} // namespace zunds
