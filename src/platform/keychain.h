#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace zunds {

// Passwords kept by the system's secret store (Secret Service), by service
// and account. Never written to settings, logs or project files.
class Keychain
{
public:
    virtual ~Keychain() = default;
    // The password, or nullopt when the store holds none (or cannot be asked).
    virtual std::optional<QString> password(const QString &service, const QString &account) = 0;
    virtual bool setPassword(const QString &service, const QString &account, const QString &password) = 0;
    // Forgets the password (a deleted mail server's). The default stores
    // an empty one.
    virtual bool removePassword(const QString &service, const QString &account)
    {
        return setPassword(service, account, QString());
    }
};

// Keeps passwords in memory only: tests, and machines without a secret store.
class MemoryKeychain : public Keychain
{
public:
    std::optional<QString> password(const QString &service, const QString &account) override;
    bool setPassword(const QString &service, const QString &account, const QString &password) override;
    bool removePassword(const QString &service, const QString &account) override;

private:
    QHash<QString, QString> m_passwords;
};

// The program's keychain (the secret store unless replaced).
Keychain &keychain();

// Forwards to keychain() as it is at each call, so a holder made before a
// test replaces the keychain still reaches the replacement.
class CurrentKeychain : public Keychain
{
public:
    std::optional<QString> password(const QString &service, const QString &account) override
    {
        return keychain().password(service, account);
    }
    bool setPassword(const QString &service, const QString &account, const QString &password) override
    {
        return keychain().setPassword(service, account, password);
    }
    bool removePassword(const QString &service, const QString &account) override
    {
        return keychain().removePassword(service, account);
    }
};
// Replaces it (tests); nullptr goes back to the secret store.
void setKeychain(Keychain *replacement);

} // namespace zunds
