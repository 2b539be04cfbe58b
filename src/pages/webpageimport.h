#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace zunds {

// The text keys an imported page's settings are filled from, in order.
const QStringList &importValueKeys();
// The extensions of media taken in as project assets (lower case).
const QStringList &importMediaExtensions();

// Whether `url` belongs to the imported page's site: the page's scheme (http
// or https) and port, and the page's host or a sub-domain of it (never a host
// that merely ends in the same letters, never the parent domain).
bool isImportSameSite(const QUrl &url, const QUrl &pageURL);
QUrl urlWithoutQueryAndFragment(const QUrl &url);

// The local file names of one import: one path component each, never
// hidden and never holding a double quote, at most 120 characters with the
// extension kept, distinct for distinct addresses ("logo.png", "logo-1.png", ...).
class ImportLocalNames
{
public:
    QString nameFor(const QUrl &url);
    QHash<QUrl, QString> all() const { return m_names; }

private:
    QHash<QUrl, QString> m_names;
    QStringList m_taken;
};

// What parsing an imported page gives.
struct ImportedWebPage
{
    QString html;                // the edited document; empty when nothing could be read
    QVariantMap values;          // importValueKeys(), each the text found or empty
    QList<QUrl> resources;       // same-site style sheets, then scripts, each once
    QList<QUrl> assets;          // same-site media, each once
    QHash<QUrl, QString> names;  // local file name of every resource and asset
    int leftOut = 0;             // same-site files over the count limit, left at their addresses
};

// Reads a downloaded page: the title and meta texts become placeholders,
// same-site style sheets and scripts are listed and their elements removed,
// lazy-load attributes renamed, same-site media pointed at the export's
// image folder, and the code-page placeholders added. At most `maxFiles`
// files are taken (style sheets and scripts first); references to the rest
// point at their full addresses on the site. An empty result for data that
// is not UTF-8 text.
ImportedWebPage parseImportedWebPage(const QByteArray &data, const QUrl &pageURL, int maxFiles = 500);

// The limits of one import.
struct WebPageImportLimits
{
    qint64 pageBytes = 5ll * 1024 * 1024;
    qint64 fileBytes = 50ll * 1024 * 1024;
    qint64 totalBytes = 200ll * 1024 * 1024;
    int timeoutMs = 30000;        // without data, per request
    int parallel = 6;
    int maxFiles = 500;           // style sheets, scripts and media of one page
    int deadlineMs = 10 * 60000;  // the whole import, however the server drips
};

// A finished import, ready to become a code page.
struct WebPageImportOutcome
{
    bool ok = false;
    bool cancelled = false;      // stopped by the user: nothing to report
    QString error;               // why nothing was imported
    ImportedWebPage page;
    QString folder;              // the private download folder
    QVariantList attachments;    // {Name, Path, Data} of the style sheets and scripts
    QString styleCSS;            // a downloaded "style.css", for the project's additional CSS
    QStringList assetFiles;      // downloaded media files, in the order of the page
    QStringList errors;          // files that could not be fetched
};

// Fetches a page by address and then its same-site files, within the limits,
// into a private folder (mode 0700) under `downloadRoot`. Redirects of the
// files stay on the page's site.
class WebPageImporter : public QObject
{
    Q_OBJECT
public:
    WebPageImporter(QString downloadRoot, WebPageImportLimits limits = {}, QObject *parent = nullptr);
    // `done` runs once; `progress` after the page and after each file, with
    // the files fetched and the files to fetch (0 while the page loads).
    void importWebPageFromURL(const QUrl &url, std::function<void(const WebPageImportOutcome &)> done,
                              std::function<void(int done, int total)> progress = {});
    // Stops every running import: its downloads end at once and its `done`
    // gets an outcome marked cancelled.
    void cancel();

private:
    struct Run;
    void startNext(const std::shared_ptr<Run> &run);
    void finish(const std::shared_ptr<Run> &run);
    void stop(const std::shared_ptr<Run> &run, bool cancelled, const QString &error);
    void report(const std::shared_ptr<Run> &run);

    QList<std::shared_ptr<Run>> m_runs;

    QString m_root;
    WebPageImportLimits m_limits;
};

} // namespace zunds
