#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace zunds {

// File handling shared by the check and the update of assistant
// configurations. Other servers' entries (and their secrets) live in these
// files, so nothing here widens who may read them.

struct ConfigFileContent
{
    bool exists = false;
    bool failed = false; // it exists but could not be read
    QByteArray bytes;
    QString error;
};
ConfigFileContent readConfigFile(const QString &path);

// Strict UTF-8: nothing when the bytes are not valid UTF-8. A byte-order mark
// is kept, so an unchanged text encodes back to the same bytes.
std::optional<QString> decodeStrictUtf8(const QByteArray &bytes);

// True when the JSON text holds an integer that QJsonDocument cannot keep
// exactly (outside the 64-bit range), so a rewrite would change its value.
bool jsonHasUnkeepableNumber(const QByteArray &json);

// The file a path finally names: links followed, also when the target does
// not exist yet.
QString resolvedConfigPath(const QString &path);

// Writes the bytes atomically to the path's final target (a link stays a
// link). An existing file keeps its permission bits unless `permissions`
// says otherwise; a new one gets 0600; missing folders are made 0700.
// False with `error` set when nothing could be written.
bool writeConfigFileAtomically(const QString &path, const QByteArray &bytes, QString *error,
                               std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The backup next to a configuration file ("<name>.zunds-backup"), written
// with the original file's permission bits. False when it failed.
bool writeConfigBackup(const QString &path, const QByteArray &oldBytes);

// True when the path holds a control character, which a TOML string cannot
// carry raw.
bool containsControlCharacter(const QString &text);

} // namespace zunds
