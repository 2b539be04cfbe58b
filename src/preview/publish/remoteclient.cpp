/*
 * Talks to SFTP, FTPS and FTP servers through one libcurl handle, to list a folder or to send a
 * file so that it appears under its final name only once it is whole. Each operation builds an
 * address, calls prepare() to set the handle up from nothing, adds its own options and then calls
 * perform(), which runs the transfer and words the failure. The handle, its command lists and the
 * refused host key are shared state, so the operations of one client must not overlap; the atomic
 * abort flag is what another thread may set.
 */
#include "preview/publish/remoteclient.h"

#include <QCoreApplication>
#include <QFile>
#include <QUuid>

#include <curl/curl.h>

#include <mutex>

namespace zunds {

namespace {

// Bounds the memory one listing can take: 4 * 1024 * 1024 is 4194304 bytes, counted over all
// chunks together.
constexpr qsizetype kMaxListingBytes = 4 * 1024 * 1024;

QString remoteText(const char *text)
{
    return QCoreApplication::translate("ftpManager", text);
}

QString keyTypeName(int type)
{
    switch (type) {
    case CURLKHTYPE_RSA1:
    case CURLKHTYPE_RSA: return QStringLiteral("RSA");
    case CURLKHTYPE_DSS: return QStringLiteral("DSA");
    case CURLKHTYPE_ECDSA: return QStringLiteral("ECDSA");
    case CURLKHTYPE_ED25519: return QStringLiteral("ED25519");
    default: return QStringLiteral("unknown");
    }
}

// libcurl hands the listing over in chunks and compares the returned count with the chunk's size;
// a smaller count, such as the 0 below, ends the transfer with a write error.
size_t appendListing(char *data, size_t size, size_t count, void *user)
{
    auto *body = static_cast<QByteArray *>(user);
    const size_t n = size * count;
    if (body->size() + qsizetype(n) > kMaxListingBytes)
        return 0; // too long a listing: the call fails
    body->append(data, qsizetype(n));
    return n;
}

// Claims every byte as taken. Without a write callback libcurl would print the received data to
// standard output.
size_t discardBody(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// A count of 0 tells libcurl that the file is at its end, so a read error (-1) has to become the
// abort code and must not look like a short but complete file.
size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *file = static_cast<QFile *>(user);
    const qint64 n = file->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// The names "css" and "a.css" give "/css/a.css" when absolute and "css/a.css" otherwise. Nothing
// is escaped here; SFTP commands pass the result through sftpQuoted().
QString joinedPath(const QStringList &segments, bool absolute)
{
    return (absolute ? QStringLiteral("/") : QString()) + segments.join(QLatin1Char('/'));
}

} // namespace

// Owns what libcurl only borrows. It keeps pointers to the error buffer and to the two command
// lists without copying them, so they must stay in place until the transfer that uses them has
// ended.
struct RemoteClient::Handle
{
    CURL *curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    curl_slist *quote = nullptr;
    curl_slist *postquote = nullptr;
    RemoteClient *owner = nullptr;

