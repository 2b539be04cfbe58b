// The pages of a site: each page from the page template and its values.
#include "export/minify.h"
#include "export/sitebuilder.h"

#include "assets/assetnames.h"
#include "cms/wordpress/wordpresssimulation.h"
#include "model/text/jsliteral.h"
#include "export/sitescripts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent>

#include <deque>
#include <memory>
#include <optional>
#include <utility>

namespace zunds {

namespace {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString joinCode(const QString &global, const QString &own)
{
    if (own.isEmpty())
        return global;
    if (global.isEmpty())
        return own;
    return global + QLatin1Char('\n') + own;
}

// A page to write: where it sits in the canvas's answer and where it goes.
struct SitePageJob
{
    qsizetype index = 0;
    const ExportPage *page = nullptr;
    QString file;
    qsizetype order = 0; // among the pages written
};

struct SitePageResult
{
    QByteArray bytes; // the page's file, until it is written
    QString error;    // why the file could not be written ("" when it was)
    bool searchable = false;
    // The page shows used files that are not known yet: it is made once
    // they are, from this markup.
    bool waits = false;
    QString markup;
};

// A text as the content of a JSON string: quotes, backslashes and every
// control character escaped (a raw one makes the whole file unreadable).
QString sitePageSearchJSON(const QString &s)
{
    QString out;
    out.reserve(s.size() + 8);
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

} // namespace

void SiteBuilder::writePages()
{
    const QStringList &markup = m_data.pageMarkup;
    QHash<QString, const ExportPage *> byID;
    for (const ExportPage &page : m_s.pages)
        byID.insert(page.id, &page);
    const QString defaultStyles = defaultStyleLinks();
    const QString defaultScripts = defaultScriptLinks();
    // Short codes of components and sections: the shared areas get the
    // site's, each page's body its own.
    const FeskShortCodeValues shortCodes = shortCodeValues();
    auto finishAreas = [&](bool *readsSiteFiles) {
        m_finishedTop = applyFeskShortCodesGlobal(finishMarkup(m_data.topMarkup, true, true, false, readsSiteFiles),
                                                  shortCodes);
        m_finishedBottom = applyFeskShortCodesGlobal(
            finishMarkup(m_data.bottomMarkup, true, false, true, readsSiteFiles), shortCodes);
    };
    bool areasReadSiteFiles = false;
    finishAreas(m_streamed ? &areasReadSiteFiles : nullptr);
    // Areas on every page that show used files: those come first.
    if (areasReadSiteFiles) {
        if (!takeStreamedTail())
            return;
        finishAreas(nullptr);
    }
    QSet<QString> takenFiles;
    // An October theme's pages are its page files, beside its assets.
    const bool october = m_s.exportType == QLatin1String("october") && !m_themeRoot.isEmpty();
    QStringList ids = m_data.validPageIDs;
    // Every link to "./" needs the home page, even when the canvas holds no
    // content for it.
    if (byID.contains(m_s.homePageID) && !ids.contains(m_s.homePageID))
        ids << m_s.homePageID;

    // Which pages are written, and where, in page order.
    QList<SitePageJob> jobs;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString id = ids.at(i);
        const ExportPage *page = byID.value(id);
        if (!page) {
            step();
            continue;
        }
        const bool home = id == m_s.homePageID;
        if (page->excluded && !home && !m_s.previewExport) {
            step();
            continue;
        }
        const QString file = october ? octoberPagePath(*page) : m_links.filePath(id);
        if (takenFiles.contains(file.toLower())) {
            m_report->warnings << ExportProblem{file, QStringLiteral("Two pages map to this file; the first is kept.")};
            step();
            continue;
        }
        takenFiles.insert(file.toLower());
        jobs << SitePageJob{i, page, file, jobs.size()};
    }
    // A page the site lacks is said so, never left out in silence.
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    for (const ExportPage &page : m_s.pages) {
        const bool home = page.id == m_s.homePageID;
        if (ids.contains(page.id) || (page.excluded && !home && !m_s.previewExport))
            continue;
        m_report->warnings << ExportProblem{
            page.name, number.match(page.id).hasMatch()
                           ? QStringLiteral("The canvas holds no content for the page \u201c%1\u201d; it was not exported.").arg(page.name)
                           : QStringLiteral("The page \u201c%1\u201d has the id \u201c%2\u201d, which is not a number; it was not exported.")
                                 .arg(page.name, page.id)};
    }

