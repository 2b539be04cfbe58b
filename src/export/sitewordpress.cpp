/*
 * Writes a WordPress theme from the site's finished data, and makes the page texts and content
 * blocks of an October theme. writeWordpressTheme reads its templates, settles slugs and file
 * names, and then sends markup through wordpressText, which looks those names up in members, so
 * that order has to stay. Canvas pages and their markup are matched by position. The function
 * files come after the pages, because the page loop collects the pages the theme can create. The
 * October part shares the slug and file name helpers but names its pages through octoberPageName.
 */
#include "export/sitebuilder.h"

#include "cms/october/octobertransforms.h"
#include "cms/wordpress/wordpressfunctions.h"
#include "cms/wordpress/wordpresstransforms.h"
#include "export/componenttemplates.h"
#include "export/finishing.h"
#include "export/minify.h"
#include "export/siteinteractions.h"
#include "export/sitescripts.h"
#include "model/text/jsliteral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace zunds {

namespace {

// A failed open and an empty file both give an empty string, so a caller tells them apart by ok,
// which must point to a bool.
QString readWordpressResource(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

// Records without a name are left out, so a position in the result need not be the record's
// position in the settings.
QStringList wordpressRecordNames(const QVariantList &records)
{
    QStringList out;
    for (const QVariant &r : records) {
        const QString name = r.toMap().value(QStringLiteral("name")).toString();
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

// A text a setting holds, in an attribute or the title: no markup, no PHP.
QString wordpressEscaped(const QString &text)
{
    // The ampersand has to be replaced first: done later, it would also hit the ampersands of the
    // entities just made and escape them twice. Single quotes stay as they are, so the result
    // belongs in double-quoted attributes.
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"))
        .replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return out;
}

// The site-wide code comes first, so a page's own code can build on it. The line break is added
// just when both hold text.
QString wordpressJoinCode(const QString &global, const QString &own)
{
    if (own.isEmpty())
        return global;
    return global.isEmpty() ? own : global + QLatin1Char('\n') + own;
}

// PHP that prints the theme folder's address when the page is served. The slash at the end lets a
// relative path follow directly.
const QString kThemeUri = QStringLiteral("<?php echo get_template_directory_uri(); ?>/");

} // namespace

// Puts the PHP of a post loop in place of its numbered placeholder; numbers count from 0, so
// %ZUNDS_WP_LOOP(2)% takes the third content part. m_contentPartNames has to be filled before this
// runs, since a number is checked against its size.
QString SiteBuilder::wordpressLoopsFilled(const QString &text) const
{
    static const QRegularExpression loop(QStringLiteral("%ZUNDS_WP_LOOP\\(([0-9]+)\\)%"));
    if (!text.contains(QStringLiteral("%ZUNDS_WP_LOOP(")))
        return text;
    QString out;
    qsizetype copied = 0;
    auto it = loop.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype index = m.captured(1).toLongLong();
        out += QStringView(text).mid(copied, m.capturedStart() - copied);
        // A number beyond the known names leaves nothing behind: copied moves past the placeholder
        // in either case, so it never reaches the theme.
        if (index >= 0 && index < m_contentPartNames.size()) {
            const ExportData::ContentPart &part = m_data.contentParts.at(index);
            WordpressLoopOptions o;
            auto option = [&part](const char *key) { return part.options.value(QLatin1String(key)).toString(); };
            o.type = option("type");
            o.author = option("author");
            o.orderby = option("orderby");
            o.order = option("order");
            o.perPage = option("perPage");
            o.categories = option("categories");
            o.tags = option("tags");
            o.exclude = option("exclude");
            out += wordpressLoopPhp(o, m_contentPartNames.at(index), m_wordpressPostSlugs);
        }
        copied = m.capturedEnd();
    }
    out += QStringView(text).mid(copied);
    return out;
}

// Loops are filled first, so the PHP they bring goes through the later replacements with the rest
// of the text. The shop addresses come after the path tags, so the path step does not meet the PHP
// written there.
QString SiteBuilder::wordpressText(const QString &text) const
{
    WordpressShortcodeNames names;
    names.customFields = wordpressRecordNames(m_s.wordpress.customFields);
    names.customizerItems = wordpressRecordNames(m_s.wordpress.customizerItems);
    QString out = addWordpressPathTags(wordpressLoopsFilled(text), names, [this](const QString &link) -> QString {
        const QString id = m_links.pageForLink(link);
        if (id.isEmpty())
            return QString();
        // The lookup has three kinds of answer: a null string when no page matches the link, an
        // empty but non-null one for the home page, and otherwise the page's slug.
        if (id == m_s.homePageID)
            return QStringLiteral("");
        return m_wordpressSlugs.value(id);
    });
    out = removeUnwantedCustomFeskAttributes(out, m_finishing.usedImages);
    return applyCustomInteractionFunctions(wordpressShopPages(out), m_interactions.functionNames);
}

QString SiteBuilder::wordpressShopPages(const QString &text) const
{
    // A buy button names its success, cancel and product pages by page id:
    // in a theme they are the pages' WordPress addresses.
    static const QRegularExpression shopPage(QStringLiteral(
        "((?:data-stripe-success-url|data-stripe-cancel-url|data-success|data-item-url)=\")([0-9]{1,9})\""));
    if (!text.contains(QStringLiteral("data-zunds-ecommerce-type")))
        return text;
    QString out;
    qsizetype copied = 0;
    auto it = shopPage.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const auto slug = m_wordpressSlugs.constFind(m.captured(2));
        // An id that belongs to no page is passed over without moving copied, so the next stretch
        // of text, or the tail, takes it along unchanged.
        if (slug == m_wordpressSlugs.cend())
            continue;
        // The home page's empty slug gives a single slash instead of two, while a slug of thanks
        // gives /thanks/.
        const QString path = slug->isEmpty() ? QStringLiteral("/") : QLatin1Char('/') + *slug + QLatin1Char('/');
        out += QStringView(text).mid(copied, m.capturedStart(2) - copied);
        out += QStringLiteral("<?php echo esc_url(home_url(%1)); ?>").arg(wordpressPhpLiteral(path));
        // Copying resumes at the closing quote, which is part of the match but not of the second
        // capture, so the attribute stays closed.
        copied = m.capturedEnd(2);
    }
    // A replaced id ends after its attribute's name, so copied is above 0 once anything was
    // replaced; 0 means the text can go back as it came.
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

// Appends names to members without clearing them, so a second call on the same builder would add
// them again. Unreadable templates and a failed wait for canvas data end it early with an error in
// the report; lesser problems become warnings and the work goes on.
void SiteBuilder::writeWordpressTheme()
{
    const QString folder = m_s.resourceRoot + QStringLiteral("/wp-templates/");
    bool ok = false;
    QStringList t = readWordpressResource(folder + QStringLiteral("page-template.html"), &ok).split(QStringLiteral("/**/"));
    // The template is cut at its markers into the pieces t[0] to t[10] used below, so fewer than
    // 11 would mean reading past the list. A file that cannot be opened gives a single empty
    // piece.
    if (!ok || t.size() < 11) {
        m_report->errors << ExportProblem{QStringLiteral("page-template.html"),
                                          QStringLiteral("The program's WordPress templates are missing; reinstall Zunds.")};
        return;
    }
    QHash<QString, QString> templates;
    for (const char *name : {"functions", "create-required-pages", "colour-customizer", "content-customizer",
                             "section-visibility-customizer", "excerpt_text", "enqueue-scripts", "enqueue-styles",
                             "widgets", "custom-post", "preview-route"}) {
        // The function templates are all read before the first file is written, so a missing one
        // stops the method while it has written nothing.
        const QString text = readWordpressResource(folder + QLatin1String(name) + QStringLiteral(".php"), &ok);
        if (!ok) {
            m_report->errors << ExportProblem{QLatin1String(name) + QStringLiteral(".php"),
                                              QStringLiteral("The program's WordPress templates are missing; reinstall Zunds.")};
            return;
        }
        templates.insert(QLatin1String(name), text);
    }

    // wordpressLoopPhp takes these slugs, so they have to be there before the first wordpressText
    // call, which is the one for header.php.
    for (const QVariant &record : m_s.wordpress.customPosts)
        m_wordpressPostSlugs << wordpressPostTypeSlug(record.toMap().value(QStringLiteral("name")).toString());
    const QStringList postNames = wordpressRecordNames(m_s.wordpress.customPosts);
    QStringList lowerPostNames;
    for (const QString &n : postNames)
        lowerPostNames << n.toLower();
    // Each page's slug, which is also its template's name.
    QHash<QString, QString> fileOf;
    for (const ExportPage &page : m_s.pages) {
        // The home page's address is the site's root, hence the empty slug; index is the template
        // WordPress falls back to and a theme must have.
        if (page.id == m_s.homePageID) {
            m_wordpressSlugs.insert(page.id, QStringLiteral(""));
            fileOf.insert(page.id, QStringLiteral("index"));
            continue;
        }
        const QString slug = wordpressPageSlug(page.name);
        m_wordpressSlugs.insert(page.id, slug);
        // The file name is put in lower case, so the takenFiles check below also catches pages
        // whose names differ only in case. The slug keeps the form wordpressPageSlug gave it.
        fileOf.insert(page.id, checkWordpressPageName(slug, lowerPostNames).toLower());
    }
    // The content parts' file names: a name used before gets "-2", "-3", ...
    QSet<QString> usedParts;
    for (const ExportData::ContentPart &part : std::as_const(m_data.contentParts)) {
        const QString base = wordpressSafeFileName(part.name) + QStringLiteral("-item");
        QString name = base;
        // Two parts with the base card-item become card-item and card-item-2. The comparison is in
        // lower case because Card-item and card-item are the same file on a file system that
        // ignores case. One name is added per part, which keeps the positions equal to the numbers
        // in the loop placeholders.
        for (int n = 2; usedParts.contains(name.toLower()); ++n)
            name = QStringLiteral("%1-%2").arg(base).arg(n);
        usedParts.insert(name.toLower());
        m_contentPartNames << name;
    }

    const FeskShortCodeValues shortCodes = shortCodeValues();
    // The members keep the finished markup from before the WordPress replacements, because the
    // page loop searches it to see which scripts a page needs.
    m_finishedTop = applyFeskShortCodesGlobal(finishMarkup(m_data.topMarkup, true, true, false), shortCodes);
    m_finishedBottom = applyFeskShortCodesGlobal(finishMarkup(m_data.bottomMarkup, true, false, true), shortCodes);
    const bool preview = m_s.previewExport;
    // A preview keeps its markup without the WordPress replacements; the pages and the loop parts
    // below follow the same rule.
    writeText(QStringLiteral("header.php"), preview ? m_finishedTop : wordpressText(m_finishedTop));
    writeText(QStringLiteral("footer.php"), preview ? m_finishedBottom : wordpressText(m_finishedBottom));

    const bool bustNames = m_s.settings.cacheBust || preview;
    auto themeFile = [&](const QString &relative) {
        // Slashes and question marks are left out of the encoding, so folders stay folders and a
        // query stays a query, while a space in a file name becomes %20.
        return kThemeUri + QString::fromUtf8(QUrl::toPercentEncoding(bustNames ? cacheBust(relative) : relative, "/?"));
    };

    QList<QPair<QString, QString>> requiredPages;
    QSet<QString> takenFiles;
    // Positions below validCount are canvas pages and also index m_feed and pageMarkup, so ids
    // must keep the order of validPageIDs. The home page added behind them has no markup to fetch.
    const qsizetype validCount = m_data.validPageIDs.size();
    QHash<QString, const ExportPage *> byID;
    // The hash holds pointers into m_s.pages, so that list must not change while the pages are
    // written.
    for (const ExportPage &page : m_s.pages)
        byID.insert(page.id, &page);
    // A theme needs index.php, even when the canvas holds no content for the
    // home page: it is written with an empty body.
    QStringList ids = m_data.validPageIDs;
    if (byID.contains(m_s.homePageID) && !ids.contains(m_s.homePageID))
        ids << m_s.homePageID;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const ExportPage *found = byID.value(ids.at(i));
        // Counted before the skips below, so the progress also covers pages that are left out. The
        // added home page is not counted.
        if (i < validCount)
            step();
        if (!found)
            continue;
        const ExportPage &page = *found;
        const bool home = page.id == m_s.homePageID;
        // An excluded home page is still written, because it becomes index.php; a preview writes
        // the other excluded pages as well.
        if (page.excluded && !home && !preview)
            continue;
        QString markup;
        if (i >= validCount) {
            // No canvas content for this page.
        } else if (m_feed) {
            // A failed wait ends the whole method: files already written stay, but neither the
            // remaining pages nor the function files follow. A position beyond the feed's pages is
            // no failure and gives an empty body.
            if (i < m_feed->pageCount() && !m_feed->waitFor(i)) {
                m_report->errors << ExportProblem{QString(), QStringLiteral("The canvas's export data could not be read.")};
                return;
            }
            markup = i < m_feed->pageCount() ? m_feed->page(i) : QString();
            m_feed->releaseBefore(i);
        } else if (i < m_data.pageMarkup.size()) {
            markup = m_data.pageMarkup.at(i);
        }
        const QString file = fileOf.value(page.id) + QStringLiteral(".php");
        if (takenFiles.contains(file)) {
            m_report->warnings << ExportProblem{file, QStringLiteral("Two pages map to this file; the first is kept.")};
            continue;
        }
        takenFiles.insert(file);
        // A page of type code brings its whole document in pageCode, so no body is made from the
        // canvas and the template is not used. Interaction hooks, the document start and end code
        // and minifying still apply to it.
        const bool code = page.type == QLatin1String("code");
        const QString displayName = QString(page.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString title = page.title.isEmpty() ? displayName : page.title;

        QString body = code ? QString()
                            : applyFeskShortCodes(finishMarkup(markup, true, false, true), shortCodePage(page), shortCodes);
        // Header, body and footer together decide which scripts the page needs. The text is put
        // together before wordpressText changes the body, so the searches see the plain markup.
        const QString areas = m_finishedTop + body + m_finishedBottom;
        QString additionalJS, footerCode;
        // With combined scripts the separate links are left out here, since js/all.js is enqueued
        // for the whole theme instead.
        if (m_pre.formsUsed && !m_s.settings.combineJS && areas.contains(QStringLiteral("</form>")))
            additionalJS += QStringLiteral("<script src=\"%1\"></script>\n<script src=\"%2\"></script>\n")
                                .arg(themeFile(QStringLiteral("js/jqBootstrapValidation.js")),
                                     themeFile(QStringLiteral("js/formHandler.js")));
        // This script comes from Google's server, so it is linked whether or not the site's own
        // scripts are combined.
        if (m_pre.formsUsed && areas.contains(QStringLiteral("g-recaptcha")))
            additionalJS += QStringLiteral("<script src=\"https://www.google.com/recaptcha/api.js\" async defer></script>\n");
        if (m_s.settings.lazyLoad && !m_s.settings.combineJS)
            additionalJS += QStringLiteral("<script src=\"%1\" defer></script>\n").arg(themeFile(QStringLiteral("js/lazysizes.min.js")));
        // The address placeholder is replaced together with its quotes, because what takes its
        // place is a complete script string. The loop wrappers are added for a preview too, the
        // WordPress replacements are not.
        if (!code) {
            // The comments' thread is the page's: WordPress knows its address.
            if (body.contains(QStringLiteral("var disqus_config")))
                body.replace(QStringLiteral("'ZUNDS_DISQUS_PAGE_URL'"),
                             preview ? jsLiteral(pageAddress(page.id))
                                     : QStringLiteral("'<?php echo esc_js(get_permalink()); ?>'"));
            body = addWordpressPostLoopWrappers(body);
            if (!preview)
                body = wordpressText(body);
        }
        // The page's own scripts and style sheets.
        QString additionalCSS;
        if (!m_s.settings.combineJS || !m_s.settings.combineCSS) {
            QStringList scripts, links;
            for (const QString &path : m_pageAttachmentFiles.value(page.id)) {
                if (path.endsWith(QStringLiteral(".js")) && !m_s.settings.combineJS)
                    scripts << QStringLiteral("<script src=\"%1\"></script>").arg(themeFile(path));
                else if (path.endsWith(QStringLiteral(".css")) && !m_s.settings.combineCSS)
                    links << QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">").arg(themeFile(path));
            }
            // A file attached twice is linked once, at its first place, so the order in which the
            // attachments load is kept.
            scripts.removeDuplicates();
            links.removeDuplicates();
            if (!scripts.isEmpty())
                additionalJS += scripts.join(QLatin1Char('\n')) + QLatin1Char('\n');
            if (!links.isEmpty())
                additionalCSS = QStringLiteral("\n\t") + links.join(QStringLiteral("\n\t"));
        }
        if (!code) {
            if (pageHasTweetButton(areas))
                footerCode += twitterWidgetsScript();
            if ((m_pre.videosUsed || m_pre.audioUsed) && pageHasMultipleMediaPlayers(areas))
                footerCode += mediaAutoPauseScript();
            if (!m_s.settings.combineJS) {
                if (m_pre.parallax && areas.contains(QStringLiteral("parallax")))
                    additionalJS += QStringLiteral("<script src=\"%1\"></script>\n")
                                        .arg(themeFile(QStringLiteral("js/universal-parallax.min.js")));
                if (m_pre.scrollFX
                    && (areas.contains(QStringLiteral("scroll-fx-")) || areas.contains(QStringLiteral("data-scroll-lock-distance"))))
                    footerCode += QStringLiteral("\n<script src=\"%1\"></script>").arg(themeFile(QStringLiteral("js/scrollFX.js")));
            }
        }
        // Buy buttons bring their shop's scripts.
        additionalJS += shopFooterScripts(areas, m_s);
        const QString headerCode = wordpressJoinCode(m_s.headerCodeGlobal, page.headerCode);
        footerCode += wordpressJoinCode(m_s.footerCodeGlobal, page.footerCode);
        const QString headerCall = page.showNav ? QStringLiteral("\n<?php get_header(); ?>\n") : QString();
        const QString footerCall = page.showFooter ? QStringLiteral("\n<?php get_footer(); ?>\n") : QString();
        QString meta;
        // Without a viewPortFixed of at least 1 no viewport tag is added here. An allowZoom of 0
        // appends user-scalable=no; other values leave zooming as it is.
        if (page.viewPortFixed >= 1)
            meta = QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, viewport-fit=cover%1\">")
                       .arg(page.allowZoom == 0 ? QStringLiteral(", user-scalable=no") : QString());
        // The canonical link, robots and cards: the page's address is WordPress's
        // own, the card pictures are in the theme's folder.
        {
            // The copied metadata gets a plain token as its base address, and the token is
            // exchanged for PHP after additionalPageMeta is done, so that function does not have
            // to handle PHP in an address. An empty base address stays empty. %WP_link% is left
            // for replaceWordpressShortcodes, which a preview skips.
            SiteMetaValues wordpressMeta = m_meta;
            if (!wordpressMeta.baseAddress.isEmpty())
                wordpressMeta.baseAddress = QStringLiteral("ZUNDS_WP_THEME_URI/");
            QString pageMeta = additionalPageMeta(page, wordpressMeta, QStringLiteral("%WP_link%"));
            pageMeta.replace(QStringLiteral("ZUNDS_WP_THEME_URI/"), kThemeUri);
            WordpressShortcodeNames names;
            names.customFields = wordpressRecordNames(m_s.wordpress.customFields);
            names.customizerItems = wordpressRecordNames(m_s.wordpress.customizerItems);
            meta += preview ? pageMeta : replaceWordpressShortcodes(pageMeta, names);
        }
        // The badge joins the body after wordpressText has run, so its markup and addresses stay
        // as they are. A minified page goes without the comment.
        if (page.creditBadge) {
            meta += QStringLiteral("\n\t<meta name=\"generator\" content=\"Zunds\">");
            // The same badge as a static page's: its picture is all a phone shows.
            body += creditBadgeMarkup();
            if (!m_s.settings.html)
                body.prepend(creditBadgeComment());
        }
        if (!additionalJS.isEmpty())
            additionalJS = QStringLiteral("\n\n<!-- Additional JS -->\n%1<!-- Additional JS END -->\n").arg(additionalJS);
        if (!additionalCSS.isEmpty())
            additionalCSS = QStringLiteral("\n\n<!-- Additional CSS -->%1<!-- Additional CSS END -->\n").arg(additionalCSS);
        QString favicon;
        // An icon set in WordPress wins over the theme's file when the page is served. An ico file
        // gets the type image/x-icon, others use their suffix, so logo.png gives image/png.
        if (!m_faviconFile.isEmpty()) {
            const QString ext = QFileInfo(m_faviconFile).suffix();
            favicon = QStringLiteral("<link rel=\"shortcut icon\" type=\"image/%1\" href=\"<?php if (get_option('site_icon')){echo "
                                     "get_site_icon_url();}else{ echo get_template_directory_uri() . '/%2';}?>\">")
                          .arg(ext == QLatin1String("ico") ? QStringLiteral("x-icon") : ext,
                               QString::fromUtf8(QUrl::toPercentEncoding(m_faviconFile, "/")));
        }
        WordpressShortcodeNames names;
        names.customFields = wordpressRecordNames(m_s.wordpress.customFields);
        names.customizerItems = wordpressRecordNames(m_s.wordpress.customizerItems);
        // Escaping comes before the shortcodes: the other way round, PHP put in for a shortcode
        // would be escaped and shown as text. Line breaks are removed to keep the value on one
        // line.
        auto headText = [&](const QString &value) {
            return replaceWordpressShortcodes(wordpressEscaped(QString(value).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'))),
                                              names);
        };
        QString document;
        if (code) {
            document = page.pageCode;
        } else {
            // Template pieces and values alternate, so a further value needs another marker in the
            // template and shifts the numbers behind it. The wp_footer call must keep this exact
            // spelling, because the interaction scripts are placed by searching for it below.
            // Header code follows wp_head and footer code follows wp_footer, so both come after
            // what WordPress prints there.
            document = t[0] + headText(page.keywords) + t[1] + headText(page.description) + t[2] + meta + t[3] + favicon
                     + t[4] + m_s.googleFontLinks + typekitLink() + t[5] + headText(title) + t[6] + additionalCSS
                     + QStringLiteral("\n\t<?php wp_head(); ?>") + (headerCode.isEmpty() ? QString() : QLatin1Char('\n') + headerCode)
                     + t[7] + m_s.googleTrackingCode + t[8] + headerCall + body + footerCall + t[9]
                     + QStringLiteral("<?php wp_footer(); ?>") + additionalJS + footerCode + t[10];
        }
        QString interactionScripts;
        document = applyPageInteractionHooks(document, page, m_interactions.functionNames, &interactionScripts);
        if (!interactionScripts.isEmpty())
            document.replace(QStringLiteral("<?php wp_footer(); ?>"), QStringLiteral("<?php wp_footer(); ?>") + interactionScripts);
        document = applyCustomInteractionFunctions(document, m_interactions.functionNames);
        const QString lang = pageLanguage(page);
        if (!lang.isEmpty())
            document.replace(QStringLiteral("<html>"), QStringLiteral("<html lang=\"%1\">").arg(wordpressEscaped(lang)));
        if (m_s.usePreLoader)
            document = addPreloader(document);
        const QString classes = pageBodyClasses(page);
        // WordPress adds its own body classes when the page is served. The page's classes stand
        // before them with a separating space, which is left out when there are none.
        document.replace(QStringLiteral("<body>"),
                         QStringLiteral("<body class=\"%1<?php echo esc_attr(implode(' ', get_body_class())); ?>\">")
                             .arg(classes.isEmpty() ? QString() : wordpressEscaped(classes) + QLatin1Char(' ')));
        // Has to come after the class step, which looks for a body tag without attributes and
        // would no longer find one. This search ends before the closing bracket, so it matches the
        // tag with its class already in place.
        if (m_s.projectThemeID != QLatin1String("none"))
            document.replace(QStringLiteral("<body"),
                             QStringLiteral("<body data-zundsapp-theme=\"%1\"").arg(wordpressEscaped(m_s.projectThemeID)));
        const QString docStart = wordpressJoinCode(m_s.docStartCodeGlobal, page.docStartCode);
        const QString docEnd = wordpressJoinCode(m_s.docEndCodeGlobal, page.docEndCode);
        // Start and end code goes around the whole document, outside the html element. It is added
        // before minifying and so is minified along with the rest.
        if (!docStart.isEmpty())
            document = docStart + QLatin1Char('\n') + document;
        if (!docEnd.isEmpty())
            document += QLatin1Char('\n') + docEnd;
        if (m_s.settings.html)
            document = minifyHTML(document);

        // A page WordPress knows by no template name of its own gets one, and
        // the theme can make the page on activation.
        QString templateHeader;
        const QString base = fileOf.value(page.id);
        // The prefix has five characters, so a length of 6 or more leaves at least one for
        // shown[0]. The file name page-about gives the template name About; the home page's index
        // does not qualify.
        if (base.size() >= 6 && base.startsWith(QStringLiteral("page-"))) {
            const QString name = QString(base).remove(QStringLiteral("page-"));
            QString shown = name;
            shown[0] = shown.at(0).toUpper();
            // remove changes shown itself, so the pair stored on the next line holds the same name
            // as the header, and the two lines must keep this order. The characters taken out
            // would end the PHP comment early.
            templateHeader = QStringLiteral("\n\n/* Template Name: %1 */\n\n").arg(shown.remove(QStringLiteral("*/")));
            requiredPages << qMakePair(shown, title);
        }
        // The header is added after minifying, at the very start, where WordPress looks for a
        // template's name. Header and document go in with one arg call, so a percent sign followed
        // by a digit in either is not taken for a place marker.
        const QString phpHeader = checkForWordpressPHPHeaders(document, templateHeader);
        if (!phpHeader.isEmpty())
            document = QStringLiteral("<?php%1\n\n?>%2").arg(phpHeader, document);
        if (writeText(file, document))
            ++m_report->filesWritten;
    }

    // The loops' items.
    for (qsizetype i = 0; i < m_data.contentParts.size(); ++i) {
        // The parts are written under the names that wordpressLoopPhp was given, so changing the
        // name here alone would part the loops from their items.
        QString html = applyFeskShortCodesGlobal(finishMarkup(m_data.contentParts.at(i).html, true, false, true), shortCodes);
        writeText(QStringLiteral("parts/") + m_contentPartNames.at(i) + QStringLiteral(".php"),
                      preview ? html : wordpressText(html));
    }

    // The function files, with the scripts and style sheets the site has.
    WordpressFunctionInput in;
    in.templates = templates;
    in.customPosts = m_s.wordpress.customPosts;
    in.customFields = m_s.wordpress.customFields;
    in.customizerItems = m_s.wordpress.customizerItems;
    in.functionsExtraCode = m_s.wordpress.functionsExtraCode;
    in.includeAdminBar = m_s.wordpress.includeAdminBar;
    in.pageGenerator = m_s.wordpress.pageGenerator;
    in.logoCustomizer = m_s.wordpress.logoCustomizer;
    in.colorCustomizer = m_s.wordpress.colorCustomizer;
    in.bgColor = m_s.wordpress.bgColor;
    in.swatches = m_s.wordpress.swatches;
    in.requiredPages = requiredPages;
    in.customizableSections = m_data.customizableSections;
    in.widgetData = m_data.widgetData;
    in.projectFileName = m_s.projectFileName;
    // Drops the folder and the last suffix, so js/lazysizes.min.js gives lazysizes.min.
    auto handle = [](const QString &path) { return QFileInfo(path).completeBaseName(); };
    if (m_s.settings.combineJS) {
        in.scripts << WordpressEnqueued{QStringLiteral("all"), QStringLiteral("js/all.js"), false};
    } else {
        if (!m_jqueryName.isEmpty())
            in.scripts << WordpressEnqueued{QStringLiteral("jquery"), m_jqueryName, true};
        // The order is Bootstrap, the site's script, the additional code and then the attachments,
        // so later files can rely on earlier ones. removeDuplicates keeps a file's first place.
        QStringList files{m_bootstrapJS, m_siteScriptName};
        if (!m_s.docAdditionalJSCode.isEmpty())
            files << QStringLiteral("js/zunds-additional.js");
        files << m_attachmentScripts;
        files.removeDuplicates();
        for (const QString &f : std::as_const(files))
            in.scripts << WordpressEnqueued{handle(f), f, false};
    }
    if (m_s.settings.combineCSS) {
        in.styles << WordpressEnqueued{QStringLiteral("all.css"), QStringLiteral("css/all.css"), false}
                  << WordpressEnqueued{QStringLiteral("style.css"), QStringLiteral("style.css"), false};
    } else {
        // style.css stands after Bootstrap and the looks, so its rules win over equal ones there
        // when the sheets load in this order; attachments come last and can override it in turn.
        QStringList files{m_bootstrapCSS};
        if (!m_looksCSS.isEmpty())
            files << m_looksCSS;
        files << QStringLiteral("style.css");
        if (!m_animateCSS.isEmpty())
            files << m_animateCSS;
        files << m_iconStyles << m_attachmentStyles;
        files.removeDuplicates();
        // The handle of style.css keeps its suffix, which gives it the same name as in the
        // combined list above.
        for (const QString &f : std::as_const(files))
            in.styles << WordpressEnqueued{handle(f) == QLatin1String("style") ? QStringLiteral("style.css") : handle(f), f, false};
    }
    // The fixed seed 0 makes the number depend on the text alone, so an unchanged style.css keeps
    // its version from one export to the next. The result lies between 0 and 9999. style.css has
    // to be in the output folder before this point.
    if (m_s.settings.cacheBust)
        in.version = int(qHash(readWordpressResource(m_root + QStringLiteral("/style.css"), &ok), 0) % 10000);
    for (const WordpressThemeFile &f : wordpressFunctionFiles(in))
        writeText(f.path, f.text);

    // The theme's support files: the menu and comment walkers, the comments
    // template and the part shown when content cannot be loaded. The menu
    // walker's dropdowns open with the framework's own toggle attribute.
    const QString support = m_s.resourceRoot + QStringLiteral("/wp-templates/");
    // This support file is changed on its way into the theme, so it is read and written as text,
    // while the others below are plain copies. When it cannot be read, the export goes on with a
    // warning.
    const QString navWalker = readWordpressResource(support + QStringLiteral("class-wp-bootstrap-navwalker.php"), &ok);
    if (ok)
        writeText(QStringLiteral("functions/class-wp-bootstrap-navwalker.php"),
                  QString(navWalker).replace(QStringLiteral("%dropdown-toggle%"),
                                             m_s.bootstrap5() ? QStringLiteral("data-bs-toggle") : QStringLiteral("data-toggle")));
    else
        m_report->warnings << ExportProblem{QStringLiteral("functions/class-wp-bootstrap-navwalker.php"),
                                            QStringLiteral("The file %1 could not be read.").arg(support + QStringLiteral("class-wp-bootstrap-navwalker.php"))};
    for (const auto &[from, to] : {std::pair{QStringLiteral("class-wp-comment-walker.php"),
                                             QStringLiteral("functions/class-wp-comment-walker.php")},
                                   std::pair{QStringLiteral("comments.php"), QStringLiteral("comments.php")},
                                   std::pair{QStringLiteral("load-error.php"), QStringLiteral("parts/load-error.php")}})
        copyFile(support + from, to, true);

    // The theme's picture in the theme list.
    const QString thumb = m_s.wordpress.themeThumbImage;
    // A picture that does not pass the check costs a warning and the theme goes without one. The
    // suffix is put in lower case, so Cover.PNG becomes screenshot.png, the name under which
    // WordPress looks for a theme's picture.
    if (!thumb.isEmpty()) {
        if (const auto problem = sourceProblem(thumb, SourceKind::Image))
            m_report->warnings << ExportProblem{thumb, *problem};
        else
            copyFile(thumb, QStringLiteral("screenshot.") + QFileInfo(thumb).suffix().toLower(), true);
    }
}

// Gives the name of the page a link leads to, or a null string when the link is empty or leads to
// no page of the site. The page is looked up by id, so the name comes from octoberPageName like
// that of the page's file.
QString SiteBuilder::octoberPageSlug(const QString &link) const
{
    // A link as the canvas wrote it, or as the pages' links were made.
    if (link.isEmpty())
        return QString();
    QString address = link.startsWith(QStringLiteral("./")) ? link.mid(2) : link;
    // The site's own link table is asked first, with the link as it came. The October addresses
    // are the second try, without a leading ./ and in lower case, so ./About.htm is looked up as
    // about.htm.
    const QString id = m_links.pageForLink(link).isEmpty() ? m_octoberAddresses.value(address.toLower())
                                                           : m_links.pageForLink(link);
    if (id.isEmpty())
        return QString();
    for (const ExportPage &page : m_s.pages)
        if (page.id == id)
            return octoberPageName(page);
    return QString();
}

// The one place where a page's October name is made: links, file path and page address use it, so
// they stay in agreement. A page name that leaves no slug falls back to page- and the page's id.
QString SiteBuilder::octoberPageName(const ExportPage &page) const
{
    if (page.id == m_s.homePageID)
        return QStringLiteral("home");
    const QString slug = wordpressPageSlug(page.name);
    return slug.isEmpty() ? QStringLiteral("page-") + wordpressSafeFileName(page.id) : slug;
}

QString SiteBuilder::octoberPagePath(const ExportPage &page) const
{
    return QStringLiteral("pages/") + octoberPageName(page) + QStringLiteral(".htm");
}

QString SiteBuilder::octoberPageText(const ExportPage &page, const QString &html) const
{
    const bool home = page.id == m_s.homePageID;
    auto slug = [this](const QString &link) { return octoberPageSlug(link); };
    // Escaping has to come first, while the markup holds nothing but the page's own text. After
    // the path tags, it would also change the tags that were just added.
    QString markup = addOctoberCMSPathTags(escapeOctoberTwig(html), m_data.images, m_data.videos, slug);
    markup = addOctoberThemeLinks(markup);
    OctoberPageSettings settings;
    settings.title = page.title.isEmpty() ? page.name : page.title;
    // The home page's file is called home, but its address is the root; other pages use their name
    // for both. The title falls back to the page's name.
    settings.url = home ? QStringLiteral("/") : QStringLiteral("/") + octoberPageName(page);
    settings.description = page.description;
    return octoberPageFile(settings, markup);
}

// Without a theme folder there is nothing to write and no error is reported. A folder that cannot
// be made is reported, but the work goes on with the content blocks.
void SiteBuilder::writeOctoberTheme()
{
    if (m_themeRoot.isEmpty())
        return;
    for (const char *folder : {"content", "pages", "layouts", "partials"})
        if (!QDir(m_themeRoot).mkpath(QLatin1String(folder)))
            m_report->errors << ExportProblem{QLatin1String(folder), QStringLiteral("The theme's folders could not be made.")};
    auto slug = [this](const QString &link) { return octoberPageSlug(link); };
    // The content blocks: a name used before gets "-2", "-3", ...
    QSet<QString> used;
    for (const ExportData::ContentPart &part : std::as_const(m_data.contentParts)) {
        // Numbering works as for the WordPress parts, without the -item ending: two parts with the
        // base card become card and card-2, again compared in lower case.
        const QString base = wordpressSafeFileName(part.name);
        QString name = base;
        for (int n = 2; used.contains(name.toLower()); ++n)
            name = QStringLiteral("%1-%2").arg(base).arg(n);
        used.insert(name.toLower());
        QString html = checkForCodeWidgetSnippets(tweakHTMLString(part.html, true, true, m_finishing), false, m_finishing);
        // As in octoberPageText, Twig is escaped before the path tags are added, so the new tags
        // stay as they are.
        html = addOctoberCMSPathTags(escapeOctoberTwig(html), m_data.images, m_data.videos, slug);
        html = removeUnwantedCustomFeskAttributes(html, m_finishing.usedImages);
        QString error;
        // A failed block is reported with its own error and the next ones are still written, so
        // one bad file does not stop the rest.
        if (!writeFileInto(m_themeRoot, QStringLiteral("content/") + name + QStringLiteral(".htm"), html.toUtf8(), &error))
            m_report->errors << ExportProblem{name + QStringLiteral(".htm"), error};
        else
            ++m_report->filesWritten;
    }
    // The theme's names for the site's image and script folders.
    for (const auto &[from, to] : {std::pair{"img", "images"}, std::pair{"js", "javascript"}}) {
        // Comes last because it moves whole folders: whatever is written to img or js afterwards
        // would miss the renamed ones. A folder is left alone when it does not exist or when the
        // new name is already taken, so nothing is merged or overwritten.
        QDir root(m_root);
        if (root.exists(QLatin1String(from)) && !root.exists(QLatin1String(to)))
            root.rename(QLatin1String(from), QLatin1String(to));
    }
}

} // namespace zunds
