#include "preview/server/previewserver.h"

#include "preview/server/previewpaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>

namespace zunds {

Q_LOGGING_CATEGORY(lcPreviewServer, "zunds.preview.server")

namespace {

constexpr qsizetype kMaxRequestHead = 16 * 1024;
// Chunks are added while less than kHighWater waits in the socket, so the backlog of a large file
// stays under 256 + 64 = 320 KB.
constexpr qint64 kChunk = 64 * 1024;
constexpr qint64 kHighWater = 256 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    default: return "Error";
    }
}

QByteArray contentTypeFor(const QString &path)
{
    // Matching by extension leaves the file's content unread.
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QByteArray name = type.name().toLatin1();
    // Text types name their charset, so the browser need not guess the encoding; this takes the
    // site's files to be UTF-8.
    if (name.startsWith("text/") || name == "application/javascript" || name == "application/json"
        || name == "image/svg+xml" || name == "application/xml")
        name += "; charset=utf-8";
    return name;
}

// One byte range of a request, or none; `valid` false means unsatisfiable.
struct ByteRange
{
    // When false, the whole file is sent with status 200, whatever the other fields hold.
    bool present = false;
    bool valid = true;
    // Both ends are inclusive, counted from 0.
    qint64 first = 0, last = 0;
};

// For a file of 1000 bytes, "bytes=0-499" gives 0 to 499, "bytes=500-" gives 500 to 999,
// "bytes=-200" gives 800 to 999 and "bytes=900-2000" is cut to 900 to 999, while "bytes=1000-" is
// unsatisfiable.
ByteRange parseRange(const QByteArray &header, qint64 size)
{
    ByteRange r;
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes=") || value.contains(','))
        return r; // several ranges or another unit: the whole file
    const QByteArray spec = value.mid(6).trimmed();
    const qsizetype dash = spec.indexOf('-');
    if (dash < 0)
        return r;
    bool okFirst = false, okLast = false;
    const QByteArray a = spec.left(dash).trimmed(), b = spec.mid(dash + 1).trimmed();
    // From here on a malformed number makes the range invalid, which sendFile answers with 416
    // instead of the whole file.
    r.present = true;
    if (a.isEmpty()) {
        const qint64 suffix = b.toLongLong(&okLast);
        // An empty file has no last byte to count back from, so no suffix fits it.
        if (!okLast || suffix <= 0 || size == 0) {
            r.valid = false;
            return r;
        }
        // A suffix longer than the file means all of it: "-5000" of 1000 bytes starts at 0.
        r.first = qMax<qint64>(0, size - suffix);
        r.last = size - 1;
        return r;
    }
    r.first = a.toLongLong(&okFirst);
    r.last = b.isEmpty() ? size - 1 : b.toLongLong(&okLast);
    // The test against size also refuses any start in an empty file, so an accepted range holds at
    // least one byte.
    if (!okFirst || (!b.isEmpty() && !okLast) || r.first < 0 || r.first >= size || r.last < r.first) {
        r.valid = false;
        return r;
    }
    r.last = qMin(r.last, size - 1);
    return r;
}

