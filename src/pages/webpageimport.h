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

namespace zunds {

// The text keys an imported page's settings are filled from, in order.
const QStringList &importValueKeys();
// The extensions of media taken in as project assets (lower case).
const QStringList &importMediaExtensions();

// Whether `url` belongs to the imported page's site: its host is the page's
// host or a sub-domain of it (never a host that merely ends in the same
// letters, never the parent domain), over http or https.
bool isImportSameSite(const QUrl &url, const QString &pageHost);
QUrl urlWithoutQueryAndFragment(const QUrl &url);

// The local file names of one import: one path component each, never
// hidden, distinct for distinct addresses ("logo.png", "logo-1.png", ...).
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
};

// Reads a downloaded page: the title and meta texts become placeholders,
// same-site style sheets and scripts are listed and their elements removed,
// lazy-load attributes renamed, same-site media pointed at the export's
// image folder, and the code-page placeholders added. An empty result for
// data that is not UTF-8 text.
ImportedWebPage parseImportedWebPage(const QByteArray &data, const QUrl &pageURL);
// A srcset value with same-site media candidates pointing at their local names.
QString rewriteImportSrcset(const QString &value, const QUrl &pageURL, const QString &pageHost,
                            QList<QUrl> &assets, ImportLocalNames &names);

// The limits of one import.
struct WebPageImportLimits
{
    qint64 pageBytes = 5ll * 1024 * 1024;
    qint64 fileBytes = 50ll * 1024 * 1024;
    qint64 totalBytes = 200ll * 1024 * 1024;
    int timeoutMs = 30000;
    int parallel = 6;
};

// A finished import, ready to become a code page.
struct WebPageImportOutcome
{
    bool ok = false;
    QString error;               // why nothing was imported
    ImportedWebPage page;
    QString folder;              // the private download folder
    QVariantList attachments;    // {Name, Path, Data} of the style sheets and scripts
    QString styleCSS;            // a downloaded "style.css", for the project's additional CSS
    QStringList assetFiles;      // downloaded media files, in the order of the page
    QStringList errors;          // files that could not be fetched
};

// Fetches a page by address and then its same-site files, within the limits,
// into a private folder (mode 0700) under `downloadRoot`.
class WebPageImporter : public QObject
{
    Q_OBJECT
public:
    WebPageImporter(QString downloadRoot, WebPageImportLimits limits = {}, QObject *parent = nullptr);
    void importWebPageFromURL(const QUrl &url, std::function<void(const WebPageImportOutcome &)> done);

private:
    struct Run;
    void startNext(const std::shared_ptr<Run> &run);
    void finish(const std::shared_ptr<Run> &run);

    QString m_root;
    WebPageImportLimits m_limits;
};

} // namespace zunds
