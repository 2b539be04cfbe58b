#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTemporaryDir;

namespace zunds {

class FontFetcher;

// The web-font download service, which offers the files of Google families
// for self-hosting ("/api/fonts" and "/api/fonts/<identifier>"). Every
// request goes through the one fetcher; with no service address set the
// feature says it is not set up.

// "Open+Sans:700" -> "open-sans"; "" when the family does not give an
// identifier of lower-case letters, digits and "-".
QString googleFontDownloadIdentifier(const QString &entry);

// The families the service offers (empty when it is not set up or fails).
void getDownloadableGoogleFonts(FontFetcher &fetcher, std::function<void(const QStringList &families)> done);

struct GoogleFontDownload
{
    std::shared_ptr<QTemporaryDir> folder; // the files, removed with the last holder
    int filesWritten = 0;
    QString error; // why nothing usable was downloaded
};
// Downloads the normal-style files of the entry's weight (400 when it has
// none) in the order woff2, eot, ttf, each named "<identifier>.<format>".
void downloadGoogleFont(const QString &entry, FontFetcher &fetcher,
                        std::function<void(const GoogleFontDownload &download)> done);

} // namespace zunds
