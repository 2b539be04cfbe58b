/*
 * Runs a Unix-socket server that exchanges newline-ended JSON messages with editors and mirrors
 * the text of the files they have open. LiveEditServer is the outer face, while its state sits in
 * a Worker on a thread of its own, reached through blocking onWorker calls or queued ones.
 * Incoming bytes pass from accept to read, processInbox and handleMessage, which updates m_docs
 * and emits the server's signals from the worker thread. Outgoing requests that want an answer
 * wait in m_pending until finish settles them after an answer, a timeout, a disconnect or a stop.
 */
#include "code/outside/liveeditserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcLiveEdit, "zunds.code.liveedit", QtInfoMsg)

namespace zunds {

namespace {

// The socket path must fit the portable sun_path (104 bytes with its end).
constexpr qsizetype kMaxSocketPathBytes = 103;
constexpr qint64 kReadChunk = 65536;
// Limits one wait for a full socket buffer in write; the worker thread blocks during that wait, so
// other clients are not served meanwhile.
constexpr int kWriteWaitMs = 2000;

// Reads a count or offset leniently: a non-number, a negative value or NaN gives 0, and a fraction
// is cut, so 12.7 becomes 12.
quint64 liveUnsigned(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    // Written as a negated comparison so that NaN, which fails each comparison, also ends up as 0
    // instead of reaching the cast.
    const double d = value.toDouble();
    if (!(d > 0))
        return 0;
    // Past the range a conversion is undefined: the largest value stands in.
    return d >= 18446744073709551616.0 ? std::numeric_limits<quint64>::max() : static_cast<quint64>(d);
}

// Accepts a number or a string holding one, so " 42 " gives 42; text that does not parse and other
// JSON types give 0.
qint64 liveInteger(const QJsonValue &value)
{
    if (value.isDouble())
        return static_cast<qint64>(value.toDouble());
    if (value.isString())
        return value.toString().trimmed().toLongLong();
    return 0;
}

// Accepts the loose spellings of a flag: true, a non-zero number, or a string such as "Yes",
// "TRUE" or "1". A missing value, "false" and "0" give false.
bool liveBool(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    if (value.isString()) {
        const QString t = value.toString().trimmed().toLower();
        return t == u"true" || t == u"yes" || t.toLongLong() != 0;
    }
    return false;
}

QString liveString(const QJsonObject &message, const char *key)
{
    const QJsonValue v = message.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// Tells a missing or non-string field apart from an empty string, which liveString alone cannot do
// reliably. An empty "text" in a change, for example, really means that the document is now empty.
bool hasLiveString(const QJsonObject &message, const char *key)
{
    return message.value(QLatin1String(key)).isString();
}

} // namespace

// Missing or mistyped fields become 0 or an empty text rather than an error. Only offset, length
// and text are used to edit the mirrored document; the line and character range is just carried
// along to the receivers of the signal.
LiveEditChange LiveEditChange::fromJson(const QJsonObject &entry)
{
    LiveEditChange c;
    c.offset = liveUnsigned(entry.value(QStringLiteral("offset")));
    c.length = liveUnsigned(entry.value(QStringLiteral("length")));
    c.text = liveString(entry, "text");
    const QJsonObject range = entry.value(QStringLiteral("range")).toObject();
    c.startLine = liveUnsigned(range.value(QStringLiteral("startLine")));
    c.startCharacter = liveUnsigned(range.value(QStringLiteral("startCharacter")));
    c.endLine = liveUnsigned(range.value(QStringLiteral("endLine")));
    c.endCharacter = liveUnsigned(range.value(QStringLiteral("endCharacter")));
    return c;
}

// Prefers the session's runtime folder and falls back to the temp folder, where the user id in the
// name keeps users of one machine apart: user 1000 gets "zunds-1000/liveedit.sock".
QString defaultLiveEditSocketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("zunds/liveedit.sock"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("zunds-%1/liveedit.sock").arg(::getuid()));
}

// Everything the server knows lives here, on the server's thread.
class LiveEditServer::Worker : public QObject
{
public:
    // One accepted client, owned by m_connections. The entry goes away in close, which a failed
    // write also calls, so code that has written to a client must look it up again by id before
    // using it.
    struct Connection
    {
        QString clientID;
        int fd = -1;
        QSocketNotifier *notifier = nullptr;
        // Bytes received but not yet handled; after processInbox it holds at most the start of an
        // unfinished line.
        QByteArray inbox;
        QJsonObject info;
        // Set by the client's hello. Until then it gets no watch updates from setWatchedPaths, and
        // its disconnect is not signalled.
        bool saidHello = false;
        bool closed = false;
    };
    // A request waiting for its answer. It lives until finish removes it, which happens once, so
    // the completion runs at most once.
    struct Pending
    {
        QPointer<QObject> context;
        // Remembers that a context was given at all. A null QPointer alone could mean either "none
        // given" (run the completion directly) or "destroyed since" (drop it).
        bool hasContext = false;
        Completion completion;
        // Clients that may still answer; close strikes out the ones that leave, and the request
        // fails when the list runs empty.
        QStringList targets;
        QTimer *timer = nullptr;
    };
    struct Record
    {
        LiveEditDocument doc;
    };

