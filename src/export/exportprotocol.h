#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVariant>

#include <optional>

namespace zunds {

// The two exchanges an export has with the editor page: what is sent, and
// how the answers are read.

// What the page reports before an export (eleven values joined by
// "/**EXPORT**/").
struct PreExportValues
{
    bool formsUsed = false;
    bool animationsUsed = false;
    bool videosUsed = false;
    bool lightbox = false;
    bool downloadsUsed = false;
    bool audioUsed = false;
    bool scrollFX = false;
    bool parallax = false;
    bool siteSearch = false;
    bool horizontalScroll = false;
    QStringList componentIDs;
};

// The export data: fourteen parts, fifteen for "wordpress". The page answers
// with them as one array whose areas and lists are arrays of their own, so
// no text a page holds can move content from one part, or one page, into
// another.
struct ExportData
{
    QString topMarkup, bottomMarkup;
    QStringList pageMarkup; // one entry per valid page id, in that order
    // Whether a page's markup calls jQuery ("$(" or "jQuery("), and the
    // distinct class attribute values in the pages' markup (when asked
    // for): the page looks while the markup is still with it, before the
    // writer has any of it; the writer looks at markup it was handed whole.
    bool pagesCallJquery = false;
    QStringList pageClassValues;
    QString siteCSS, trailingCSS;
    QStringList validPageIDs;
    QStringList images, iconFonts, videos, downloads, audio;
    bool disqus = false;
    QStringList sitemapAssets; // JSON objects, one per entry
    QStringList themeIDs;
    QString widgetData; // "wordpress" only
    // A CMS theme's content parts (a WordPress loop's item, an October
    // block), in the canvas's order, asked for after the export data; and
    // the sections whose visibility the WordPress customizer offers.
    struct ContentPart
    {
        QString name, html;
        QVariantMap options; // a loop's settings (type, author, orderby, ...)
    };
    QList<ContentPart> contentParts;
    QStringList customizableSections;
    // The forms and their fields as the page's CUFDA gives them (empty when
    // the site has no form).
    QString formData;
    // The page cleans each page as its batch is asked for: the used files
    // (images, videos, downloads, audio, sitemapAssets) are not known until
    // the last page is over; they follow with exportPagesTailScript.
    bool pagesStreamed = false;
};

// What follows a streamed request's last page.
struct ExportPagesTail
{
    bool pagesCallJquery = false;
    QStringList images, videos, downloads, audio, sitemapAssets;
    // Used files' working copies (source -> copy) found once the lists came.
    QHash<QString, QString> workingCopies;
};

// The script that makes the page post `beginExport`.
QString preExportScript();
// The expression the page answers with the export data: an object with the
// forms' text (`forms`, when `forms` is set), whether a page calls jQuery
// (`jquery`), the pages' distinct class attribute values (`classes`, when
// `classValues` is set) and the fourteen (fifteen) `parts`. The pages' part holds only
// the number of pages: their markup stays with the page and is asked for
// with exportPageBatchScript, half a million characters at a time, so no
// one answer holds the whole site.
// With `streamed`, the page may clean the pages as their batches are asked
// for (the answer says whether it does: ExportData::pagesStreamed); with
// `jqueryAnyway` (the site loads jQuery whatever its pages call) it does
// without looking whether a page could call it.
QString exportDataExpression(const QString &exportType, const QString &pageIDs, const QString &homePageID,
                             bool webp, bool forms, bool classValues = false, bool streamed = false,
                             bool jqueryAnyway = false);
// The script whose value is a streamed request's tail, once every page is
// over, and its reader (false with `error` when the answer is not one).
QString exportPagesTailScript();
bool takePagesTail(const QVariant &answer, ExportPagesTail &tail, QString *error);
// The script whose value is the next pages' markup (a list; empty after the
// last page).
QString exportPageBatchScript();
// The script whose value is a CMS theme's content parts: a list of
// {name, html, options} and the customizable sections ("wordpress",
// "october" only).
QString exportContentPartsScript(const QString &exportType);
// Reads that answer into `data`; false with `error` when it is not one.
bool takeContentParts(const QVariant &answer, ExportData &data, QString *error);
// Whether an export type writes a CMS theme with content parts.
bool exportTypeHasContentParts(const QString &exportType);
// About how many characters the page puts into one batch.
constexpr qsizetype kExportPageBatchCharacters = qsizetype(1) << 19;

PreExportValues parsePreExport(const QString &body);
// The export data without the pages' markup, and in `pageCount` how many
// pages the page holds for batches. nullopt with `error` set when the answer
// is not such an object or does not have the parts the export type needs.
std::optional<ExportData> parseExportData(const QVariant &answer, const QString &exportType, qsizetype *pageCount,
                                          QString *error);
// Adds a batch of pages' markup to `pages`; false with `error` when the
// answer is not a list of texts with at least one page.
bool takePageBatch(const QVariant &answer, QStringList &pages, QString *error);

// The file a used-file entry of the export data names. The page sends each
// path as it names it (a URL path); this is the one place its escapes are
// turned back, once ("Zunds%207" is the folder "Zunds 7"; a "file://"
// address is read as one).
QString usedFilePath(const QString &entry);

// A comma-joined path list whose names may hold commas: a comma that starts
// a new path (before one of `starts`, or "http") is marked and the list is
// split on the marks. An empty text gives one empty entry.
QStringList splitPathList(const QString &text, const QStringList &starts);

} // namespace zunds
