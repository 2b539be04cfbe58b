#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace zunds {

class FontFetcher;

// Style-sheet text of remote fonts, rewritten so that web views load every
// font file from our cache: each url(...) that the fetcher brought home names
// its cache file below `kCacheMarker`; every other source and every @import
// is dropped, so no web view ever reaches a font service itself.
inline const QString kFontCacheMarker = QStringLiteral("zunds-font-cache:/");

// The absolute font-file addresses of a style sheet (relative ones resolved
// against `base`), each once, in order.
QList<QUrl> fontSourceURLs(const QString &css, const QUrl &base);
// The sheet with each source mapped: `cached` answers the cache file name of
// an address, or "" when it is not there (the source becomes "data:,").
QString rewriteFontSources(const QString &css, const QUrl &base,
                           const std::function<QString(const QUrl &)> &cached);
// The sheet for one page: the marker replaced by the folder the page reads
// the cache from ("file:///…/" or our scheme's folder, ending in "/").
QString hostedCSSForBase(const QString &css, const QString &cacheBaseURL);

// The stylesheet address of one installed entry.
QUrl installedEntryStylesheetURL(const QString &entry, const QString &css2Endpoint);

// Fetches the stylesheets of the installed entries and of a kit, then every
// font file they name, through the one fetcher; answers the joined,
// rewritten CSS. Sheets or files that cannot be had are left out and named
// in `failures`.
class HostedFontSheets : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        QString css; // with kFontCacheMarker for the cache folder
        QStringList failures;
    };
    explicit HostedFontSheets(FontFetcher &fetcher, QObject *parent = nullptr);

    // A later build supersedes an earlier one still running: only the newest
    // answers.
    void build(const QStringList &installedEntries, const QString &kitID, std::function<void(const Result &)> done);

private:
    FontFetcher &m_fetcher;
    int m_generation = 0;
};

} // namespace zunds