    // The pages are independent of each other: they are made on all cores,
    // a batch at a time, and taken in page order, so the site is the same
    // whatever finished first. From a feed, each batch waits for its pages'
    // markup and lets go of it once made. Their files are written by one
    // writer of its own while the next batch is made: the file system
    // takes a folder's new entries one at a time, and writers that contend
    // for them make it slower than one writer alone.
    QThreadPool pool;
    pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    QThreadPool fileWriter;
    fileWriter.setMaxThreadCount(1);
    const qsizetype validCount = m_data.validPageIDs.size();
    const ExportPageFeed *feed = m_feed.get();
    auto markupOf = [&](qsizetype index) {
        if (index >= validCount)
            return QString();
        if (feed)
            return feed->page(index);
        return index < markup.size() ? markup.at(index) : QString();
    };
    // A page made before the used files are known that turns out to show
    // them waits, with its markup, until they are.
    auto makePageFrom = [&](const SitePageJob &job, const QString &markupText) {
        SitePageResult result;
        const ExportPage &page = *job.page;
        bool readsSiteFiles = false;
        QString body = page.type == QLatin1String("code")
                           ? QString()
                           : applyFeskShortCodes(finishMarkup(markupText, page.suffix == QLatin1String("php"), false,
                                                              true, m_tailTaken ? nullptr : &readsSiteFiles),
                                                 shortCodePage(page), shortCodes);
        if (readsSiteFiles && m_streamed) {
            result.waits = true;
            result.markup = markupText;
            return result;
        }
        // A page the user kept out of the site search carries a marker that
        // only says so: it is noted and taken out of the page.
        bool keptOutOfSearch = false;
        if (m_pre.siteSearch) {
            keptOutOfSearch = body.contains(QStringLiteral("site-search-exclude=\"true\""));
            body.remove(QStringLiteral("<div class=\" hide-in-zunds-page-preview-snapshot\" site-search-exclude=\"true\">"
                                       "<div></div></div>"));
        }
        // Disqus threads are the page's, by its address on the site.
        if (!m_s.siteWebAddress.isEmpty() && body.contains(QStringLiteral("var disqus_config")))
            body.replace(QStringLiteral("'ZUNDS_DISQUS_PAGE_URL'"), jsLiteral(pageAddress(page.id)));
        QString scripts = defaultScripts;
        QString styles = defaultStyles;
        // A WordPress project's previews show fetched blocks with the site's block styles.
        if ((m_s.previewMode || m_s.browserPreview) && m_s.projectCMS == QLatin1String("wordpress")
            && !m_s.siteWebAddress.isEmpty())
            styles += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" "
                                     "href=\"%1/wp-includes/css/dist/block-library/style.min.css\">\n\t")
                          .arg(escaped(m_s.siteWebAddress));
        styles += attachmentLinks(page, &scripts);
        const QString areas = m_finishedTop + body + m_finishedBottom;
        // Buy buttons bring their shop's scripts.
        styles += shopHeadLinks(areas, m_s);
        scripts += hypeScriptLinks(areas);
        if (m_pre.formsUsed && areas.contains(QStringLiteral("</form>"))) {
            if (!m_s.settings.combineJS)
                scripts += QStringLiteral("\n<script src=\"./%1\"></script>\n<script src=\"./%2\"></script>")
                               .arg(siteLink(QStringLiteral("js/jqBootstrapValidation.js")),
                                    siteLink(QStringLiteral("js/formHandler.js")));
            if (areas.contains(QStringLiteral("g-recaptcha")))
                scripts += QStringLiteral("\n<script src=\"https://www.google.com/recaptcha/api.js\" async defer></script>");
        }
        // Scroll effects and parallax only where the page (or its areas) has them.
        if (!m_s.settings.combineJS) {
            static const QRegularExpression parallaxClass(QStringLiteral(R"re(class="(?:[^"]*\s)?parallax[\s"])re"));
            if (m_pre.parallax && areas.contains(parallaxClass))
                scripts += QStringLiteral("\n<script src=\"./%1\"></script>").arg(siteLink(QStringLiteral("js/universal-parallax.min.js")));
            if (m_pre.scrollFX && (areas.contains(QStringLiteral("scroll-fx-")) || areas.contains(QStringLiteral("data-scroll-lock-distance"))))
                scripts += QStringLiteral("\n<script src=\"./%1\"></script>\n").arg(siteLink(QStringLiteral("js/scrollFX.js")));
        }
        scripts += shopFooterScripts(areas, m_s);
        QString html = pageHTML(page, body);
        // A WordPress project's preview shows content where its theme will
        // print WordPress data.
        if (m_s.previewExport && m_s.wordpress.simulate)
            html = tidyWPShortCodesForSnapShot(html, page.name, true, m_s.wordpress.simulation);
        // The page's load and scroll interactions, and its triggers naming functions.
        html = applyPageInteractionHooks(html, page, m_interactions.functionNames, &scripts);
        html.replace(QStringLiteral("%%ZUNDS_STYLE_LINKS%%"), styles);
        if (page.type != QLatin1String("code") && !scripts.isEmpty())
            scripts = QStringLiteral("\n\n<!-- Additional JS -->%1<!-- Additional JS END -->\n").arg(scripts);
        html.replace(QStringLiteral("%%ZUNDS_SCRIPT_LINKS%%"), scripts);
        html = applyCustomInteractionFunctions(html, m_interactions.functionNames);
        html = m_links.rewrite(html, page.id, m_s.activeLinkClass);
        html = shopPageAddresses(html, m_s, m_links, m_links.levelPrefix(page.id));
        if (m_s.settings.html)
            html = minifyHTML(html);
        if (october)
            html = octoberPageText(page, html);
        result.bytes = html.toUtf8();
        result.searchable = m_pre.siteSearch && !keptOutOfSearch
                         && !html.contains(QStringLiteral("site-search-exclude=\"true\""));
        return result;
    };
    auto makePage = [&](const SitePageJob &job) { return makePageFrom(job, markupOf(job.index)); };
    struct WrittenBatch
    {
        QList<SitePageJob> jobs;
        std::shared_ptr<QList<SitePageResult>> results;
        QFuture<void> written;
    };
    // Each page's file (and folder); the bytes go once written.
    auto writeBatch = [root = october ? m_themeRoot : m_root](const QList<SitePageJob> &batch,
                                                              QList<SitePageResult> &results) {
        for (qsizetype k = 0; k < batch.size(); ++k) {
            if (results[k].waits)
                continue;
            writeFileInto(root, batch.at(k).file, results[k].bytes, &results[k].error);
            results[k].bytes = QByteArray();
        }
    };
    int pagesWritten = 0;
    const int pagesToWrite = int(jobs.size());
    if (m_pageProgress)
        m_pageProgress(0, pagesToWrite);
    // What each written page adds to the site map and the search data, in
    // page order whichever page was written first.
    struct PageRecords
    {
        QString searchRecord;
        bool inSitemap = false;
    };
    QList<std::optional<PageRecords>> records(jobs.size());
    QList<QPair<SitePageJob, QString>> waiting; // pages made once the used files are known
    auto takeWritten = [&](WrittenBatch &done) {
        done.written.waitForFinished();
        QList<SitePageResult> &results = *done.results;
        for (qsizetype k = 0; k < done.jobs.size(); ++k) {
            const SitePageJob &job = done.jobs.at(k);
            SitePageResult &result = results[k];
            const ExportPage &page = *job.page;
            if (result.waits) {
                waiting << qMakePair(job, std::exchange(result.markup, QString()));
                continue;
            }
            step();
            if (!result.error.isEmpty()) {
                m_report->errors << ExportProblem{job.file, result.error};
                continue;
            }
            m_written.insert(job.file);
            ++m_report->filesWritten;
            if (m_pageProgress)
                m_pageProgress(++pagesWritten, pagesToWrite);
            PageRecords made;
            made.inSitemap = !page.robotMeta || page.robotIndex;
            if (result.searchable) {
                const QString title = page.title.isEmpty() ? page.name : page.title;
                made.searchRecord = QStringLiteral("{\"url\":\"%1\",\"title\":\"%2\",\"description\":\"%3\",\"keywords\":\"%4\"}")
                                        .arg(sitePageSearchJSON(m_links.urlPath(page.id)), sitePageSearchJSON(title),
                                             sitePageSearchJSON(page.description), sitePageSearchJSON(page.keywords));
            }
            records[job.order] = made;
        }
    };
    std::deque<WrittenBatch> writing;
    auto takeAllWritten = [&] {
        for (WrittenBatch &done : writing)
            takeWritten(done);
        writing.clear();
    };
    constexpr qsizetype kBatch = 64;
    for (qsizetype from = 0; from < jobs.size(); from += kBatch) {
        const QList<SitePageJob> batch = jobs.mid(from, kBatch);
        if (m_feed) {
            // The last page of the batch that the canvas holds markup for.
            qsizetype last = -1;
            for (const SitePageJob &job : batch)
                if (job.index < validCount && job.index < m_feed->pageCount())
                    last = job.index;
            if ((last >= 0 && !m_feed->waitFor(last)) || m_feed->failed()) {
                takeAllWritten();
                m_report->errors << ExportProblem{QString(), QStringLiteral("The canvas's export data could not be read.")};
                return;
            }
        }
        auto results = std::make_shared<QList<SitePageResult>>(
            QtConcurrent::blockingMapped<QList<SitePageResult>>(&pool, batch, makePage));
        if (m_feed && from + kBatch < jobs.size())
            m_feed->releaseBefore(jobs.at(from + kBatch).index);
        WrittenBatch next{batch, results, {}};
        next.written = QtConcurrent::run(&fileWriter, [writeBatch, batch, results] { writeBatch(batch, *results); });
        writing.push_back(std::move(next));
        // Two batches made ahead of the writer are enough.
        while (writing.size() > 2) {
            takeWritten(writing.front());
            writing.pop_front();
        }
    }
    takeAllWritten();
    if (m_feed)
        m_feed->releaseBefore(m_feed->pageCount());
    if (m_streamed && !m_tailTaken) {
        if (!takeStreamedTail())
            return;
        // The pages that show used files, now that those are known and written.
        for (qsizetype from = 0; from < waiting.size(); from += kBatch) {
            const QList<QPair<SitePageJob, QString>> batch = waiting.mid(from, kBatch);
            QList<SitePageJob> batchJobs;
            for (const auto &[job, markupText] : batch)
                batchJobs << job;
            auto results = std::make_shared<QList<SitePageResult>>(QtConcurrent::blockingMapped<QList<SitePageResult>>(
                &pool, batch, [&](const QPair<SitePageJob, QString> &item) { return makePageFrom(item.first, item.second); }));
            WrittenBatch next{batchJobs, results, {}};
            next.written = QtConcurrent::run(&fileWriter, [writeBatch, batchJobs, results] { writeBatch(batchJobs, *results); });
            writing.push_back(std::move(next));
        }
        takeAllWritten();
    }
    for (qsizetype k = 0; k < jobs.size(); ++k) {
        if (!records.at(k))
            continue;
        const ExportPage &page = *jobs.at(k).page;
        if (records.at(k)->inSitemap)
            m_sitemapPages << qMakePair(m_links.urlPath(page.id), page.id);
        if (!records.at(k)->searchRecord.isEmpty())
            m_searchRecords << records.at(k)->searchRecord;
    }
}

QString SiteBuilder::pageLanguage(const ExportPage &page) const
{
    const QString lang = page.lang.isEmpty() || page.lang == QLatin1String("Default") ? m_s.projectLang : page.lang;
    return lang == QLatin1String("Default") ? QString() : lang;
}

QString SiteBuilder::pageBodyClasses(const ExportPage &page) const
{
    QString classes = m_s.bodyTagClasses.trimmed();
    if (!page.bodyClasses.trimmed().isEmpty())
        classes = (classes.isEmpty() ? QString() : classes + QLatin1Char(' ')) + page.bodyClasses.trimmed();
    return classes;
}

QString SiteBuilder::pageHTML(const ExportPage &page, const QString &markup) const
{
    const bool code = page.type == QLatin1String("code");
    const QString title = page.title.isEmpty() ? QString(page.name).replace(QLatin1Char(' '), QLatin1Char('-'))
                                               : page.title;
    QString meta;
    if (page.viewPortFixed >= 1)
        meta = QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, viewport-fit=cover%1\">")
                   .arg(page.allowZoom == 0 ? QStringLiteral(", user-scalable=no") : QString());
    const QString additionalMeta = additionalPageMeta(page, m_meta, pageAddress(page.id));
    QString body = code ? QString() : markup;
    if (page.creditBadge) {
        meta += QStringLiteral("\n\t<meta name=\"generator\" content=\"Zunds\">");
        body += creditBadgeMarkup();
        // Unminified pages also name the product where the source is read.
        if (!m_s.settings.html)
            body.prepend(creditBadgeComment());
    }
    meta += additionalMeta;
    QString favicon;
    if (!m_faviconFile.isEmpty()) {
        const QString faviconExt = QFileInfo(m_faviconFile).suffix();
        favicon = QStringLiteral("<link rel=\"shortcut icon\" type=\"image/%1\" href=\"%2\">")
                      .arg(getFaviconFileType(faviconExt),
                           m_s.previewExport ? siteLink(m_faviconFile) : QString::fromUtf8(QUrl::toPercentEncoding(m_faviconFile)));
    }
    const QString header = joinCode(m_s.headerCodeGlobal, page.headerCode);
    // A page with a tweet button gets Twitter's loader; one with several
    // players, the script that pauses the others when one starts.
    QString footer;
    if (!code) {
        const QString areas = m_finishedTop + markup + m_finishedBottom;
        if (pageHasTweetButton(areas))
            footer += twitterWidgetsScript();
        if ((m_pre.videosUsed || m_pre.audioUsed) && pageHasMultipleMediaPlayers(areas))
            footer += mediaAutoPauseScript();
    }
    footer += joinCode(m_s.footerCodeGlobal, page.footerCode);

