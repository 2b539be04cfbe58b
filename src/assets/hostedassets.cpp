// The checks of the hosted-asset sheets.
#include "assets/hostedassets.h"

#include "model/text/escaping.h"

#include <QCoreApplication>

namespace zunds {

// Decides which web addresses the hosted-asset sheets accept and what they show about them. The
// scheme test is shared by the single and the bulk check, and each adds its own list of file
// endings, so a new file type has to be entered in every list concerned. The functions keep no
// state between calls and work on the text alone, without contacting the server.
bool validateHostedURL(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

bool acceptsSingleHostedAddress(const QString &text)
{
    static const char *const endings[] = {".jpg", ".jpeg", ".png", ".gif", ".zip", ".pdf", ".mp3", ".mp4", ".svg", ".webp"};
    if (text.isEmpty() || !validateHostedURL(QUrl(text)))
        return false;
    for (const char *ending : endings)
        if (text.endsWith(QLatin1String(ending)))
            return true;
    return false;
}

// Splits by slashes once the scheme is gone: "host/img/a.png" gives the domain "host" and the file
// name "a.png". An address without a slash gives the same text for both.
HostedAddressInfo hostedAddressInfo(const QString &address)
{
    HostedAddressInfo info;
    QString rest = address;
    rest.remove(QStringLiteral("https://")).remove(QStringLiteral("http://"));
    info.domain = rest.section(QLatin1Char('/'), 0, 0);
    info.fileName = rest.section(QLatin1Char('/'), -1);
    const QString lower = info.fileName.toLower();
    static const char *const endings[] = {".jpg", ".jpeg", ".png", ".gif", ".svg", ".webp", ".mp3", ".mp4", ".pdf", ".zip"};
    bool known = false;
    for (const char *ending : endings)
        known = known || lower.endsWith(QLatin1String(ending));
    if (!known)
        info.warning = QCoreApplication::translate("assetHostedSheet",
                                                   "Not a valid image url, make sure it ends with .jpg, .png, .gif, .webp.");
    else if (rest.endsWith(QLatin1String(".svg")))
        info.warning = QCoreApplication::translate(
            "assetHostedSheet", "SVG images will not display correctly unless your server is configured to render them.");
    return info;
}

QString hostedPreviewSymbol(const QString &address)
{
    // Takes what follows the last dot of the last path part, so "a.tar.zip" gives "zip". A name
    // without a dot is compared whole.
    const QString ext = address.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), -1);
    if (ext == QLatin1String("zip"))
        return QStringLiteral("doc.zipper");
    if (ext == QLatin1String("mp4"))
        return QStringLiteral("film");
    if (ext == QLatin1String("mp3"))
        return QStringLiteral("music.note");
    if (ext == QLatin1String("pdf"))
        return QStringLiteral("doc.plaintext.fill");
    return QString();
}

QStringList bulkHostedAddresses(const QString &text, const QString &escapedSeparator)
{
    static const QStringList accepted = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("svg"),
                                         QStringLiteral("mp3"), QStringLiteral("mp4"), QStringLiteral("pdf"),
                                         QStringLiteral("zip"), QStringLiteral("ico")};
    const QString separator = unEscapeChar(escapedSeparator);
    // An empty separator would make split cut between all the characters, so nothing is returned
    // instead.
    if (separator.isEmpty())
        return {};
    QStringList kept;
    for (const QString &piece : text.split(separator)) {
        // Only the last path part is searched for a dot, so dots in folder names do not count. No
        // dot gives an empty extension, which is not in the list.
        const QString last = piece.section(QLatin1Char('/'), -1);
        const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
        const QString ext = dot < 0 ? QString() : last.mid(dot + 1);
        // Strict parsing does not repair malformed text. With "," as separator, a piece after ", "
        // keeps its leading space and is dropped.
        const QUrl url(piece, QUrl::StrictMode);
        if (url.isValid() && validateHostedURL(url) && accepted.contains(ext))
            kept << piece;
    }
    return kept;
}

} // namespace zunds
