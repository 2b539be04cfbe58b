/*
 * Keeps passwords by service and account, either through QtKeychain jobs or in a hash in memory.
 * Callers go through keychain(), which hands out the one secret-store object unless setKeychain()
 * has put a replacement in its place. QtKeychain answers asynchronously, so each access to the
 * secret store waits in a local event loop until its job finishes or five seconds pass.
 */
#include "platform/keychain.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace zunds {

namespace {

QString memoryKeychainKey(const QString &service, const QString &account)
{
    // The null character keeps pairs apart: without it "ab" with "c" and "a" with "bc" would share
    // the key "abc".
    return service + QChar(0) + account;
}

class SecretServiceKeychain : public Keychain
{
public:
    std::optional<QString> password(const QString &service, const QString &account) override
    {
        QKeychain::ReadPasswordJob job(service);
        job.setKey(account);
        if (!runJob(job))
            return std::nullopt;
        return job.textData();
    }

    bool setPassword(const QString &service, const QString &account, const QString &password) override
    {
        QKeychain::WritePasswordJob job(service);
        job.setKey(account);
        job.setTextData(password);
        return runJob(job);
    }

    bool removePassword(const QString &service, const QString &account) override
    {
        QKeychain::DeletePasswordJob job(service);
        job.setKey(account);
        // A password that was never stored counts as removed.
        return runJob(job) || job.error() == QKeychain::EntryNotFound;
    }

private:
    // Runs the job to its end; false when it failed or the store did not
    // answer in time (a store that never answers must not hold the caller).
    static bool runJob(QKeychain::Job &job)
    {
        // The job lives on the caller's stack, so it must not delete itself when it finishes.
        job.setAutoDelete(false);
        QEventLoop loop;
        bool done = false;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            done = true;
            loop.quit();
        });
        // The loop is the timer's context, so a timer still pending when the loop is destroyed
        // does nothing.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
        // A job that timed out may carry no error yet, so done is checked as well.
        return done && job.error() == QKeychain::NoError;
    }
};

Keychain *g_keychainReplacement = nullptr;

} // namespace

std::optional<QString> MemoryKeychain::password(const QString &service, const QString &account)
{
    const auto it = m_passwords.constFind(memoryKeychainKey(service, account));
    if (it == m_passwords.constEnd())
        return std::nullopt;
    return *it;
}

bool MemoryKeychain::setPassword(const QString &service, const QString &account, const QString &password)
{
    m_passwords.insert(memoryKeychainKey(service, account), password);
    return true;
}

bool MemoryKeychain::removePassword(const QString &service, const QString &account)
{
    m_passwords.remove(memoryKeychainKey(service, account));
    return true;
}

Keychain &keychain()
{
    static SecretServiceKeychain store;
    return g_keychainReplacement ? *g_keychainReplacement : store;
}

void setKeychain(Keychain *replacement)
{
    // Only the pointer is kept: the replacement must stay alive until it is replaced in turn.
    g_keychainReplacement = replacement;
}

} // namespace zunds
