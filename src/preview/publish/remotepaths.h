#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

// A remote folder or file path split into its names: "/" and empty names
// dropped; nullopt when a name is "." or ".." or holds a control character
// (the server would read it as another path or another command).
std::optional<QStringList> remotePathSegments(const QString &path);

// Joins a remote folder and a relative file path ("css/a b.css") into
// names; nullopt on the same refusals.
std::optional<QStringList> remoteFileSegments(const QString &folder, const QString &relative);

// The address of a remote path: each name percent-encoded on its own, so
// "#", "?", "%" and blanks stay part of the name. `folder` adds the
// trailing "/" that makes a listing. FTP paths from the root start with
// "%2F" (the login folder is the start otherwise); SFTP paths are absolute.
QByteArray remoteURL(const QString &protocol, const QString &host, int port, const QStringList &segments,
                     bool absolute, bool folder);

// One entry of a remote folder listing.
struct RemoteEntry
{
    QString name;
    bool folder = false;
};

// The entries of a long listing ("drwxr-xr-x 2 u g 4096 Jan 1 12:00 name",
// as FTP LIST and SFTP answer), at most `maxEntries`; ".", "..", names with
// a "/" or control characters are skipped, as are lines of another form.
QList<RemoteEntry> parseRemoteListing(const QByteArray &listing, int maxEntries = 5000);

// An SFTP quote argument: in double quotes, backslash and quote escaped.
QByteArray sftpQuoted(const QString &path);

// "SHA256:<base64 without padding>" of a host key, as ssh-keygen -l shows it.
QString sshFingerprintSHA256(const QByteArray &keyBlob);

} // namespace zunds
