/*
 * Fetches the style sheets of remote fonts and the font files they name, then joins the sheets
 * into one CSS text whose sources point into the local cache. HostedFontSheets::build starts the
 * sheet requests, each arriving sheet starts its font requests, and the last answer triggers the
 * rewrite. The result carries a marker in place of the cache folder, and hostedCSSForBase fills it
 * in for each page. One shared record per build counts the open requests, and a generation number
 * lets a newer build silence an older one.
 */
#include "fonts/hostedfonts.h"

#include <QPointer>

#include "fonts/fontfetcher.h"
#include "fonts/googlefontlinks.h"

#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>

#include <memory>

namespace zunds {

namespace {

// Group 1 takes an optional opening quote and "\1" demands the same one at the end; group 2 is the
// address. Both users below read group 2, so the group numbers must stay as they are.
const QRegularExpression &sourcePattern()
{
    static const QRegularExpression pattern(QStringLiteral("url\\(\\s*(['\"]?)([^'\")]*)\\1\\s*\\)"));
    return pattern;
}

} // namespace

QList<QUrl> fontSourceURLs(const QString &css, const QUrl &base)
{
    QList<QUrl> urls;
    for (auto it = sourcePattern().globalMatch(css); it.hasNext();) {
        // In an unquoted source, blanks before the ")" are part of the captured address, hence the
        // trim.
        const QUrl url = base.resolved(QUrl(it.next().captured(2).trimmed()));
        if (url.isValid() && !url.isLocalFile() && !urls.contains(url))
            urls << url;
    }
    return urls;
}

QString rewriteFontSources(const QString &css, const QUrl &base, const std::function<QString(const QUrl &)> &cached)
{
    static const QRegularExpression imports(QStringLiteral("@import[^;]*;"), QRegularExpression::CaseInsensitiveOption);
    QString text = css;
    // Imports go first, because "@import url(...)" would otherwise match the source pattern and be
    // treated as a font. From here on all positions refer to `text`, not to `css`.
    text.remove(imports);
    QString out;
    qsizetype last = 0;
    for (auto it = sourcePattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        // The address is resolved just as in fontSourceURLs, so it equals the key under which
        // build stored the cache file.
        const QUrl url = base.resolved(QUrl(match.captured(2).trimmed()));
        const QString name = cached(url);
        out += name.isEmpty() ? QStringLiteral("url('data:,')") : QStringLiteral("url('%1%2')").arg(kFontCacheMarker, name);
        last = match.capturedEnd();
    }
    // Copies what follows the last source, or the whole sheet when it has none.
    out += QStringView(text).mid(last);
    return out;
}

QString hostedCSSForBase(const QString &css, const QString &cacheBaseURL)
{
    // Works on a copy, so one build result can serve pages that read the cache from different
    // folders.
    return QString(css).replace(kFontCacheMarker, cacheBaseURL);
}

QUrl installedEntryStylesheetURL(const QString &entry, const QString &css2Endpoint)
{
    const QString parameter = installedFontStylesheetParameter(entry);
    // An entry without a name gives an invalid address, which build leaves out.
    if (parameter.isEmpty())
        return QUrl();
    return QUrl(css2Endpoint + QLatin1Char('?') + parameter + QStringLiteral("&display=swap"));
}

// The fetcher is held by reference and not owned, so it must outlive this object.
HostedFontSheets::HostedFontSheets(FontFetcher &fetcher, QObject *parent) : QObject(parent), m_fetcher(fetcher) {}

// Runs in two overlapping stages, sheets and then their fonts, with one counter for both. The
// answer comes when the counter reaches zero, whatever the order of arrival.
void HostedFontSheets::build(const QStringList &installedEntries, const QString &kitID,
                             std::function<void(const Result &)> done)
{
    // Each call takes the next number. When an older build finishes, its number no longer matches
    // and its `done` is not called.
    const int generation = ++m_generation;
    QList<QUrl> sheets;
    for (const QString &entry : installedEntries) {
        const QUrl url = installedEntryStylesheetURL(entry, m_fetcher.services().css2Endpoint());
        if (url.isValid() && !sheets.contains(url))
            sheets << url;
    }
    if (!kitID.isEmpty() && isValidKitID(kitID))
        sheets << QUrl(m_fetcher.services().typekitStylesheetURL(kitID));

    // Shared by the callbacks of one build and released with the last of them, so overlapping
    // builds do not mix their texts or counters.
    struct Work
    {
        QList<QUrl> sheets;
        QHash<QUrl, QString> texts;
        QHash<QUrl, QString> files; // font address -> cache file name
        QStringList failures;
        int pending = 0;
    };
    auto work = std::make_shared<Work>();
    work->sheets = sheets;

    // The fetcher may answer after these sheets (and whoever waits for them)
    // are gone: then nobody is told.
    const QPointer<HostedFontSheets> alive(this);
    auto finish = [this, alive, work, generation, done] {
        // `alive` must be tested first, since reading m_generation needs the object to exist.
        if (!alive || generation != m_generation)
            return;
        Result result;
        result.failures = work->failures;
        // Goes by the order of the requests and not of the answers, so the same entries give the
        // CSS in the same order each time. A sheet that failed has no text and is passed over.
        for (const QUrl &sheet : std::as_const(work->sheets)) {
            if (!work->texts.contains(sheet))
                continue;
            result.css += rewriteFontSources(work->texts.value(sheet), sheet,
                                             [&](const QUrl &url) { return work->files.value(url); });
            result.css += QLatin1Char('\n');
        }
        done(result);
    };
    if (sheets.isEmpty()) {
        // Queued, so that even with nothing to fetch `done` runs after build has returned.
        QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
        return;
    }
    auto fileDone = [work, finish](const QUrl &url, const FontFetcher::Result &r) {
        if (r.ok)
            work->files.insert(url, FontFetcher::cacheFileNameFor(url));
        else
            work->failures << r.error;
        if (--work->pending == 0)
            finish();
    };
    // The full count is set before the first request, so an answer that came at once could not
    // bring it to zero while other sheets are still to be asked for.
    work->pending = int(sheets.size());
    for (const QUrl &sheet : sheets) {
        m_fetcher.get(sheet, FontFetcher::Kind::Text, [this, alive, work, sheet, finish, fileDone](const FontFetcher::Result &r) {
            if (!alive)
                return;
            if (r.ok) {
                QStringDecoder decoder(QStringDecoder::Utf8);
                const QString text = decoder.decode(r.body);
                work->texts.insert(sheet, text);
                for (const QUrl &font : fontSourceURLs(text, sheet)) {
                    // A refused address is not counted as pending and adds no failure. It gets no
                    // entry in `files`, so the rewrite turns it into an empty source.
                    if (!m_fetcher.refusal(font).isEmpty())
                        continue;
                    // Counted before the request is made. The sheet's own count is given back only
                    // after this loop, so the total cannot reach zero while fonts are still being
                    // added.
                    ++work->pending;
                    m_fetcher.get(font, FontFetcher::Kind::FontFile,
                                  [font, fileDone](const FontFetcher::Result &fr) { fileDone(font, fr); });
                }
            } else {
                work->failures << r.error;
            }
            if (--work->pending == 0)
                finish();
        });
    }
}

} // namespace zunds