    explicit Worker(LiveEditServer *server) : m_server(server) {}
    ~Worker() override { shutdown(); }

    void log(const QString &line) const
    {
        if (m_server->m_verbose)
            qCInfo(lcLiveEdit).noquote() << "[LiveEdit]" << line;
    }

    bool start(StartError *error);
    void stop();
    void shutdown();
    void accept();
    void read(const QString &clientID);
    void processInbox(Connection &c);
    void handleMessage(const QJsonObject &message, Connection &c);
    void handleChange(const QJsonObject &message, const QString &path, Connection &c);
    void requestResync(const QString &path, Connection &c);
    bool write(const QJsonObject &message, Connection &c);
    void close(const QString &clientID);
    void send(QJsonObject message, QObject *context, bool hasContext, Completion completion);
    void finish(qint64 id, bool ok, const QJsonObject &result, const QString &error);
    void setWatchedPaths(const std::optional<QStringList> &paths);
    bool isWatched(const QString &path) const;

    LiveEditServer *m_server;
    int m_listenFD = -1;
    QSocketNotifier *m_acceptNotifier = nullptr;
    QHash<QString, Connection> m_connections;
    // Mirrored documents by path. Only an "open" message adds one; each belongs to the client that
    // opened it last and is dropped when that client disconnects.
    QHash<QString, Record> m_docs;
    QHash<qint64, Pending> m_pending;
    // The path the editor last named as active, or empty. It may name a file that has no entry in
    // m_docs, so lookups must check for that.
    QString m_activePath;
    // No value means that every path is watched, while an empty list means that none is. Keep the
    // two apart when changing it.
    std::optional<QStringList> m_watchList;
    quint64 m_nextClient = 0;
    qint64 m_nextRequest = 1;
    bool m_running = false;
};

namespace {

// The socket's folder must be ours alone: created 0700 when missing, and
// refused when it is a link, another user's, or open to others.
bool preparePrivateFolder(const QString &folder, QString *why)
{
    const QByteArray f = QFile::encodeName(folder);
    // Only the parents are made with ordinary permissions; the last folder is left to mkdir below,
    // so that it is private from the moment it exists.
    QDir().mkpath(QFileInfo(folder).path());
    if (::mkdir(f.constData(), 0700) != 0 && errno != EEXIST) {
        *why = QStringLiteral("cannot create %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st {};
    // lstat does not follow links, so a link fails the folder test even when it points to a
    // suitable folder. The mask catches rights for group and others: 0755 & 077 is 055 and is
    // refused, 0700 gives 0 and passes.
    if (::lstat(f.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0) {
        *why = QStringLiteral("%1 is not a private folder of this user").arg(folder);
        return false;
    }
    return true;
}

} // namespace

bool LiveEditServer::Worker::start(StartError *error)
{
    // The posix flag tells the caller how to read the code: true means an errno value, false one
    // of the StartError constants. The caller may pass null when it does not care about the
    // reason.
    auto fail = [error](int code, bool posix, const QString &message) {
        if (error)
            *error = {code, posix, message};
        return false;
    };
    // Starting twice is harmless: a running server reports success and keeps its socket and
    // clients.
    if (m_running)
        return true;
    const QString path = m_server->m_socketPath;
    const QByteArray p = QFile::encodeName(path);
    if (p.size() > kMaxSocketPathBytes)
        return fail(PathTooLong, false,
                    QStringLiteral("Socket path is longer than %1 bytes: %2").arg(kMaxSocketPathBytes).arg(path));
    QString why;
    if (!preparePrivateFolder(QFileInfo(path).path(), &why))
        return fail(UnsafeFolder, false, why);
    struct stat st {};
    if (::lstat(p.constData(), &st) == 0) {
        // Anything other than a socket at the path is left alone, since the unlink further down
        // would otherwise delete a file that has nothing to do with the server.
        if (!S_ISSOCK(st.st_mode))
            return fail(NotASocket, false, QStringLiteral("%1 exists and is not a socket").arg(path));
        if (st.st_uid != ::getuid())
            return fail(UnsafeFolder, false, QStringLiteral("%1 belongs to another user").arg(path));
        // A socket file outlives a process that ended without removing it, and bind fails while it
        // exists. Connecting tells the cases apart: if somebody answers, the start is refused; if
        // not, the file is a leftover and is removed.
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe >= 0) {
            sockaddr_un addr {};
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
            const bool live = ::connect(probe, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
            ::close(probe);
            if (live)
                return fail(AlreadyListening, false, QStringLiteral("Another process is already listening on %1").arg(path));
        }
        ::unlink(p.constData());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(errno, true, QStringLiteral("socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // The address was zeroed and the path is at most 103 bytes, so the terminating zero stays in
    // place after the copy.
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    // The socket file takes its permissions from the umask at bind time, so tightening it first
    // leaves no moment in which others could open the socket. The umask belongs to the whole
    // process and is put back at once.
    const mode_t old = ::umask(077);
    const int bound = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    // Saved right away because the calls that follow, such as close, may overwrite errno before
    // the message is built.
    const int bindErrno = errno;
    ::umask(old);
    if (bound != 0) {
        ::close(fd);
        return fail(bindErrno, true,
                    QStringLiteral("bind %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(bindErrno))));
    }
    ::chmod(p.constData(), 0600);
    if (::listen(fd, 16) != 0) {
        const int e = errno;
        ::close(fd);
        ::unlink(p.constData());
        return fail(e, true, QStringLiteral("listen: %1").arg(QString::fromLocal8Bit(std::strerror(e))));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_listenFD = fd;
    // Created on the worker's thread, since a socket notifier has to be used and deleted on the
    // thread it lives in; stop runs there as well.
    m_acceptNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    QObject::connect(m_acceptNotifier, &QSocketNotifier::activated, this, [this] { accept(); });
    m_running = true;
    log(QStringLiteral("Listening on %1").arg(path));
    return true;
}

void LiveEditServer::Worker::accept()
{
    // Takes in all the connections that are waiting, not just one per wake-up. The listening
    // socket is non-blocking, so the loop ends with an error once the queue is empty.
    for (;;) {
        const int fd = ::accept4(m_listenFD, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        ucred cred {};
        socklen_t size = sizeof cred;
        // The kernel reports which user is at the other end; a connection from a different user is
        // closed before a single byte of it is read.
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || cred.uid != ::getuid()) {
            log(QStringLiteral("Rejected connection from uid %1").arg(cred.uid));
            ::close(fd);
            continue;
        }
        Connection c;
        c.clientID = QStringLiteral("client-%1").arg(++m_nextClient);
        c.fd = fd;
        c.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        // The notifier keeps the id, not a reference to the entry, because entries in the hash
        // move or vanish as clients come and go. Ids count up and are not reset by stop, so a late
        // call cannot hit a different client.
        const QString id = c.clientID;
        QObject::connect(c.notifier, &QSocketNotifier::activated, this, [this, id] { read(id); });
        m_connections.insert(id, c);
        log(QStringLiteral("%1 connected").arg(id));
    }
}

// Collects everything the socket has to offer and only then handles it, because a message may
// arrive in pieces: 150000 bytes need at least three rounds of 65536.
void LiveEditServer::Worker::read(const QString &clientID)
{
    char buffer[kReadChunk];
    for (;;) {
        auto it = m_connections.find(clientID);
        if (it == m_connections.end() || it->closed)
            return;
        const ssize_t n = ::recv(it->fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            it->inbox.append(buffer, n);
            // The limit covers all bytes not yet handled, so it also counts several complete
            // messages that arrived in one burst. Going over it ends the connection.
            if (it->inbox.size() > m_server->m_inboxLimit) {
                log(QStringLiteral("%1 sent an oversized message; closing").arg(clientID));
                close(clientID);
                return;
            }
            continue;
        }
        if (n == 0) {
            // The client may send its last messages and hang up at once, so complete lines are
            // still handled before the connection is dropped.
            processInbox(*it);
            close(clientID);
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            processInbox(*it);
            return;
        }
        close(clientID);
        return;
    }
}

// Handles the complete lines and keeps the rest for the next read. With an inbox of {"a":1}, a
// newline and {"b", the newline is at 7, start moves to 8, and the last four bytes stay.
void LiveEditServer::Worker::processInbox(Connection &c)
{
    const QString id = c.clientID;
    qsizetype start = 0;
    // Handlers may close the connection (and so remove it): look it up again.
    QByteArray inbox = c.inbox;
    for (;;) {
        const qsizetype end = inbox.indexOf('\n', start);
        if (end < 0)
            break;
        const QByteArray line = inbox.mid(start, end - start);
        start = end + 1;
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        // A bad line costs only itself: the newline shows where the next message begins, so the
        // connection can go on.
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            log(QStringLiteral("Ignoring malformed line from %1: %2")
                    .arg(id, error.error != QJsonParseError::NoError ? error.errorString() : QString()));
            continue;
        }
        auto it = m_connections.find(id);
        if (it == m_connections.end() || it->closed)
            return;
        handleMessage(doc.object(), *it);
        it = m_connections.find(id);
        if (it == m_connections.end() || it->closed)
            return;
    }
    // The handled bytes are cut off only if the client is still there; otherwise its inbox went
    // with it.
    auto it = m_connections.find(id);
    if (it != m_connections.end() && !it->closed)
        it->inbox.remove(0, start);
}

// An entry ending in "/" covers everything below that folder, others must match exactly:
// "/p/code/" covers "/p/code/a.html" but not "/p/code". A null path stands for a message without
// one and fails as soon as there is a list.
bool LiveEditServer::Worker::isWatched(const QString &path) const
{
    if (!m_watchList)
        return true;
    if (path.isNull())
        return false;
    for (const QString &entry : *m_watchList) {
        if (entry.endsWith(u'/') ? path.startsWith(entry) : path == entry)
            return true;
    }
    return false;
}

// Updates the mirrored state first and then emits, so receivers see the new state. Messages bound
// to an unwatched path are dropped whole; others, unknown types included, also reach
// didReceiveMessage at the end.
void LiveEditServer::Worker::handleMessage(const QJsonObject &message, Connection &c)
{
    const QString type = liveString(message, "type");
    QString path = liveString(message, "path");
    const bool hasPath = hasLiveString(message, "path");
    log(QStringLiteral("<- %1 %2").arg(type, path));
    static const QStringList pathBound = {QStringLiteral("open"), QStringLiteral("change"), QStringLiteral("save"),
                                          QStringLiteral("close"), QStringLiteral("selection")};
    if (pathBound.contains(type) && !isWatched(hasPath ? path : QString())) {
        log(QStringLiteral("Ignoring %1 for unwatched %2").arg(type, path));
        return;
    }
    // Switching to an unwatched file is not ignored like the other messages. It is treated as "no
    // active document", since the previously active one would otherwise seem to be active still.
    bool pathGiven = hasPath;
    if (type == u"activeEditor" && !isWatched(hasPath ? path : QString()))
        pathGiven = false;
    // Copied because a write below can fail and close the connection, after which c no longer
    // exists.
    const QString clientID = c.clientID;
    LiveEditServer *server = m_server;
    if (type == u"hello") {
        c.info = message;
        c.saidHello = true;
        QJsonObject reply{{QStringLiteral("type"), QStringLiteral("hello")},
                          {QStringLiteral("protocol"), 2},
                          {QStringLiteral("app"), server->m_appName}};
        // Leaving the field out tells the client that there is no restriction, which an empty
        // array would not.
        if (m_watchList)
            reply.insert(QStringLiteral("watchedPaths"), QJsonArray::fromStringList(*m_watchList));
        write(reply, c);
        Q_EMIT server->clientDidConnect(clientID, message);
    } else if (type == u"open" && pathGiven) {
        LiveEditDocument doc;
        doc.path = path;
        doc.uri = hasLiveString(message, "uri") ? liveString(message, "uri") : path;
        if (hasLiveString(message, "languageId"))
            doc.languageId = liveString(message, "languageId");
        doc.version = liveInteger(message.value(QStringLiteral("version")));
        doc.dirty = liveBool(message.value(QStringLiteral("isDirty")));
        doc.clientID = clientID;
        doc.text = liveString(message, "text");
        // Replaces an earlier entry for the same path, including its owner, so a fresh "open" also
        // serves to repair a document that went out of step.
        m_docs.insert(path, {doc});
        Q_EMIT server->documentDidOpen(doc);
    } else if (type == u"change" && pathGiven) {
        handleChange(message, path, c);
    } else if (type == u"save" && pathGiven) {
        auto it = m_docs.find(path);
        if (it != m_docs.end()) {
            it->doc.dirty = false;
            Q_EMIT server->documentDidSave(it->doc);
        }
    } else if (type == u"close" && pathGiven) {
        // The signal is sent even if the path had no entry here, so receivers must cope with a
        // close for a document they do not know.
        m_docs.remove(path);
        if (m_activePath == path)
            m_activePath.clear();
        Q_EMIT server->documentDidClose(path);
    } else if (type == u"activeEditor") {
        m_activePath = pathGiven ? path : QString();
        const auto it = pathGiven ? m_docs.constFind(path) : m_docs.constEnd();
        if (it != m_docs.constEnd())
            Q_EMIT server->activeDocumentDidChange(it->doc, true);
        else
            Q_EMIT server->activeDocumentDidChange(LiveEditDocument(), false);
    } else if (type == u"selection" && pathGiven) {
        QList<LiveEditRange> ranges;
        for (const QJsonValue &entry : message.value(QStringLiteral("selections")).toArray()) {
            if (!entry.isObject())
                continue;
            const QJsonObject o = entry.toObject();
            ranges.append({liveUnsigned(o.value(QStringLiteral("offset"))), liveUnsigned(o.value(QStringLiteral("length")))});
        }
        const auto it = m_docs.constFind(path);
        if (it != m_docs.constEnd())
            Q_EMIT server->selectionDidChange(it->doc, ranges);
    } else if (type == u"result") {
        const QJsonValue id = message.value(QStringLiteral("id"));
        // The pending check makes the first answer win: a request sent to several clients is
        // settled by it, and later or overdue answers with the same id are ignored.
        if (id.isDouble() && m_pending.contains(qint64(id.toDouble()))) {
            const QJsonValue result = message.value(QStringLiteral("result"));
            finish(qint64(id.toDouble()), liveBool(message.value(QStringLiteral("ok"))),
                   result.isObject() ? result.toObject() : QJsonObject(), liveString(message, "error"));
        }
    } else if (type == u"ping") {
        const QJsonValue time = message.value(QStringLiteral("time"));
        write({{QStringLiteral("type"), QStringLiteral("pong")},
               {QStringLiteral("time"), time.isUndefined() ? QJsonValue(QJsonValue::Null) : time}},
              c);
    }
    Q_EMIT server->didReceiveMessage(message, clientID);
}

// Brings the mirrored text up to date, either from the full text or from the single edits. If the
// edits do not fit, the entry is dropped and the full document requested rather than keeping a
// text that differs from the editor's.
void LiveEditServer::Worker::handleChange(const QJsonObject &message, const QString &path, Connection &c)
{
    auto it = m_docs.find(path);
    if (it == m_docs.end()) {
        requestResync(path, c);
        return;
    }
    QList<LiveEditChange> changes;
    for (const QJsonValue &entry : message.value(QStringLiteral("changes")).toArray())
        if (entry.isObject())
            changes.append(LiveEditChange::fromJson(entry.toObject()));
    // Offsets refer to the text before the change, so edits are applied from the back, where they
    // cannot shift the ones still to come. In "abcdef", replacing 4,1 by "-" and then 1,1 by "XYZ"
    // gives "aXYZcd-f"; the other order would hit the wrong letter. Receivers get the list in this
    // order too.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const LiveEditChange &a, const LiveEditChange &b) { return a.offset > b.offset; });
    QString &text = it->doc.text;
    // A full text wins over the edits, which are then not applied but still handed to the
    // receivers.
    if (hasLiveString(message, "text")) {
        text = liveString(message, "text");
    } else {
        bool drifted = false;
        for (const LiveEditChange &change : std::as_const(changes)) {
            // Compared without a sum, which could wrap around.
            if (change.offset > quint64(text.size()) || change.length > quint64(text.size()) - change.offset) {
                drifted = true;
                break;
            }
            text.replace(qsizetype(change.offset), qsizetype(change.length), change.text);
        }
        // The optional length is that of the text after the change and serves as a cross-check:
        // edits can be in range and still have been meant for a different text.
        const QJsonValue length = message.value(QStringLiteral("length"));
        if (!drifted && length.isDouble() && liveUnsigned(length) != quint64(text.size()))
            drifted = true;
        if (drifted) {
            log(QStringLiteral("%1 drifted out of sync").arg(path));
            // This also throws away edits already applied in this round, and the reference to the
            // text is invalid from here on. Further changes for the path ask for the full text
            // again until an "open" arrives.
            m_docs.erase(it);
            requestResync(path, c);
            return;
        }
    }
    it->doc.version = liveInteger(message.value(QStringLiteral("version")));
    it->doc.dirty = true;
    Q_EMIT m_server->documentDidChange(it->doc, changes);
}

void LiveEditServer::Worker::requestResync(const QString &path, Connection &c)
{
    log(QStringLiteral("Requesting full text of %1").arg(path));
    write({{QStringLiteral("type"), QStringLiteral("requestDocument")}, {QStringLiteral("path"), path}}, c);
}

// Sends the message as one line; compact JSON escapes line breaks inside strings, so the added
// newline is the only one. On failure the connection is closed and removed, so after false the
// caller must not touch c.
bool LiveEditServer::Worker::write(const QJsonObject &message, Connection &c)
{
    if (c.closed)
        return false;
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    bytes.append('\n');
    qsizetype done = 0;
    // A copy, because close erases the entry that holds the original id and still needs the id
    // afterwards.
    const QString id = c.clientID;
    while (done < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a client that has hung up would raise SIGPIPE, which by
        // default ends the whole program.
        const ssize_t n = ::send(c.fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{c.fd, POLLOUT, 0};
            if (::poll(&pfd, 1, kWriteWaitMs) > 0)
                continue;
        }
        log(QStringLiteral("Write to %1 failed; closing").arg(id));
        close(id);
        return false;
    }
    return true;
}

// Removes the client with its documents and settles requests that only it could answer. The
// documents go without a documentDidClose each; receivers learn of it through clientDidDisconnect.
void LiveEditServer::Worker::close(const QString &clientID)
{
    auto it = m_connections.find(clientID);
    if (it == m_connections.end() || it->closed)
        return;
    it->closed = true;
    const bool saidHello = it->saidHello;
    // The notifier goes before the descriptor is closed, as it must not watch a number that the
    // system may hand out again.
    delete it->notifier;
    ::close(it->fd);
    m_connections.erase(it);
    for (auto doc = m_docs.begin(); doc != m_docs.end();) {
        if (doc->doc.clientID == clientID) {
            if (m_activePath == doc->doc.path)
                m_activePath.clear();
            doc = m_docs.erase(doc);
        } else {
            ++doc;
        }
    }
    log(QStringLiteral("%1 disconnected").arg(clientID));
    // Requests that waited on this client alone can no longer be answered.
    QList<qint64> orphaned;
    // Collected first and finished afterwards, because finish erases from m_pending and would
    // upset this loop. A request sent to client-1 and client-2 stays alive when only client-1
    // leaves.
    for (auto p = m_pending.begin(); p != m_pending.end(); ++p) {
        p->targets.removeAll(clientID);
        if (p->targets.isEmpty())
            orphaned << p.key();
    }
    for (qint64 id : std::as_const(orphaned))
        finish(id, false, {}, QStringLiteral("The editor disconnected"));
    if (saidHello)
        Q_EMIT m_server->clientDidDisconnect(clientID);
}

// The single exit for requests. The entry is taken out before the completion runs, so a second
// call for the same id does nothing.
void LiveEditServer::Worker::finish(qint64 id, bool ok, const QJsonObject &result, const QString &error)
{
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    Pending pending = *it;
    m_pending.erase(it);
    delete pending.timer;
    if (!pending.completion)
        return;
    // With a context the completion is queued to that object's thread and dropped if the object is
    // gone; without one it runs right here on the worker thread.
    if (pending.hasContext) {
        if (pending.context)
            QMetaObject::invokeMethod(pending.context, [c = pending.completion, ok, result, error] { c(ok, result, error); },
                                      Qt::QueuedConnection);
    } else {
        pending.completion(ok, result, error);
    }
}

// A message about an open document goes only to the client that owns it, others go to each
// connected client. An id and a timeout are added only when somebody waits for the answer.
void LiveEditServer::Worker::send(QJsonObject message, QObject *context, bool hasContext, Completion completion)
{
    QStringList targets;
    const QString path = liveString(message, "path");
    const auto doc = m_docs.constFind(path);
    if (hasLiveString(message, "path") && doc != m_docs.constEnd() && m_connections.contains(doc->doc.clientID))
        targets << doc->doc.clientID;
    else
        targets = m_connections.keys();
    if (targets.isEmpty()) {
        if (completion) {
            // Goes through finish under the otherwise unused id -1, so that this failure reaches
            // the completion by the same rules about context and thread as the rest. Real ids
            // start at 1.
            Pending p{context, hasContext, std::move(completion), {}, nullptr};
            m_pending.insert(-1, p);
            finish(-1, false, {}, QStringLiteral("VS Code is not connected"));
        }
        return;
    }
    if (completion) {
        const qint64 id = m_nextRequest++;
        message.insert(QStringLiteral("id"), double(id));
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, this,
                         [this, id] { finish(id, false, {}, QStringLiteral("The editor did not answer in time")); });
        timer->start(m_server->m_requestTimeoutMs);
        // Entered before the first write, because a failing write closes the client and must find
        // the request in order to settle it.
        m_pending.insert(id, Pending{context, hasContext, std::move(completion), targets, timer});
    }
    for (const QString &target : std::as_const(targets)) {
        // Looked up anew each time, since an earlier write may have removed entries.
        auto it = m_connections.find(target);
        if (it != m_connections.end())
            write(message, *it);
    }
}

// Drops doubles but keeps the order, so A, B, A becomes A, B. An unchanged list has no effect,
// though the same paths in another order count as a change. Documents no longer covered are closed
// with a signal, then the clients are told.
void LiveEditServer::Worker::setWatchedPaths(const std::optional<QStringList> &paths)
{
    std::optional<QStringList> list;
    if (paths) {
        QStringList unique;
        for (const QString &p : *paths)
            if (!unique.contains(p))
                unique << p;
        list = unique;
    }
    if (list == m_watchList)
        return;
    m_watchList = list;
    for (auto it = m_docs.begin(); it != m_docs.end();) {
        if (!isWatched(it->doc.path)) {
            const QString path = it->doc.path;
            if (m_activePath == path)
                m_activePath.clear();
            it = m_docs.erase(it);
            Q_EMIT m_server->documentDidClose(path);
        } else {
            ++it;
        }
    }
    const QJsonObject watch{{QStringLiteral("type"), QStringLiteral("watch")},
                            {QStringLiteral("paths"), m_watchList ? QJsonValue(QJsonArray::fromStringList(*m_watchList))
                                                                  : QJsonValue(QJsonValue::Null)}};
    // Runs over a copy of the ids, because a failed write removes its client from the hash.
    // Clients that have not said hello yet get the list in the reply to it.
    for (const QString &id : m_connections.keys()) {
        auto it = m_connections.find(id);
        if (it != m_connections.end() && it->saidHello)
            write(watch, *it);
    }
}

// Ends the connections and removes the socket file, so the next start finds a free path. The watch
// list and the counters are kept for a later start.
void LiveEditServer::Worker::stop()
{
    if (!m_running)
        return;
    m_running = false;
    for (const QString &id : m_connections.keys())
        close(id);
    for (const qint64 id : m_pending.keys())
        finish(id, false, {}, QStringLiteral("Live edit stopped"));
    delete m_acceptNotifier;
    m_acceptNotifier = nullptr;
    ::close(m_listenFD);
    m_listenFD = -1;
    ::unlink(QFile::encodeName(m_server->m_socketPath).constData());
    log(QStringLiteral("Stopped"));
}

void LiveEditServer::Worker::shutdown()
{
    stop();
}

// The application name is read here, so it has to be set before the server is created. A leading
// "~" is replaced by the home folder, which the socket calls would not do themselves.
LiveEditServer::LiveEditServer(const QString &socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath), m_appName(QCoreApplication::applicationName())
{
    // Signals emitted on the worker thread reach receivers on other threads through queued
    // connections, which copy the arguments and need their types registered for that.
    qRegisterMetaType<LiveEditDocument>();
    qRegisterMetaType<LiveEditChange>();
    qRegisterMetaType<LiveEditRange>();
    qRegisterMetaType<QList<LiveEditChange>>();
    qRegisterMetaType<QList<LiveEditRange>>();
    if (m_socketPath.startsWith(u'~'))
        m_socketPath = QDir::homePath() + m_socketPath.mid(1);
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("LiveEditServer"));
    // Created without a Qt parent, since an object with one cannot be moved to another thread; the
    // destructor deletes it by hand.
    m_worker = new Worker(this);
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

LiveEditServer::~LiveEditServer()
{
    // The worker is deleted on its own thread, where its notifiers and timers live, and while the
    // event loop still runs. Only then may the thread be stopped, waited for and deleted.
    onWorker([this] {
        m_worker->shutdown();
        delete m_worker;
        m_worker = nullptr;
    });
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

// Runs the work on the worker thread and returns when it is done, so callers may capture local
// variables by reference. Called from the worker thread itself, as in a directly connected slot,
// it runs at once, because waiting for its own queue would never end.
void LiveEditServer::onWorker(const std::function<void()> &work) const
{
    if (QThread::currentThread() == m_thread)
        work();
    else
        QMetaObject::invokeMethod(m_worker, work, Qt::BlockingQueuedConnection);
}

bool LiveEditServer::start(StartError *error)
{
    bool ok = false;
    onWorker([&] { ok = m_worker->start(error); });
    return ok;
}

void LiveEditServer::stop()
{
    onWorker([this] { m_worker->stop(); });
}

bool LiveEditServer::isRunning() const
{
    bool running = false;
    onWorker([&] { running = m_worker->m_running; });
    return running;
}

std::optional<QStringList> LiveEditServer::watchedPaths() const
{
    std::optional<QStringList> list;
    onWorker([&] { list = m_worker->m_watchList; });
    return list;
}

void LiveEditServer::setWatchedPaths(const std::optional<QStringList> &paths)
{
    onWorker([&] { m_worker->setWatchedPaths(paths); });
}

// If everything was watched so far, this narrows the list to the given path alone instead of
// adding to "everything".
void LiveEditServer::addWatchedPath(const QString &path)
{
    onWorker([&] {
        QStringList list = m_worker->m_watchList.value_or(QStringList());
        if (!m_worker->m_watchList || !list.contains(path)) {
            if (!m_worker->m_watchList)
                list.clear();
            list << path;
            m_worker->setWatchedPaths(list);
        }
    });
}

// Removing the last path leaves an empty list, so nothing is watched then; it does not go back to
// watching everything. Without a list there is nothing to remove.
void LiveEditServer::removeWatchedPath(const QString &path)
{
    onWorker([&] {
        if (!m_worker->m_watchList || !m_worker->m_watchList->contains(path))
            return;
        QStringList list = *m_worker->m_watchList;
        list.removeAll(path);
        m_worker->setWatchedPaths(list);
    });
}

bool LiveEditServer::isWatchedPath(const QString &path) const
{
    bool watched = false;
    onWorker([&] { watched = m_worker->isWatched(path); });
    return watched;
}

// Includes clients that have not said hello. The ids are sorted as text, so "client-10" comes
// before "client-2".
QStringList LiveEditServer::connectedClients() const
{
    QStringList ids;
    onWorker([&] { ids = m_worker->m_connections.keys(); });
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<LiveEditDocument> LiveEditServer::documents() const
{
    QList<LiveEditDocument> docs;
    onWorker([&] {
        for (const Worker::Record &r : std::as_const(m_worker->m_docs))
            docs << r.doc;
    });
    return docs;
}

std::optional<LiveEditDocument> LiveEditServer::documentForPath(const QString &path) const
{
    std::optional<LiveEditDocument> doc;
    onWorker([&] {
        const auto it = m_worker->m_docs.constFind(path);
        if (it != m_worker->m_docs.constEnd())
            doc = it->doc;
    });
    return doc;
}

// Gives no value both when no file is active and when the active one has not been opened through a
// message.
std::optional<LiveEditDocument> LiveEditServer::activeDocument() const
{
    std::optional<LiveEditDocument> doc;
    onWorker([&] {
        const auto it = m_worker->m_docs.constFind(m_worker->m_activePath);
        if (!m_worker->m_activePath.isEmpty() && it != m_worker->m_docs.constEnd())
            doc = it->doc;
    });
    return doc;
}

// Returns before anything is sent, and a client that has left by then is skipped without notice.
// No id is added, so no answer is tracked.
void LiveEditServer::sendMessage(const QJsonObject &message, const QString &clientID)
{
    QMetaObject::invokeMethod(
        m_worker,
        [w = m_worker, message, clientID] {
            auto it = w->m_connections.find(clientID);
            if (it != w->m_connections.end())
                w->write(message, *it);
        },
        Qt::QueuedConnection);
}

void LiveEditServer::sendMessage(const QJsonObject &message, QObject *context, Completion completion)
{
    QPointer<QObject> ctx(context);
    // Noted here, while the pointer is known, since by the time the worker runs the context may
    // already be destroyed.
    const bool hasContext = context != nullptr;
    QMetaObject::invokeMethod(
        m_worker,
        [w = m_worker, message, ctx, hasContext, completion = std::move(completion)]() mutable {
            w->send(message, ctx, hasContext, std::move(completion));
        },
        Qt::QueuedConnection);
}

void LiveEditServer::requestDocumentAtPath(const QString &path)
{
    sendMessage({{QStringLiteral("type"), QStringLiteral("requestDocument")}, {QStringLiteral("path"), path}});
}

void LiveEditServer::replaceRange(quint64 offset, quint64 length, const QString &text, const QString &path,
                                  QObject *context, Completion completion)
{
    const QJsonObject edit{{QStringLiteral("offset"), double(offset)},
                           {QStringLiteral("length"), double(length)},
                           {QStringLiteral("text"), text}};
    sendMessage({{QStringLiteral("type"), QStringLiteral("applyEdit")},
                 {QStringLiteral("path"), path},
                 {QStringLiteral("edits"), QJsonArray{edit}}},
                context, std::move(completion));
}

// A negative offset leaves the range out, so the message names only the file; the length is
// ignored in that case.
void LiveEditServer::revealRange(qint64 offset, qint64 length, const QString &path)
{
    QJsonObject message{{QStringLiteral("type"), QStringLiteral("reveal")}, {QStringLiteral("path"), path}};
    if (offset >= 0) {
        message.insert(QStringLiteral("offset"), double(offset));
        message.insert(QStringLiteral("length"), double(length));
    }
    sendMessage(message);
}

// Carries no path, so send passes it to each connected client.
void LiveEditServer::showMessageInEditor(const QString &text, const QString &level)
{
    sendMessage({{QStringLiteral("type"), QStringLiteral("showMessage")},
                 {QStringLiteral("text"), text},
                 {QStringLiteral("level"), level}});
}

} // namespace zunds
