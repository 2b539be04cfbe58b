#pragma once

#include <QString>
#include <QStringList>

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

// The export data: fourteen parts, fifteen for "wordpress". The page posts
// them as one JSON array, so no text a page holds can move content from one
// part, or one page, into another.
struct ExportData
{
    QString topMarkup, bottomMarkup;
    QStringList pageMarkup; // one entry per valid page id, in that order
    QString siteCSS, trailingCSS;
    QStringList validPageIDs;
    QStringList images, iconFonts, videos, downloads, audio;
    bool disqus = false;
    QStringList sitemapAssets; // JSON objects, one per entry
    QStringList themeIDs;
    QString widgetData; // "wordpress" only
    // The forms and their fields as the page posted them with `formExport`
    // before the export data (empty when the site has no form).
    QString formData;
};

// The script that makes the page post `beginExport`.
QString preExportScript();
// The expression whose value the page posts as `exportSite`: the JSON text
// of an array of the fourteen (fifteen) parts; the page areas and the used
// file lists are arrays of their own.
QString exportDataExpression(const QString &exportType, const QString &pageIDs, const QString &homePageID,
                             bool webp);

PreExportValues parsePreExport(const QString &body);
// nullopt with `error` set when the answer is not such an array or does not
// have the parts the export type needs.
std::optional<ExportData> parseExportData(const QString &body, const QString &exportType, QString *error);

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
