/*
 * Asks the web-font download service for its families and fetches one font's files into a
 * temporary folder. downloadGoogleFont loads the family's description, picks the variant of the
 * wanted weight and hands a shared DownloadState to fetchNextFormat, which gets one file at a time
 * and goes on from each reply. The result reaches the caller through `done`, with failures as text
 * in its error field. The fetcher is held by plain pointer and must outlive the download.
 */
#include "fonts/googlefontdownload.h"

#include "fonts/fontfetcher.h"
#include "fonts/fontfiles.h"
#include "fonts/fonttext.h"
#include "model/text/valuechecks.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

namespace zunds {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("FontDownload", source);
}

// Runs `done` from the event loop and not inside the call, so a request refused at once is still
// answered after downloadGoogleFont has returned. If the fetcher is destroyed first, Qt drops the
// queued call.
void answerLater(FontFetcher &fetcher, std::function<void(const GoogleFontDownload &)> done, GoogleFontDownload d)
{
    QMetaObject::invokeMethod(&fetcher, [done = std::move(done), d] { done(d); }, Qt::QueuedConnection);
}

// One download in progress: the formats are fetched one after another, in
// their fixed order.
struct DownloadState
{
    FontFetcher *fetcher = nullptr;
    QString identifier;
    QJsonObject chosen;
    // Each name serves both as the key of the URL in `chosen` and as the ending of the file
    // written.
    QStringList formats = {QStringLiteral("woff2"), QStringLiteral("eot"), QStringLiteral("ttf")};
    GoogleFontDownload download;
    std::function<void(const GoogleFontDownload &)> done;
};

void fetchNextFormat(const std::shared_ptr<DownloadState> &state)
{
    // Skips formats without a URL, starts one fetch and leaves; the reply handler keeps the state
    // alive and calls in again. Taking each format off the list is what ends the chain.
    while (!state->formats.isEmpty()) {
        const QString format = state->formats.takeFirst();
        const QString url = state->chosen.value(format).toString();
        if (url.isEmpty())
            continue;
        state->fetcher->get(QUrl(url), FontFetcher::Kind::FontFile, [state, format](const FontFetcher::Result &file) {
            GoogleFontDownload &d = state->download;
            if (file.ok) {
                if (writeFileAtomically(d.folder->path() + QStringLiteral("/%1.%2").arg(state->identifier, format),
                                        file.body))
                    ++d.filesWritten;
            } else {
                // A failed file does not stop the others, and its message stays. With woff2 and
                // ttf written and eot failed, the result has filesWritten 2 and an error, so
                // success must be read from filesWritten.
                d.error = file.error;
            }
            fetchNextFormat(state);
        });
        return;
    }
    // Only files actually written count: a format that was offered but
    // failed does not make the download a success.
    if (state->download.filesWritten == 0 && state->download.error.isEmpty())
        state->download.error = text("This font cant be downloaded.");
    state->done(state->download);
}

} // namespace

QString googleFontDownloadIdentifier(const QString &entry)
{
    // "Roboto+Slab:700" gives "roboto-slab". The result becomes part of the service address and of
    // the file names, hence the check; "" means the entry cannot be downloaded.
    QString identifier = getGoogleFontFamilyName(entry).toLower();
    identifier.replace(QLatin1Char('+'), QLatin1Char('-'));
    return isValidDownloadIdentifier(identifier) ? identifier : QString();
}

void getDownloadableGoogleFonts(FontFetcher &fetcher, std::function<void(const QStringList &)> done)
{
    const QString service = fetcher.services().downloadService;
    if (service.isEmpty()) {
        QMetaObject::invokeMethod(&fetcher, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    fetcher.get(QUrl(service + QStringLiteral("/api/fonts")), FontFetcher::Kind::Text,
                [done](const FontFetcher::Result &result) {
                    QStringList families;
                    // A failed request leaves the list empty, the same answer as for a service
                    // that is not set up.
                    if (result.ok)
                        for (const QJsonValue &item : QJsonDocument::fromJson(result.body).array()) {
                            const QString family = item.toObject().value(QStringLiteral("family")).toString();
                            if (!family.isEmpty())
                                families << family;
                        }
                    done(families);
                });
}

void downloadGoogleFont(const QString &entry, FontFetcher &fetcher,
                        std::function<void(const GoogleFontDownload &)> done)
{
    GoogleFontDownload failed;
    const QString service = fetcher.services().downloadService;
    if (service.isEmpty()) {
        failed.error = text("The web-font download service is not set up.");
        answerLater(fetcher, std::move(done), failed);
        return;
    }
    const QString identifier = googleFontDownloadIdentifier(entry);
    if (identifier.isEmpty()) {
        failed.error = text("This font cant be downloaded.");
        answerLater(fetcher, std::move(done), failed);
        return;
    }
    QString weight = getFontWeight(entry);
    // An entry without ":" stands for the regular weight, so 400 is set here whatever
    // getFontWeight answered.
    if (!entry.contains(QLatin1Char(':')))
        weight = QStringLiteral("400");
    const QUrl address(service + QStringLiteral("/api/fonts/") + identifier);
    FontFetcher *f = &fetcher;
    fetcher.get(address, FontFetcher::Kind::Text, [f, identifier, weight, done](const FontFetcher::Result &result) {
        GoogleFontDownload download;
        QJsonObject chosen;
        for (const QJsonValue &v : QJsonDocument::fromJson(result.body).object().value(QStringLiteral("variants")).toArray()) {
            const QJsonObject variant = v.toObject();
            if (variant.value(QStringLiteral("fontWeight")).toString() == weight &&
                variant.value(QStringLiteral("fontStyle")).toString() == QLatin1String("normal")) {
                chosen = variant;
                break;
            }
        }
        if (!result.ok || chosen.isEmpty()) {
            download.error = text("This font cant be downloaded.");
            done(download);
            return;
        }
        // Copies of the result share this folder, and QTemporaryDir deletes it with the last of
        // them, so the receiver must keep a copy for as long as it needs the files.
        download.folder = std::make_shared<QTemporaryDir>();
        if (!download.folder->isValid()) {
            download.error = text("This font cant be downloaded.");
            done(download);
            return;
        }
        auto state = std::make_shared<DownloadState>();
        state->fetcher = f;
        state->identifier = identifier;
        state->chosen = chosen;
        state->download = download;
        state->done = done;
        fetchNextFormat(state);
    });
}

} // namespace zunds
