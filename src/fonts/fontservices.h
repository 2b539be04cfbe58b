#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

class Preferences;

// The outside services the font features talk to. Every address is a
// setting, so tests and offline machines can point them elsewhere; each is a
// scheme and host (and port) with no path.
struct FontServices
{
    QString googleCSS;              // the Google Fonts CSS service ("/css2", "/css")
    QStringList googleFontFiles;    // hosts the font files of its stylesheets live on
    QString typekit;                // the Typekit kit stylesheet service ("/<kit>.css")
    QString downloadService;        // the web-font download service; empty: not set up
    QString developerAPI;           // the Google Fonts Developer API (catalogue tool only)
    QString trustedCertificateFile; // test-only: one more certificate authority (PEM)

    QString css2Endpoint() const { return googleCSS + QStringLiteral("/css2"); }
    QString cssEndpoint() const { return googleCSS + QStringLiteral("/css"); }
    // The kit stylesheet address; the kit id must already have passed isValidKitID.
    QString typekitStylesheetURL(const QString &kitID) const;
    // Every host a font fetch may reach (the download service's files come from
    // the Google font-file hosts; the Developer API only for the catalogue tool).
    QStringList allowedOrigins() const;

    // The values stored in the user's settings, with the shipped defaults.
    static FontServices fromPreferences(const Preferences &prefs);
    static FontServices current();
};

// Setting keys.
namespace fontsetting {
inline const QString googleCSS = QStringLiteral("googleFontsCSSService");
inline const QString googleFontFiles = QStringLiteral("googleFontsFileHosts");
inline const QString typekit = QStringLiteral("typekitKitService");
inline const QString downloadService = QStringLiteral("webFontDownloadService");
inline const QString developerAPI = QStringLiteral("googleFontsDeveloperAPI");
inline const QString trustedCertificate = QStringLiteral("fontServicesTestCertificate");
} // namespace fontsetting

// A Typekit kit id: lower-case letters and digits only.
bool isValidKitID(const QString &kitID);
// A download-service font identifier: lower-case letters, digits and "-".
bool isValidDownloadIdentifier(const QString &identifier);

} // namespace zunds
