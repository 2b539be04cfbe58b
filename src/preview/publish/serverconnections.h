#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace zunds {

class Keychain;
class Preferences;

// The kinds of connection publishing speaks. Plain FTP sends the password
// unencrypted and is shown as such.
inline const QString kPublishSFTP = QStringLiteral("sftp");
inline const QString kPublishFTPS = QStringLiteral("ftps");
inline const QString kPublishFTP = QStringLiteral("ftp");

// One server of the user default `serverConnectionArray`. The password is
// never part of the record: it lives in the keychain under the id.
struct ServerConnection
{
    QString id;
    QString name;
    QString protocol; // sftp, ftps or ftp
    QString host;
    QString port;
    QString username;
    QString remotePath;

    static ServerConnection fromRecord(const QVariantMap &record);
    // The port to dial: the record's, else the protocol's usual one.
    int portNumber() const;
    bool operator==(const ServerConnection &) const = default;
};

inline const QString kServerConnectionArrayKey = QStringLiteral("serverConnectionArray");
// The user default naming the connection the publishing window preselects.
inline const QString kPublishFavouriteKey = QStringLiteral("publishFavourite");
// The keychain service of the publishing passwords; the account is the id.
inline const QString kPublishKeychainService = QStringLiteral("Zunds Publish");
// The user default listing the ids whose unencrypted publish the user
// already agreed to.
inline const QString kPlainFTPAgreedKey = QStringLiteral("publishPlainFTPAgreed");

// The connection list as the publishing window edits it. Every change
// re-reads the stored list, applies itself and writes it back, so two
// windows never undo each other's edits. Unknown keys of a record are kept;
// a "password" key is never written.
class ServerConnectionList
{
public:
    ServerConnectionList(Preferences &prefs, Keychain &keychain, std::function<void()> changed = {});

    QList<ServerConnection> connections() const;
    int indexOf(const QString &id) const;
    std::optional<ServerConnection> connection(const QString &id) const;

    // Appends "New Server" (SFTP) with a fresh id; answers it.
    ServerConnection addConnection();
    // Inserts a copy of the connection after it, named "<name> Copy", with a
    // new id (its password is not copied); nullopt when no such id.
    std::optional<ServerConnection> duplicateConnection(const QString &id);
    // Replaces the stored fields of the connection with the same id. False,
    // with the reason, when no such id or a value is not acceptable.
    bool updateConnection(const ServerConnection &connection, QString *error = nullptr);
    // Removes the connection and its keychain password.
    bool removeConnection(const QString &id);

    QString favourite() const;
    void setFavourite(const QString &id);

    // The password goes to the keychain only; an empty one removes it.
    bool setPassword(const QString &id, const QString &password);
    std::optional<QString> password(const QString &id) const;

    bool plainFTPAgreed(const QString &id) const;
    void setPlainFTPAgreed(const QString &id);

private:
    QVariantList stored() const;
    void store(const QVariantList &records);

    Preferences &m_prefs;
    Keychain &m_keychain;
    std::function<void()> m_changed;
};

// What the list shows for a protocol ("SFTP", "FTPS", "FTP (unencrypted)").
QString publishProtocolTitle(const QString &protocol);

} // namespace zunds
