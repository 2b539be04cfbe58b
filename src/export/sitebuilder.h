#pragma once

#include "export/exportpagefeed.h"
#include "export/exportprotocol.h"
#include "export/exportsnapshot.h"
#include "export/pagemeta.h"
#include "export/finishing.h"
#include "export/siteinteractions.h"
#include "export/sitelinks.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zunds {

// One problem of a run, with the file it concerns.
struct ExportProblem
{
    QString file;
    QString reason;
};

struct ExportReport
{
    QList<ExportProblem> errors;   // the export failed
    QList<ExportProblem> warnings; // the site was written, with gaps
    int filesWritten = 0;
};

// (files done, files in all)
using ExportProgress = std::function<void(int, int)>;
// (page files written, page files in all): told once the pages to write are
// known (0 of N) and after each page's file is on disk.
using ExportPageProgress = std::function<void(int, int)>;

// Writes a whole site from a project snapshot and the canvas's export data
// into an empty folder. Runs off the main thread: it reads only what it was
// given. Every output path is built here and checked to stay inside the
// folder. The same inputs give the same bytes.
class SiteBuilder
{
public:
    SiteBuilder(ExportSnapshot snapshot, PreExportValues pre, ExportData data, QString root);

    // The pages' markup comes from `feed` as the canvas hands it over, in
    // place of the data's pageMarkup; the pages are written last, so the
    // rest of the site is written while the markup is on its way.
    void setPageFeed(std::shared_ptr<ExportPageFeed> feed) { m_feed = std::move(feed); }
    // An October theme's folder: the site's root is its `assets`, the
    // content blocks go into its `content`.
    void setThemeRoot(const QString &themeRoot) { m_themeRoot = themeRoot; }
    // Told how many of the page files are written, as they are.
    void setPageProgress(ExportPageProgress progress) { m_pageProgress = std::move(progress); }

    // Writes everything; false when an error makes the site unusable (the
    // report says why).
    bool build(ExportReport &report, const ExportProgress &progress = {});

    // Site-relative paths of every file written.
    const QSet<QString> &writtenFiles() const { return m_written; }

    // The page file of a page, relative to the root (for callers and tests).
    QString pageFile(const QString &pageID) const { return m_links.filePath(pageID); }

    // The text of every style sheet the project and its pages attach, each
    // read only when the site could carry it (the same checks as when it is
    // written).
    QStringList attachedStyleSheets() const;

private:
    bool writeText(const QString &relative, const QString &text);
    bool writeBytes(const QString &relative, const QByteArray &bytes);
    // Writes a file below `root` (the path checked to stay inside it); false
    // with the reason. Touches nothing else, so any thread may call it.
    static bool writeFileInto(const QString &root, const QString &relative, const QByteArray &bytes, QString *error);
    bool copyFile(const QString &source, const QString &relative, bool warnIfMissing);
    // The project's assets kept inside the export folder itself (images taken
    // from an earlier export) go with the new site whether a page shows them
    // or not: renewing the folders must not delete the user's files. Each
    // lands in the folder of its kind, by the name of the folder holding it.
    void keepAssetsStoredInTheExport();
    QString resource(const QString &relative) const;
    QString cacheBust(const QString &relative) const;
    // A file of the site as a link's address: each part percent-encoded
    // (so no name can end the attribute or the URL early), cache-busted
    // when the settings say so.
    QString siteLink(const QString &relative) const;

    // What a source the project names may be: a file a page shows (video,
    // sound, download), an image (its content decodes as one), or an
    // attachment. Every source is a regular file outside the system's
    // folders. A page's file or image is one of the project's assets or lies
    // in its places; an attachment lies in the places or is a file the user
    // chose as one. Why a path is refused, or nothing.
    enum class SourceKind
    {
        PageFile,
        Image,
        Attachment,
    };
    std::optional<QString> sourceProblem(const QString &path, SourceKind kind) const;
    // The texts of the attachments whose names end in `suffix`, those the
    // site can carry.
    QList<QByteArray> attachmentTexts(const QString &suffix) const;
    // Whether a canonical path lies in the project's folder, the support
    // folder's asset and template places or the program's own files, in no
    // hidden folder below them.
    bool isProjectPlace(const QString &canonical) const;
    // Whether a canonical path is one of the project's registered assets,
    // with no hidden folder on its way.
    bool isRegisteredAsset(const QString &canonical) const;
    bool isChosenAttachment(const QString &canonical) const;
    void step();

