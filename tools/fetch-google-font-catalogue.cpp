// fetch-google-font-catalogue: a developer tool that downloads the Google
// font catalogue from the Developer API and writes it in the form the
// program ships (googleFontFamily.data). The API key comes from the
// environment (ZUNDS_GOOGLE_FONTS_API_KEY), never from the program or its
// settings, and the address carrying it is never printed. Not part of any
// release: tools are built with the tests only.
#include "fonts/fontfetcher.h"
#include "fonts/googlefontcatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <cstdio>

using namespace zunds;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray key = qgetenv("ZUNDS_GOOGLE_FONTS_API_KEY");
    if (key.isEmpty()) {
        std::fputs("fetch-google-font-catalogue: set ZUNDS_GOOGLE_FONTS_API_KEY to a Google Fonts Developer API key\n",
                   stderr);
        return 2;
    }
    const QString out = app.arguments().value(1, QDir::homePath() + QStringLiteral("/Desktop/googleFontFamily.data"));
    const FontServices services = FontServices::current();
    QUrl url(services.developerAPI + QStringLiteral("/webfonts/v1/webfonts"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), QString::fromUtf8(key));
    url.setQuery(query);

    QTemporaryDir cache; // nothing of this run is kept
    FontFetcher fetcher(services, cache.path());
    int status = 1;
    fetcher.get(url, FontFetcher::Kind::Private, [&](const FontFetcher::Result &result) {
        const QList<QVariantMap> catalogue = result.ok ? googleFontCatalogueFromJson(result.body) : QList<QVariantMap>();
        if (catalogue.isEmpty()) {
            std::fprintf(stderr, "fetch-google-font-catalogue: no catalogue: %s\n",
                         qPrintable(result.ok ? QStringLiteral("the reply lists no family") : result.error));
        } else if (!writeGoogleFontCatalogue(out, catalogue)) {
            std::fprintf(stderr, "fetch-google-font-catalogue: cannot write %s\n", qPrintable(out));
        } else {
            std::printf("%lld families written to %s\n", static_cast<long long>(catalogue.size()), qPrintable(out));
            status = 0;
        }
        app.exit(status);
    });
    app.exec();
    return status;
}
