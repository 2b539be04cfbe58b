#pragma once

#include "preview/publish/remotepaths.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace zunds {

// Where a publish goes and how it logs in. The password lives here only in
// memory, handed to libcurl as an option; it never enters an address.
struct RemoteEndpoint
{
    QString protocol; // sftp, ftps or ftp
    QString host;
    int port = 22;
    QString username;
    QString password;
    // SFTP: the known-hosts file host keys are checked against.
    QString knownHostsFile;
    // FTPS: an extra certificate authority file to trust (tests only);
    // the system's authorities otherwise.
    QString caFile;
    int connectTimeoutSeconds = 30;
    int stallSeconds = 60;
};

// What an SFTP host showed: its key's fingerprint and, when the
// known-hosts file holds another key for it, that one's.
struct HostKeyFacts
{
    QString host;
    int port = 0;
    QString keyType;
    QString fingerprint;
    QString knownFingerprint; // set when the key changed
};

// One libcurl handle for one run: every call reuses its connection. Calls
// block; a publish makes it on a worker thread.
class RemoteClient
{
public:
    explicit RemoteClient(RemoteEndpoint endpoint);
    ~RemoteClient();
    RemoteClient(const RemoteClient &) = delete;
    RemoteClient &operator=(const RemoteClient &) = delete;

    // Asked, on the calling thread, when an SFTP host's key is not in the
    // known-hosts file: true trusts it and adds it to the file. A changed
    // key is refused without asking.
    std::function<bool(const HostKeyFacts &)> askNewHostKey;
    // Set when the last call was refused for the host's key.
    std::optional<HostKeyFacts> refusedHostKey() const { return m_refusedKey; }

    // Logs in and lists the folder: true when it exists.
    bool checkFolder(const QString &remoteFolder, QString *error);
    // The folder's entries (bounded), or nullopt with `error`.
    std::optional<QList<RemoteEntry>> listFolder(const QString &remoteFolder, QString *error);
    // Sends one file under a temporary name in its folder (made when
    // missing) and renames it over `relative` inside `remoteFolder`; where
    // the server can't rename over a file, the old one is removed first.
    bool uploadFile(const QString &localPath, const QString &remoteFolder, const QString &relative,
                    QString *error);

    // A call of another thread ends the transfer under way (tests; Cancel
    // waits for the file instead).
    void abort() { m_abort = true; }

private:
    struct Handle;
    // `codeOut` also takes a failed rename after the transfer as done.
    bool perform(QString *error, int *codeOut = nullptr);
    void prepare(const QByteArray &url);
    bool absolute(const QString &folder) const;

    RemoteEndpoint m_endpoint;
    std::unique_ptr<Handle> m_handle;
    std::optional<HostKeyFacts> m_refusedKey;
    std::atomic<bool> m_abort{false};
};

} // namespace zunds