// One client of the static server: requests one after another on the
// same connection, file bodies streamed in chunks.
class PreviewConnection : public QObject
{
public:
    // The connection is a child of its socket, so the deleteLater at disconnect frees both, and an
    // open file with them.
    PreviewConnection(QTcpSocket *socket, QString root)
        : QObject(socket)
        , m_socket(socket)
        , m_root(std::move(root))
    {
        connect(socket, &QTcpSocket::readyRead, this, [this] { readRequests(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { sendMore(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void readRequests()
    {
        m_buffer += m_socket->readAll();
        // While a body is being sent the next requests stay in m_buffer, which keeps the answers
        // in the order of the requests; sendMore comes back here when the body is out.
        while (!m_file) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                // The limit is tested only while the blank line that ends a head is still to come,
                // so a client can't make the buffer grow without end by never sending it.
                if (m_buffer.size() > kMaxRequestHead)
                    reply(400, "text/plain", "Request too large", false, true);
                return;
            }
            const QByteArray head = m_buffer.left(end);
            m_buffer.remove(0, end + 4);
            handle(head);
            // Once an answer has closed the connection, requests still in the buffer are left
            // unanswered.
            if (m_closing)
                return;
        }
    }

    void handle(const QByteArray &head)
    {
        // Splitting at the line feed leaves a carriage return at the end of each line, which
        // trimmed() takes off.
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3) {
            reply(400, "text/plain", "Bad request", false, true);
            return;
        }
        const QByteArray method = requestLine[0], target = requestLine[1], version = requestLine[2];
        QByteArray range, connection;
        qint64 contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "range")
                range = value;
            else if (name == "connection")
                connection = value.toLower();
            else if (name == "content-length")
                contentLength = value.toLongLong();
        }
        // HTTP/1.1 stays open unless told otherwise, HTTP/1.0 closes unless it asks for
        // keep-alive. A request body is not read here, and on an open connection its bytes would
        // be parsed as the next request, so a nonzero length closes too.
        const bool close = connection == "close" || (version == "HTTP/1.0" && connection != "keep-alive")
                           || contentLength != 0;
        const bool head_ = method == "HEAD";
        if (method != "GET" && !head_) {
            reply(405, "text/plain", "Method not allowed", false, true, {{"Allow", "GET, HEAD"}});
            return;
        }
        const std::optional<QString> path = resolvePreviewRequestPath(m_root, target);
        if (!path) {
            reply(404, "text/plain", "Not found", head_, close);
            return;
        }
        QString file = *path;
        if (QFileInfo(file).isDir()) {
            QByteArray plain = target;
            if (const qsizetype q = plain.indexOf('?'); q >= 0)
                plain.truncate(q);
            // Without the closing slash the browser would resolve the page's relative links
            // against the parent folder: "a.css" in "/docs" would become "/a.css". The query is
            // dropped, so "/docs?x=1" is sent on to "/docs/".
            if (!plain.endsWith('/')) {
                reply(301, "text/plain", "", head_, close, {{"Location", plain + '/'}});
                return;
            }
            const QString index = previewFolderIndex(file);
            if (index.isEmpty()) {
                reply(200, "text/html; charset=utf-8",
                      previewFolderListing(file, QString::fromUtf8(QByteArray::fromPercentEncoding(plain))), head_,
                      close);
                return;
            }
            file = index;
        }
        sendFile(file, range, head_, close);
    }

    void reply(int status, const QByteArray &type, const QByteArray &body, bool headOnly, bool close,
               const QList<QPair<QByteArray, QByteArray>> &extra = {})
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
        // The length is that of the body even when headOnly leaves it out, as HEAD must describe
        // what GET would send.
        out += "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
        out += "Cache-Control: no-store\r\n";
        for (const auto &[name, value] : extra)
            out += name + ": " + value + "\r\n";
        out += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        if (!headOnly)
            out += body;
        m_socket->write(out);
        if (close) {
            m_closing = true;
            // disconnectFromHost lets the bytes already written go out before it closes, so the
            // answer still arrives.
            m_socket->disconnectFromHost();
        }
    }

