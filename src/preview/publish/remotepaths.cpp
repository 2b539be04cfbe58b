/*
 * Turns remote paths into the forms the servers and libcurl expect, and reads their listings back.
 * Paths are first split into checked names; addresses are then built from those names, so encoding
 * happens name by name. The functions keep no state between calls, and names found in a listing
 * pass the same check as names that were typed.
 */
#include "preview/publish/remotepaths.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>

namespace zunds {

namespace {

bool remoteNameRefused(const QString &name)
{
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return true;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

} // namespace

std::optional<QStringList> remotePathSegments(const QString &path)
{
    QStringList out;
    // "/a//b/" gives "a" and "b". A path of slashes alone, or an empty one, gives an empty list,
    // which is valid and differs from nullopt.
    for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (remoteNameRefused(name))
            return std::nullopt;
        out << name;
    }
    return out;
}

std::optional<QStringList> remoteFileSegments(const QString &folder, const QString &relative)
{
    std::optional<QStringList> base = remotePathSegments(folder);
    std::optional<QStringList> rest = remotePathSegments(relative);
    // A file needs at least one name of its own, so callers may take last() of the result.
    if (!base || !rest || rest->isEmpty())
        return std::nullopt;
    return *base + *rest;
}

QByteArray remoteURL(const QString &protocol, const QString &host, int port, const QStringList &segments,
                     bool absolute, bool folder)
{
    const bool sftp = protocol == QLatin1String("sftp");
    QByteArray url = sftp ? "sftp://" : "ftp://";
    const QByteArray h = QUrl::toAce(host);
    // An IPv6 address such as ::1 has to stand in brackets, or its colons would run into the port.
    // A host that toAce() can't convert is used as it is.
    url += host.contains(QLatin1Char(':')) ? "[" + host.toLatin1() + "]" : (h.isEmpty() ? host.toLatin1() : h);
    url += ':' + QByteArray::number(port) + '/';
    if (!sftp && absolute)
        url += "%2F";
    if (sftp && !absolute)
        url += "~/";
    QByteArrayList names;
    for (const QString &s : segments)
        names << QUrl::toPercentEncoding(s);
    url += names.join('/');
    if (folder && !segments.isEmpty())
        url += '/';
    return url;
}

QList<RemoteEntry> parseRemoteListing(const QByteArray &listing, int maxEntries)
{
    // type+mode, links, owner, group, size, three date fields, name
    static const QRegularExpression line(QStringLiteral(
        "^([-dlbcps])[-rwxsStTl@+.]{9,}\\S*\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\S+\\s(.+)$"));
    QList<RemoteEntry> out;
    for (const QByteArray &raw : listing.split('\n')) {
        if (out.size() >= maxEntries)
            break;
        QByteArray text = raw;
        if (text.endsWith('\r'))
            text.chop(1);
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(text));
        if (!m.hasMatch())
            continue;
        RemoteEntry entry;
        entry.folder = m.captured(1) == QLatin1String("d");
        entry.name = m.captured(2);
        // A link is listed as "name -> target"; only the part before the arrow is kept. It is not
        // marked as a folder, even if it leads to one.
        if (m.captured(1) == QLatin1String("l")) {
            const qsizetype arrow = entry.name.indexOf(QLatin1String(" -> "));
            if (arrow >= 0)
                entry.name.truncate(arrow);
        }
        if (entry.name.contains(QLatin1Char('/')) || remoteNameRefused(entry.name) || entry.name.isEmpty())
            continue;
        out << entry;
    }
    return out;
}

QByteArray sftpQuoted(const QString &path)
{
    QByteArray out = "\"";
    for (const char c : path.toUtf8()) {
        // Going through the UTF-8 bytes one by one is fine, as no byte of a longer character
        // equals a quote or a backslash.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

QString sshFingerprintSHA256(const QByteArray &keyBlob)
{
    QByteArray b64 = QCryptographicHash::hash(keyBlob, QCryptographicHash::Sha256).toBase64();
    // The 32 bytes of the hash make 44 base64 characters, the last one "="; 43 remain.
    while (b64.endsWith('='))
        b64.chop(1);
    return QStringLiteral("SHA256:") + QString::fromLatin1(b64);
}

} // namespace zunds