    // Freeing a null list does nothing, and the pointers are nulled so that the next prepare() or
    // the destructor doesn't free the same list twice.
    void clearLists()
    {
        curl_slist_free_all(quote);
        curl_slist_free_all(postquote);
        quote = postquote = nullptr;
    }
    ~Handle()
    {
        clearLists();
        if (curl)
            curl_easy_cleanup(curl);
    }
};

namespace {

// Turns libcurl's C callback into a call of the function that prepare() stored. `user` must point
// to exactly the pair type named in the cast, since a void pointer carries no type to check. The
// returned value decides whether the connection goes on.
int checkHostKey(CURL *, const curl_khkey *known, const curl_khkey *found, curl_khmatch match, void *user)
{
    auto *facts = static_cast<std::pair<RemoteClient *, std::function<int(const HostKeyFacts &, curl_khmatch)>> *>(user);
    HostKeyFacts f;
    // A length of 0 means the key is zero-terminated base64 text, otherwise it is raw bytes. The
    // text form is decoded before hashing, so the same key gives the same fingerprint in both
    // forms.
    const QByteArray blob(found->key, found->len ? qsizetype(found->len) : qsizetype(qstrlen(found->key)));
    f.keyType = keyTypeName(found->keytype);
    f.fingerprint = sshFingerprintSHA256(found->len ? blob : QByteArray::fromBase64(blob));
    // Only a mismatch fills the known fingerprint; perform() relies on that to tell a changed key
    // from a new one.
    if (match == CURLKHMATCH_MISMATCH && known) {
        const QByteArray knownBlob = known->len ? QByteArray(known->key, qsizetype(known->len))
                                                : QByteArray::fromBase64(QByteArray(known->key));
        f.knownFingerprint = sshFingerprintSHA256(knownBlob);
    }
    return facts->second(f, match);
}

// libcurl calls this regularly during a transfer, and a result other than 0 ends it. Nothing in
// the class clears the flag, so once abort() was called, later transfers of the same client are
// stopped too.
int stopOnAbort(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool> *>(user)->load() ? 1 : 0;
}

} // namespace

RemoteClient::RemoteClient(RemoteEndpoint endpoint)
    : m_endpoint(std::move(endpoint))
    , m_handle(std::make_unique<Handle>())
{
    static std::once_flag once;
    // The global set-up of libcurl must run once per process, before the first handle is made.
    // Clients constructed at the same time on other threads wait here until it is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_handle->curl = curl_easy_init();
    m_handle->owner = this;
}

// Defined here because Handle is only declared in the header, and unique_ptr needs the complete
// type to delete it.
RemoteClient::~RemoteClient() = default;

// Must be asked of the folder as it was given: remotePathSegments() drops the leading "/", so the
// names alone no longer tell the two cases apart.
bool RemoteClient::absolute(const QString &folder) const
{
    return folder.startsWith(QLatin1Char('/'));
}

// Callers set their own options after this, since the reset would wipe them; it also keeps the
// upload flag or the commands of the last call out of the next one. The reset comes before
// clearLists(), so the handle has let go of the lists when they are freed. The local byte arrays
// may die at the end because libcurl copies string options.
void RemoteClient::prepare(const QByteArray &url)
{
    CURL *c = m_handle->curl;
    curl_easy_reset(c); // keeps the connection for the next call
    m_handle->clearLists();
    // perform() takes an empty buffer as a sign that libcurl left no message of its own.
    m_handle->error[0] = 0;
    const QByteArray user = m_endpoint.username.toUtf8();
    const QByteArray pass = m_endpoint.password.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,sftp");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
    // Keeps libcurl from using signals for its timeouts, which would not do in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_handle->error);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(m_endpoint.connectTimeoutSeconds));
    // Fewer than 1 byte per second for stallSeconds ends the transfer, by default after 60
    // seconds. There is no limit on the total time, so a large file may take as long as it keeps
    // moving.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(m_endpoint.stallSeconds));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discardBody);
    // The progress callback is off by default; without this line stopOnAbort() would not be called
    // and abort() would have no effect on a transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, stopOnAbort);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &m_abort);
    if (m_endpoint.protocol == QLatin1String("sftp")) {
        curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        const QByteArray known = m_endpoint.knownHostsFile.toLocal8Bit();
        curl_easy_setopt(c, CURLOPT_SSH_KNOWNHOSTS, known.constData());
        curl_easy_setopt(c, CURLOPT_SSH_KEYFUNCTION, checkHostKey);
        // libcurl keeps only a pointer to this pair and uses it during perform(), after this
        // method has returned, so it can't be a plain local. There is one per thread, refilled by
        // each SFTP prepare(), so perform() has to follow on the same thread before another client
        // prepares there.
        static thread_local std::pair<RemoteClient *, std::function<int(const HostKeyFacts &, curl_khmatch)>> keyCheck;
        keyCheck.first = this;
        keyCheck.second = [this](const HostKeyFacts &found, curl_khmatch match) -> int {
            HostKeyFacts facts = found;
            facts.host = m_endpoint.host;
            facts.port = m_endpoint.port;
            // A known key passes without a question. A missing one passes only if askNewHostKey is
            // set and says yes, and is then written to the known-hosts file. Everything else, a
            // changed key included, falls through to the refusal, which keeps the facts for
            // perform()'s message and for refusedHostKey().
            if (match == CURLKHMATCH_OK)
                return CURLKHSTAT_FINE;
            if (match == CURLKHMATCH_MISSING && askNewHostKey && askNewHostKey(facts))
                return CURLKHSTAT_FINE_ADD_TO_FILE;
            m_refusedKey = facts;
            return CURLKHSTAT_REJECT;
        };
        curl_easy_setopt(c, CURLOPT_SSH_KEYDATA, &keyCheck);
    } else {
        const bool tls = m_endpoint.protocol == QLatin1String("ftps");
        // For FTPS the connection fails when the server won't encrypt both the control and the
        // data connection; the weaker "try" setting would go on in plain text and send the
        // password that way.
        curl_easy_setopt(c, CURLOPT_USE_SSL, tls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
        if (tls) {
            curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
            // The value 2 demands that the certificate names this host; a valid certificate for
            // another host is turned down.
            curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
            if (!m_endpoint.caFile.isEmpty()) {
                const QByteArray ca = m_endpoint.caFile.toLocal8Bit();
                curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
            }
        }
    }
}

bool RemoteClient::perform(QString *error, int *codeOut)
{
    // Cleared before the transfer because the host key callback fills it while curl_easy_perform()
    // runs; a refusal of an earlier call would otherwise be reported for this one.
    m_refusedKey.reset();
    const CURLcode code = curl_easy_perform(m_handle->curl);
    if (codeOut)
        *codeOut = int(code);
    // A caller that passes `codeOut` gets true for a failed server command as well and must look
    // at the code to tell the two apart. Without it, only CURLE_OK counts.
    if (code == CURLE_OK || (codeOut && code == CURLE_QUOTE_ERROR))
        return true;
    if (error) {
        // The refused key is looked at before the code, because it holds both fingerprints while
        // libcurl's code only says that the connection failed. A known fingerprint marks a changed
        // key; without one the key was new and not accepted.
        if (m_refusedKey && !m_refusedKey->knownFingerprint.isEmpty())
            *error = remoteText("The host key of %1 changed: it was %2 and is now %3. Nothing was sent; if the "
                                "server's key was replaced on purpose, remove its line from %4.")
                         .arg(m_endpoint.host, m_refusedKey->knownFingerprint, m_refusedKey->fingerprint,
                              m_endpoint.knownHostsFile);
        else if (m_refusedKey)
            *error = remoteText("The host key of %1 (%2) was not trusted.").arg(m_endpoint.host, m_refusedKey->fingerprint);
        else if (code == CURLE_LOGIN_DENIED)
            *error = remoteText("The server refused the user name or password.");
        else if (code == CURLE_USE_SSL_FAILED)
            *error = remoteText("The server does not offer an encrypted (TLS) connection; nothing was sent.");
        else if (code == CURLE_PEER_FAILED_VERIFICATION)
            *error = remoteText("The server's certificate could not be verified: %1")
                         .arg(QString::fromUtf8(m_handle->error));
        else
            *error = m_handle->error[0] ? QString::fromUtf8(m_handle->error) : QString::fromUtf8(curl_easy_strerror(code));
    }
    return false;
}

// An empty folder gives an empty list, while a bad path, a failed transfer or a listing over the
// size limit gives nullopt.
std::optional<QList<RemoteEntry>> RemoteClient::listFolder(const QString &remoteFolder, QString *error)
{
    const std::optional<QStringList> segments = remotePathSegments(remoteFolder);
    if (!segments) {
        if (error)
            *error = remoteText("The remote folder %1 is not a plain path.").arg(remoteFolder);
        return std::nullopt;
    }
    const bool abs = absolute(remoteFolder);
    QByteArray url = remoteURL(m_endpoint.protocol, m_endpoint.host, m_endpoint.port, *segments, abs, true);
    if (segments->isEmpty() && !url.endsWith('/'))
        url += '/';
    prepare(url);
    QByteArray body;
    // Has to come after prepare(), which installs discardBody(). `body` lives until perform() has
    // returned, and that is as long as libcurl writes to it.
    curl_easy_setopt(m_handle->curl, CURLOPT_WRITEFUNCTION, appendListing);
    curl_easy_setopt(m_handle->curl, CURLOPT_WRITEDATA, &body);
    if (!perform(error))
        return std::nullopt;
    return parseRemoteListing(body);
}

bool RemoteClient::checkFolder(const QString &remoteFolder, QString *error)
{
    return listFolder(remoteFolder, error).has_value();
}

// The names are checked and the local file is opened before the server is contacted, so a failure
// there changes nothing remotely. The file is then sent with the rename attached to the same
// transfer, and a second transfer follows only if that rename failed. `error` can hold the text of
// an attempt that was later made good, so read it only when the result is false.
bool RemoteClient::uploadFile(const QString &localPath, const QString &remoteFolder, const QString &relative,
                              QString *error)
{
    const std::optional<QStringList> target = remoteFileSegments(remoteFolder, relative);
    if (!target) {
        if (error)
            *error = remoteText("The name %1 can't be sent as it stands.").arg(relative);
        return false;
    }
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const bool sftp = m_endpoint.protocol == QLatin1String("sftp");
    const bool abs = absolute(remoteFolder);
    const QString name = target->last();
    // Twelve hex digits of a new UUID keep uploads apart. The temporary file lies in the target's
    // own folder, so the rename doesn't move it between folders, and a broken transfer leaves the
    // old file as it was.
    const QString temporary =
        QStringLiteral(".zunds-%1.part").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    QStringList tempSegments = *target;
    tempSegments.last() = temporary;
    prepare(remoteURL(m_endpoint.protocol, m_endpoint.host, m_endpoint.port, tempSegments, abs, false));
    CURL *c = m_handle->curl;
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    const QString fullTemp = joinedPath(tempSegments, abs);
    const QString fullTarget = joinedPath(*target, abs);
    // SFTP paths relative to the login folder start with "/~/".
    const QString sftpTemp = abs ? fullTemp : QStringLiteral("/~/") + fullTemp;
    const QString sftpTarget = abs ? fullTarget : QStringLiteral("/~/") + fullTarget;
    if (sftp) {
        m_handle->postquote = curl_slist_append(
            m_handle->postquote, ("rename " + sftpQuoted(sftpTemp) + ' ' + sftpQuoted(sftpTarget)).constData());
    } else {
        // After the transfer the server is in the file's folder.
        m_handle->postquote = curl_slist_append(m_handle->postquote, ("RNFR " + temporary.toUtf8()).constData());
        // RNTO must directly follow RNFR, since the server remembers the source name only for the
        // next command.
        m_handle->postquote = curl_slist_append(m_handle->postquote, ("RNTO " + name.toUtf8()).constData());
    }
    // These commands run only after a transfer that succeeded, so a partial file is not renamed
    // over the target.
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, m_handle->postquote);
    int code = CURLE_OK;
    bool sent = perform(error, &code);
    // Some FTPS servers (vsftpd 3.0 with TLS 1.3) end a data connection
    // with "426" now and then although nothing is wrong; the file goes
    // again (up to three times) under the same temporary name, which the
    // new one replaces.
    for (int again = 0; !sent && code == CURLE_PARTIAL_FILE && !m_abort && again < 3; ++again) {
        // The failed attempt has read part or all of the file; without going back to the start the
        // next one would send only the rest. The other options, the rename among them, are still
        // set because prepare() is not called in between.
        file.seek(0);
        // On a connection of its own, in TLS 1.2: servers that break TLS
        // 1.3 data connections this way take 1.2 whole (still verified).
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        if (m_endpoint.protocol == QLatin1String("ftps"))
            curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
        sent = perform(error, &code);
    }
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 0L);
    if (!sent)
        return false;
    // With `sent` true the only other code is CURLE_QUOTE_ERROR: the data arrived and the rename
    // failed.
    if (code == CURLE_OK)
        return true;
    // The file is there under its temporary name but the server would not
    // rename it over the old one: the old one goes first.
    QStringList folderSegments = *target;
    folderSegments.removeLast();
    prepare(remoteURL(m_endpoint.protocol, m_endpoint.host, m_endpoint.port, folderSegments, abs, true)
            + (folderSegments.isEmpty() ? "/" : ""));
    // Asks for no listing, as the transfer is made only for the commands it carries.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (sftp) {
        // The leading "*" lets this command fail without ending the list, so a target that doesn't
        // exist is no obstacle. The rename has no "*", and its failure is reported.
        m_handle->quote = curl_slist_append(m_handle->quote, ("*rm " + sftpQuoted(sftpTarget)).constData());
        m_handle->quote = curl_slist_append(
            m_handle->quote, ("rename " + sftpQuoted(sftpTemp) + ' ' + sftpQuoted(sftpTarget)).constData());
    } else {
        m_handle->quote = curl_slist_append(m_handle->quote, ("*DELE " + fullTarget.toUtf8()).constData());
        m_handle->quote = curl_slist_append(m_handle->quote, ("RNFR " + fullTemp.toUtf8()).constData());
        m_handle->quote = curl_slist_append(m_handle->quote, ("RNTO " + fullTarget.toUtf8()).constData());
    }
    curl_easy_setopt(c, CURLOPT_QUOTE, m_handle->quote);
    // Called without `codeOut`, so this time a failed rename counts as an error.
    return perform(error);
}

} // namespace zunds