    QString text;
    if (code) {
        text = page.pageCode;
        text.replace(QStringLiteral("{app-placeholders}/video/"), QStringLiteral("./vid/"));
        const QList<QPair<QString, QString>> values = {
            {QStringLiteral("zunds-meta-title"), escaped(title)},
            {QStringLiteral("zunds-meta-keywords"), escaped(page.keywords)},
            {QStringLiteral("zunds-meta-description"), escaped(page.description)},
            {QStringLiteral("zunds-social-title"), escaped(page.socialCardTitle)},
            {QStringLiteral("zunds-social-description"), escaped(page.socialCardDesc)},
            {QStringLiteral("zunds-meta-favicon-link"), favicon},
            {QStringLiteral("zunds-meta-additional"), additionalMeta},
            {QStringLiteral("zunds-analytics"), m_s.googleTrackingCode},
            {QStringLiteral("zunds-google-fonts"), m_s.googleFontLinks},
            {QStringLiteral("zunds-base-css"), QStringLiteral("%%ZUNDS_STYLE_LINKS%%")},
            {QStringLiteral("zunds-css-attachments"), QString()},
            {QStringLiteral("zunds-base-js"), QStringLiteral("%%ZUNDS_SCRIPT_LINKS%%")},
            {QStringLiteral("app-placeholders"), QStringLiteral(".")},
            {QStringLiteral("zunds-js-attachments"), QString()},
        };
        for (const auto &[name, value] : values)
            text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    } else {
        const QStringList &t = m_template;
        const QString top = page.showNav ? m_finishedTop : QString();
        const QString bottom = page.showFooter ? m_finishedBottom : QString();
        text = t[0] + escaped(page.keywords) + t[1] + escaped(page.description) + t[2] + meta + t[3] + favicon + t[4]
             + QStringLiteral("%%ZUNDS_STYLE_LINKS%%") + m_s.googleFontLinks + t[5] + escaped(title) + t[6] + header + t[7]
             + m_s.googleTrackingCode + t[8] + top + body + bottom + t[9] + QStringLiteral("%%ZUNDS_SCRIPT_LINKS%%")
             + footer + t[10];
    }
    const QString lang = pageLanguage(page);
    if (!lang.isEmpty())
        text.replace(QStringLiteral("<html>"), QStringLiteral("<html lang=\"%1\">").arg(escaped(lang)));
    // A preview shows the preloader on the page it opens with.
    if (m_s.usePreLoader && (!m_s.previewExport || page.id == m_s.currentActivePage))
        text = addPreloader(text);
    const QString classes = pageBodyClasses(page);
    if (!classes.isEmpty())
        text.replace(QStringLiteral("<body>"), QStringLiteral("<body class=\"%1\">").arg(escaped(classes)));
    if (m_s.projectThemeID != QLatin1String("none"))
        text.replace(QStringLiteral("<body"),
                     QStringLiteral("<body data-zundsapp-theme=\"%1\"").arg(escaped(m_s.projectThemeID)));
    if (m_cleanURL && page.id != m_s.homePageID && !code)
        text.replace(QStringLiteral("<body"), QStringLiteral("<body data-clean-url=\"true\""));
    // A page that asks for output buffering in its own markup gets it too.
    if (page.suffix == QLatin1String("php")
        && (m_s.exportType.contains(QStringLiteral("dulm")) || text.contains(QStringLiteral("dulm-php-buffer"))))
        text.prepend(QStringLiteral("<?php ob_start(); ?>\n"));
    const QString docStart = joinCode(m_s.docStartCodeGlobal, page.docStartCode);
    const QString docEnd = joinCode(m_s.docEndCodeGlobal, page.docEndCode);
    if (!docStart.isEmpty())
        text.prepend(docStart + QLatin1Char('\n'));
    if (!docEnd.isEmpty())
        text += QLatin1Char('\n') + docEnd;
    return text;
}

} // namespace zunds
