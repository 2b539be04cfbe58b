#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace zunds {

// The checks of the hosted-asset sheets: web addresses of files that stay on
// a web server and are linked from the site.

// http or https, exactly.
bool validateHostedURL(const QUrl &url);
// The one-address sheet accepts an address that passes validateHostedURL
// and ends (case-sensitive) in .jpg, .jpeg, .png, .gif, .zip, .pdf, .mp3,
// .mp4, .svg or .webp.
bool acceptsSingleHostedAddress(const QString &text);

// What the one-address sheet shows about an address.
struct HostedAddressInfo
{
    QString domain;
    QString fileName;
    QString warning; // empty when there is none
};
HostedAddressInfo hostedAddressInfo(const QString &address);
// The symbol shown in place of a preview for files that are not pictures
// ("doc.zipper", "film", "music.note", "doc.plaintext.fill"); empty for pictures.
QString hostedPreviewSymbol(const QString &address);

// The many-address sheet: the text split on the separator (escapes \n, \t,
// \r turned into characters), keeping in order the pieces that pass
// validateHostedURL and whose extension (case-sensitive) is jpg, jpeg, png,
// gif, webp, svg, mp3, mp4, pdf, zip or ico. Pieces are not trimmed.
QStringList bulkHostedAddresses(const QString &text, const QString &escapedSeparator);

} // namespace zunds
