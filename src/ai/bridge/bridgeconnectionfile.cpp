/*
 * Publishes where the bridge listens, together with the token for that start, in a small JSON file
 * and takes it away again. The same token passed to writeServerConfigFile() must be given to
 * removeServerConfigFile(), which uses it to recognise its own file.
 */
#include "ai/bridge/bridgeconnectionfile.h"

#include "ai/bridge/bridgehelpers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>

#include <array>

namespace zunds {

QByteArray makeBridgeToken()
{
    std::array<quint32, 8> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.data()), sizeof(words)).toHex();
}

bool writeServerConfigFile(quint16 port, const QByteArray &token, QString *error)
{
    const QString folder = bridgeAIFolderPath();
    // mkpath() also succeeds for an existing folder, so the permissions are set again on every
    // start.
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1").arg(folder);
        return false;
    }
    const QJsonObject connection{{QStringLiteral("host"), QStringLiteral("127.0.0.1")},
                                 {QStringLiteral("port"), int(port)},
                                 {QStringLiteral("token"), QString::fromLatin1(token)}};
    // QSaveFile writes to a temporary file and renames it in commit(), so a failure before that
    // leaves the earlier file in place. A failed write() is remembered and makes commit() return
    // false.
    QSaveFile file(bridgeConnectionFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The token is a secret: only the owner may read the file, from its first byte on.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(connection).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return QFile::setPermissions(bridgeConnectionFilePath(), QFile::ReadOwner | QFile::WriteOwner);
}

bool removeServerConfigFile(const QByteArray &token)
{
    QFile file(bridgeConnectionFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Unreadable JSON gives an empty object and so an empty token.
    const QJsonObject connection = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    file.close();
    // A missing token reads as empty too, so without the first test an empty argument would match
    // such a file and delete it.
    if (token.isEmpty() || connection.value(QStringLiteral("token")).toString().toLatin1() != token)
        return false;
    return file.remove();
}

} // namespace zunds