    // Writes the head at once and leaves the body to sendMore. m_file is set only when there are
    // bytes to send, and it is what marks the connection as busy.
    void sendFile(const QString &path, const QByteArray &rangeHeader, bool headOnly, bool close)
    {
        auto file = std::make_unique<QFile>(path);
        if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly)) {
            reply(404, "text/plain", "Not found", headOnly, close);
            return;
        }
        const qint64 size = file->size();
        const ByteRange range = parseRange(rangeHeader, size);
        if (range.present && !range.valid) {
            reply(416, "text/plain", "", headOnly, close, {{"Content-Range", "bytes */" + QByteArray::number(size)}});
            return;
        }
        const qint64 first = range.present ? range.first : 0;
        // The ends are inclusive, so 0 to 499 is 500 bytes.
        const qint64 length = range.present ? range.last - range.first + 1 : size;
        const int status = range.present ? 206 : 200;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
        out += "Content-Type: " + contentTypeFor(path) + "\r\n";
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
        out += "Accept-Ranges: bytes\r\nCache-Control: no-store\r\n";
        if (range.present)
            out += "Content-Range: bytes " + QByteArray::number(range.first) + '-' + QByteArray::number(range.last)
                   + '/' + QByteArray::number(size) + "\r\n";
        out += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        m_socket->write(out);
        // Kept in a member because the body may end in a later bytesWritten call, when the request
        // is no longer at hand.
        m_closeAfterBody = close;
        // With no body to send m_file stays empty, so the loop in readRequests goes straight on to
        // the next request.
        if (headOnly || length == 0) {
            finishBody();
            return;
        }
        file->seek(first);
        m_file = std::move(file);
        m_left = length;
        sendMore();
    }

    // Runs once from sendFile and then at each bytesWritten, filling the socket up to kHighWater.
    // Answers written by reply trigger it too, and find no file.
    void sendMore()
    {
        if (!m_file)
            return;
        while (m_left > 0 && m_socket->bytesToWrite() < kHighWater) {
            const QByteArray chunk = m_file->read(qMin(kChunk, m_left));
            if (chunk.isEmpty()) {
                // The file shrank under us: the answer can't be whole.
                m_socket->abort();
                return;
            }
            m_left -= chunk.size();
            m_socket->write(chunk);
        }
        if (m_left == 0) {
            // The file must go before readRequests runs again, as that takes requests only while
            // none is open. The call is put off through the event loop because sendMore may itself
            // be running inside readRequests.
            m_file.reset();
            finishBody();
            // Requests that arrived while the body was sent.
            if (!m_closing && !m_buffer.isEmpty())
                QTimer::singleShot(0, this, [this] { readRequests(); });
        }
    }

    void finishBody()
    {
        if (m_closeAfterBody) {
            m_closing = true;
            m_socket->disconnectFromHost();
        }
    }

    QTcpSocket *m_socket;
    QString m_root;
    // Bytes received but not yet handled, which may hold part of a request or several.
    QByteArray m_buffer;
    std::unique_ptr<QFile> m_file;
    // Bytes of the body not yet read from m_file.
    qint64 m_left = 0;
    bool m_closeAfterBody = false;
    bool m_closing = false;
};

} // namespace

StaticPreviewServer::StaticPreviewServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &StaticPreviewServer::acceptConnections);
}

StaticPreviewServer::~StaticPreviewServer() = default;

quint16 firstFreePreviewPort(quint16 preferredPort)
{
    // The probe lets the port go when it leaves scope, so another program can still take it before
    // the server starts. From 65530 only six ports are tried, and 0 is returned as it is.
    for (int i = 0; i < kPreviewPortTries; ++i) {
        const int port = int(preferredPort) + i;
        if (port <= 0 || port > 65535)
            break;
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, quint16(port)))
            return quint16(port);
    }
    return preferredPort;
}

// Existing clients are dropped first, so one server object serves one root at a time. A preferred
// port of 0 skips the loop and takes the system's choice.
bool StaticPreviewServer::start(const QString &root, quint16 preferredPort, QString *error)
{
    stop();
    m_root = QFileInfo(root).canonicalFilePath();
    if (m_root.isEmpty()) {
        if (error)
            *error = tr("The preview folder %1 does not exist.").arg(root);
        return false;
    }
    for (int i = 0; i < kPreviewPortTries; ++i) {
        const int port = int(preferredPort) + i;
        if (port <= 0 || port > 65535)
            break;
        if (m_server.listen(QHostAddress::LocalHost, quint16(port)))
            return true;
    }
    // Port 0 lets the system pick a free port; port() then tells which one.
    if (m_server.listen(QHostAddress::LocalHost, 0))
        return true;
    if (error)
        *error = tr("The preview server could not listen on 127.0.0.1: %1").arg(m_server.errorString());
    return false;
}

