/*
 * Turns the user's settings into the addresses of the font services and into the list of origins a
 * fetch may reach. fromPreferences fills in defaults and trims the addresses, and allowedOrigins
 * later reduces them to scheme, host and port.
 */
#include "fonts/fontservices.h"

#include "platform/preferences.h"

#include <QRegularExpression>
#include <QUrl>

namespace zunds {

namespace {

// An empty or unusable address gives an empty text, which allowedOrigins leaves out; a service
// that is not set up thus adds no origin.
QString origin(const QString &address)
{
    const QUrl url(address.trimmed());
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    QString text = url.scheme().toLower() + QStringLiteral("://") + url.host().toLower();
    if (url.port() > 0)
        text += QLatin1Char(':') + QString::number(url.port());
    return text;
}

// A key that is stored but blank counts as set, so a user can switch a service off; the default
// applies only when the key is absent.
QString setting(const Preferences &prefs, const QString &key, const QString &fallback)
{
    return prefs.contains(key) ? prefs.stringValue(key).trimmed() : fallback;
}

} // namespace

QString FontServices::typekitStylesheetURL(const QString &kitID) const
{
    return typekit + QLatin1Char('/') + kitID + QStringLiteral(".css");
}

QStringList FontServices::allowedOrigins() const
{
    QStringList origins;
    for (const QString &address : QStringList{googleCSS, typekit, downloadService, developerAPI} + googleFontFiles) {
        const QString o = origin(address);
        if (!o.isEmpty() && !origins.contains(o))
            origins << o;
    }
    return origins;
}

FontServices FontServices::fromPreferences(const Preferences &prefs)
{
    FontServices s;
    s.googleCSS = setting(prefs, fontsetting::googleCSS, QStringLiteral("https://fonts.googleapis.com"));
    const QString files = setting(prefs, fontsetting::googleFontFiles, QStringLiteral("https://fonts.gstatic.com"));
    // Commas, spaces and line breaks all separate hosts, and runs of them leave no empty entries:
    // "a, b" gives two.
    s.googleFontFiles = files.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    s.typekit = setting(prefs, fontsetting::typekit, QStringLiteral("https://use.typekit.net"));
    s.downloadService = setting(prefs, fontsetting::downloadService, QString());
    s.developerAPI = setting(prefs, fontsetting::developerAPI, QStringLiteral("https://www.googleapis.com"));
    s.trustedCertificateFile = setting(prefs, fontsetting::trustedCertificate, QString());
    // Endpoints are made by appending "/css2" and the like, so a trailing slash would be doubled.
    // The font-file hosts need no trimming, as origin drops any path.
    for (QString *address : {&s.googleCSS, &s.typekit, &s.downloadService, &s.developerAPI})
        while (address->endsWith(QLatin1Char('/')))
            address->chop(1);
    return s;
}

FontServices FontServices::current()
{
    return fromPreferences(Preferences());
}

bool isValidKitID(const QString &kitID)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9]+$"));
    return pattern.match(kitID).hasMatch();
}

bool isValidDownloadIdentifier(const QString &identifier)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9-]+$"));
    return pattern.match(identifier).hasMatch();
}

} // namespace zunds