    void writeFrameworkFiles();
    void writeStyleSheet();
    void combineFiles();
    QString defaultStyleLinks() const;
    QString typekitLink() const; // the Adobe Fonts kit's style sheet, after the site's
    QString defaultScriptLinks() const;
    void writePages();
    // A WordPress theme in place of the pages: header and footer, one
    // template per page, the loops' parts, the function files, the
    // screenshot.
    void writeWordpressTheme();
    // A page's, area's or part's markup as theme PHP.
    QString wordpressText(const QString &text) const;
    QString wordpressShopPages(const QString &text) const;
    // The loop placeholders the canvas left in its containers, as loops.
    QString wordpressLoopsFilled(const QString &text) const;
    // An October theme: the folders, the content blocks, the site's image
    // and script folders under the theme's names.
    void writeOctoberTheme();
    // An October page's file in the theme ("pages/about.htm", "pages/home.htm")
    // and its text: the settings section, then the page's document with the
    // project's own text inert and the site's files and pages as filters.
    QString octoberPagePath(const ExportPage &page) const;
    QString octoberPageText(const ExportPage &page, const QString &html) const;
    // A page's name in the theme ("home" for the home page), safe as a file name.
    QString octoberPageName(const ExportPage &page) const;
    // A linked page's name for October's page filter, or a null text.
    QString octoberPageSlug(const QString &link) const;
    QHash<QString, QString> m_octoberAddresses; // a page's address on the site -> its id
    QString m_themeRoot;
    QStringList m_contentPartNames;  // the parts' file names, in the canvas's order
    QStringList m_wordpressPostSlugs; // the theme's post types
    QHash<QString, QString> m_wordpressSlugs; // page id -> slug ("" for the home page)
    QString pageHTML(const ExportPage &page, const QString &markup) const;
    // The page's address on the site (the base address alone for the home page).
    QString pageAddress(const QString &pageID) const;
    const ExportPage *exportPage(const QString &pageID) const;
    // The page's language ("" for none) and its body's classes.
    QString pageLanguage(const ExportPage &page) const;
    QString pageBodyClasses(const ExportPage &page) const;
    void writeAssets();
    void copyAssetList(const QStringList &entries, const QString &folder);
    QString listedSource(const QString &entry, const QString &folder, bool *programPathRefused) const;
    // Project assets the pages' code names ("img/p.png" in additional CSS,
    // header or footer code, code widgets) beside those the canvas reported.
    QStringList assetsNamedInCode() const;
    // The icon-font sets the pages use: fonts into fonts/, style sheets into
    // css/ (linked, or combined).
    void writeIconFonts();
    bool attachmentScriptsUseJquery() const;
    void writeSitemap();
    void writeSearchData();
    // Fonts, attachments, forms, finishing
    void writeLocalFonts();
    void writeAttachments();
    // The components' template files, with their scripts and styles linked
    // from their pages.
    void writeComponentTemplates();
    FeskShortCodePage shortCodePage(const ExportPage &page) const;
    FeskShortCodeValues shortCodeValues() const;
    void saveTemplateFileToExportLocation(const QString &text, const QString &name, const QString &pageID,
                                          bool forceNewFile);
    QString writeAttachment(const ExportAttachment &attachment, const QString &what);
    // "name-1.ext", "name-2.ext", ... in `folder`: the first the site does not have yet.
    QString nextFreeSiteName(const QString &folder, const QString &name) const;
    void writeFormHandlers();
    // `readsSiteFiles`, when given, is set when the result depends on the
    // used files' lists or on the files written so far.
    QString finishMarkup(const QString &markup, bool php, bool keepWidgetSources, bool lazy,
                         bool *readsSiteFiles = nullptr) const;
    // The favicon, from the project or the program.
    void writeFavicon();
    // Pages cleaned as they come: the used files follow the last page. Takes
    // them, then writes the files they name. False when they do not come.
    bool takeStreamedTail();
    bool m_streamed = false;     // the pages' used files come after the pages
    bool m_tailTaken = false;
    bool m_faviconWritten = false;
    QString attachmentLinks(const ExportPage &page, QString *scriptLinks) const;
    QStringList madeWebPImages() const;

    ExportSnapshot m_s;
    PreExportValues m_pre;
    ExportData m_data;
    std::shared_ptr<ExportPageFeed> m_feed;
    QString m_root;
    SiteLinks m_links;
    bool m_cleanURL = true;
    SiteMetaValues m_meta; // what the pages' canonical links and social cards need
    ExportReport *m_report = nullptr;
    ExportProgress m_progress;
    ExportPageProgress m_pageProgress;
    int m_done = 0, m_total = 0;
    QSet<QString> m_written;
    QHash<QString, QString> m_copiedFrom; // site path -> source it came from
    QStringList m_template; // the page template's eleven pieces
    QString m_siteScriptName, m_jqueryName, m_bootstrapCSS, m_bootstrapJS;
    bool m_needsJquery = false;
    bool m_creditBadge = false;
    QStringList m_extraScripts; // first-named order
    QStringList m_searchRecords;
    QList<QPair<QString, QString>> m_sitemapPages; // url path, page id
    FinishingValues m_finishing;
    // Site paths of the site-wide attachments' scripts and style sheets, and
    // of each page's own ("js/a.js", "css/b.css").
    QStringList m_attachmentScripts, m_attachmentStyles;
    QStringList m_iconStyles; // "css/fork-awesome.css"
    QHash<QString, QStringList> m_pageAttachmentFiles; // page id -> site paths
    QSet<QString> m_formHandlers; // names written into includes/
    QString m_finishedTop, m_finishedBottom; // the areas after the finishing transforms
    SiteInteractions m_interactions; // the custom interactions' script and page hooks
    // Animations, outside animation folders, favicon
    void writeHypeFolder(const QString &sourceFolder);
    QString hypeScriptLinks(const QString &areas) const;
    struct HypeFolder
    {
        QString folder;   // its name in the site's root
        QString resource; // the animation's resource name ("myintro")
    };
    QList<HypeFolder> m_hypeFolders;
    QString m_animateCSS;  // "css/animate.min.css" when the pages animate
    QString m_looksCSS;    // "css/zunds-looks.css" once it is written
    QString m_faviconFile; // "favicon.png" once written
    // Cache-busted names by file: the pages link the same few files, whose
    // content no longer changes once the pages are written.
    mutable QHash<QString, QString> m_bustedNames;
    mutable QMutex m_bustedNamesMutex; // the pages are made on several threads
    // The project's registered assets and the user's chosen attachments,
    // canonical.
    QSet<QString> m_registeredAssets, m_chosenAttachments;
};

} // namespace zunds