void StaticPreviewServer::stop()
{
    m_server.close();
    // Closing the listener leaves accepted sockets open. They are found here because
    // acceptConnections made them children of this object.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>())
        socket->abort();
}

void StaticPreviewServer::acceptConnections()
{
    // One signal may stand for several waiting clients, so the queue is emptied.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        // Answers go out whole at once: without this a head and a body
        // written apart wait for the client's delayed acknowledgement.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Not kept anywhere: the socket owns it.
        new PreviewConnection(socket, m_root);
    }
}

PhpPreviewServer::PhpPreviewServer(QObject *parent)
    : QObject(parent)
{
}

PhpPreviewServer::~PhpPreviewServer()
{
    stop();
}

QString PhpPreviewServer::phpProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("php"));
}

// The outcome comes by signal. Even a failure known at once is emitted from the event loop, so a
// caller may connect to failed after start returns.
void PhpPreviewServer::start(const QString &root, quint16 preferredPort, const QString &routerScript)
{
    stop();
    m_root = QFileInfo(root).canonicalFilePath();
    m_router = routerScript;
    m_firstPort = preferredPort == 0 ? 8080 : preferredPort;
    m_tryPort = m_firstPort;
    m_tries = 0;
    if (m_root.isEmpty() || phpProgram().isEmpty() || !QFileInfo(m_router).isFile()) {
        const QString reason = phpProgram().isEmpty() ? tr("No PHP interpreter (php) is installed.")
                                                      : tr("The preview folder or its router is missing.");
        QTimer::singleShot(0, this, [this, reason] { emit failed(reason); });
        return;
    }
    launch();
}

// Makes one attempt on m_tryPort. The finished handler calls it again with the next port when the
// output says that this one is taken.
void PhpPreviewServer::launch()
{
    auto *process = new QProcess(this);
    m_process = process;
    // Text left from the last attempt would otherwise be matched again, as a taken port or as
    // "started".
    m_output.clear();
    process->setProgram(phpProgram());
    process->setArguments({QStringLiteral("-S"), QStringLiteral("127.0.0.1:%1").arg(m_tryPort), QStringLiteral("-t"),
                           m_root, m_router});
    process->setWorkingDirectory(m_root);
    // The start message and the errors then arrive in the one string that is searched below.
    process->setProcessChannelMode(QProcess::MergedChannels);
    connect(process, &QProcess::readyRead, this, [this, process] {
        m_output += QString::fromUtf8(process->readAll());
        // The output may come in pieces, so all of it is searched each time; the port test lets
        // ready go out only once.
        if (m_port == 0 && m_output.contains(QLatin1String("started"))) {
            m_port = m_tryPort;
            emit ready(m_port);
        }
    });
    connect(process, &QProcess::finished, this, [this, process] {
        process->deleteLater();
        // A process that is no longer the current one must not change the state of its successor.
        if (m_process != process)
            return;
        m_process = nullptr;
        if (m_port != 0) {
            // It ended on its own after it had started.
            qCWarning(lcPreviewServer) << "The PHP preview server ended:" << m_output.right(400);
            m_port = 0;
            return;
        }
        // The first launch counts as a try, so at most 100 processes are started, on ports such as
        // 8080 to 8179.
        if (m_output.contains(QLatin1String("Address already in use")) && ++m_tries < kPreviewPortTries
            && m_tryPort < 65535) {
            ++m_tryPort;
            launch();
            return;
        }
        emit failed(tr("The PHP preview server did not start: %1").arg(m_output.trimmed().right(400)));
    });
    process->start();
}

// Blocks for up to about three seconds: two for the process to end when asked, one more after it
// is killed.
void PhpPreviewServer::stop()
{
    m_port = 0;
    if (QProcess *process = m_process) {
        // Forgotten and disconnected before it is ended, so that the finished handler doesn't
        // report a wanted stop or launch again.
        m_process = nullptr;
        process->disconnect(this);
        process->terminate();
        if (!process->waitForFinished(2000)) {
            process->kill();
            process->waitForFinished(1000);
        }
        delete process;
    }
}

} // namespace zunds
