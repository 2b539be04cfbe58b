#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace zunds {

class Keychain;
class Preferences;

// One SMTP server of the user default `mailServerArray`. The password is
// never part of the record: it lives in the keychain under the server's id.
struct MailServer
{
    QString id;
    QString name;
    QString host;
    QString username;
    QString port;
    QString protocol; // "ENCRYPTION_STARTTLS" or "ENCRYPTION_SMTPS"

    static MailServer fromRecord(const QVariantMap &record);
    bool operator==(const MailServer &) const = default;
};

inline const QString kMailServerArrayKey = QStringLiteral("mailServerArray");
// The keychain service of the SMTP passwords; the account is the server's id.
inline const QString kMailServerKeychainService = QStringLiteral("Zunds SMTP");
inline const QString kMailProtocolStartTLS = QStringLiteral("ENCRYPTION_STARTTLS");
inline const QString kMailProtocolSMTPS = QStringLiteral("ENCRYPTION_SMTPS");

// The SMTP server list as the manager edits it. Every change re-reads the
// stored list, applies itself, writes the list back and calls `changed` (the
// forms' delivery menus follow it). Records keep keys this list does not
// know; a "password" key is never written.
class MailServerList
{
public:
    MailServerList(Preferences &prefs, Keychain &keychain, std::function<void()> changed = {});

    QList<MailServer> servers() const;
    int indexOf(const QString &id) const;

    // Appends "New Mail Server" on port 587 with a fresh id; answers it.
    MailServer addMailServer();
    // Replaces the stored fields of the server with the same id. False, with
    // the reason, when no server has the id or a value is not acceptable
    // (port 1-65535, no blanks or line breaks in the host and user name).
    bool updateMailServer(const MailServer &server, QString *error = nullptr);
    // Removes the server and its keychain password.
    bool removeMailServer(const QString &id);

    // The password goes to the keychain only; an empty one removes it.
    bool setPassword(const QString &id, const QString &password);
    bool hasPassword(const QString &id) const;

private:
    QVariantList stored() const;
    void store(const QVariantList &records);

    Preferences &m_prefs;
    Keychain &m_keychain;
    std::function<void()> m_changed;
};

// The password of a server, looked up by its id; servers saved before
// passwords were kept by id are found under their host and user name.
QString mailServerPassword(Keychain &keychain, const MailServer &server);

} // namespace zunds
