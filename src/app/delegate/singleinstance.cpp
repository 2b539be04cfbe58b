/*
 * Lets a second start hand its work to the copy already running, over a local socket. The sending
 * side connects, writes one JSON object per line and disconnects; on the listening side lines go
 * from accept() through readFrom() to parseRequest(), and each valid one becomes a signal. Both
 * sides derive the socket name from the support folder and the user id, so they must be given the
 * same folder text to meet.
 */
#include "app/delegate/singleinstance.h"

#include "app/delegate/deeplinks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace zunds {

Q_LOGGING_CATEGORY(lcInstance, "zunds.instance")

namespace {
// A request is one short line; anything longer is not from a builder.
constexpr qint64 kMaxLine = 1 << 20;

// On Linux the kernel reports the credentials the peer had when it connected, so they do not
// depend on anything the client sends. A failed query counts as another user, and accept() then
// drops the connection.
bool peerIsSameUser(QLocalSocket *socket)
{
#if defined(Q_OS_LINUX)
    struct ucred cred
    {
    };
    socklen_t len = sizeof(cred);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
#else
    Q_UNUSED(socket);
    return true; // the socket file itself is only accessible to the user
#endif
}
} // namespace

SingleInstance::SingleInstance(QString supportFolder, QObject *parent)
    : QObject(parent), m_supportFolder(std::move(supportFolder))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString &supportFolder, uint userId)
{
    // Hashing keeps the name short and free of slashes, however long the folder path is. The text
    // is hashed as given, so two spellings of one folder give two names.
    const QByteArray digest =
        QCryptographicHash::hash(supportFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("zunds-%1-%2").arg(QString::fromLatin1(digest.left(16))).arg(userId);
}

QString SingleInstance::serverName() const
{
    return serverName(m_supportFolder, uint(::getuid()));
}

bool SingleInstance::forwardToRunning(const QStringList &paths, int timeoutMs) const
{
    return forwardToRunning(paths, {}, timeoutMs);
}

bool SingleInstance::forwardToRunning(const QStringList &paths, const QStringList &urls, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QList<QJsonObject> requests;
    if (!paths.isEmpty()) {
        QJsonArray list;
        // The running copy has its own current folder, so a relative path would mean something
        // else there; parseRequest() refuses them.
        for (const QString &path : paths)
            list.append(QFileInfo(path).absoluteFilePath());
        // Two files and one link make two lines: one open request with both paths, then one url
        // request. Links alone send no activate request, and a call with neither sends just that.
        requests.append({{QStringLiteral("action"), QStringLiteral("open")}, {QStringLiteral("paths"), list}});
    } else if (urls.isEmpty()) {
        requests.append({{QStringLiteral("action"), QStringLiteral("activate")}});
    }
    for (const QString &url : urls)
        requests.append({{QStringLiteral("action"), QStringLiteral("url")}, {QStringLiteral("url"), url}});
    for (const QJsonObject &request : requests)
        socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    // No answer is read back, so true means the bytes were written, not that the request was
    // accepted.
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    // The disconnect may already be complete here, and waiting makes sense only while the socket
    // is not yet unconnected.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}

bool SingleInstance::forwardPreviewInBrowser(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The closing line break is needed, because readFrom() takes complete lines only.
    socket.write(QByteArrayLiteral("{\"action\":\"previewInBrowser\"}\n"));
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}

bool SingleInstance::listen()
{
    if (m_server)
        return true;
    // Another start may have won the race since we asked. Listening with
    // access options replaces an existing socket file, so ask first: only a
    // socket nobody answers on is stale and may be replaced.
    QLocalSocket probe;
    probe.connectToServer(serverName());
    if (probe.waitForConnected(500)) {
        probe.disconnectFromServer();
        return false;
    }
    QLocalServer::removeServer(serverName());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName())) {
        qCWarning(lcInstance).noquote() << "Could not listen on" << serverName() << m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    // One signal may stand for several waiting clients, so this goes on until none is left.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Data may have arrived before readyRead was connected, and no later signal would announce
        // it.
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxLine).trimmed();
        QString action, url;
        QStringList paths;
        if (!parseRequest(line, &action, &paths, &url)) {
            qCWarning(lcInstance) << "Ignored a malformed request";
            // Only this line is dropped; later lines on the same connection are still read.
            continue;
        }
        if (action == QLatin1String("open"))
            Q_EMIT openRequested(paths);
        else if (action == QLatin1String("url"))
            Q_EMIT urlRequested(url);
        else if (action == QLatin1String("previewInBrowser"))
            Q_EMIT previewInBrowserRequested();
        else
            Q_EMIT activateRequested();
    }
    // What is left has no line break yet. Up to 1048576 bytes it waits for the next readyRead;
    // beyond that the connection is cut, so an endless line cannot fill the memory.
    if (socket->bytesAvailable() > kMaxLine)
        socket->abort();
}

// The out parameters are written only on success, so a refused line leaves them as they were.
// action and paths must not be null; without url a link request is refused.
bool SingleInstance::parseRequest(const QByteArray &line, QString *action, QStringList *paths, QString *url)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject request = doc.object();
    const QString kind = request.value(QStringLiteral("action")).toString();
    if (kind == QLatin1String("url")) {
        // Checked like a link given as an argument.
        const QString link = request.value(QStringLiteral("url")).toString();
        if (!url || !isDeepLinkArgument(link) || !acceptDeepLink(link))
            return false;
        *action = kind;
        paths->clear();
        *url = link;
        return true;
    }
    if (kind == QLatin1String("activate") || kind == QLatin1String("previewInBrowser")) {
        *action = kind;
        paths->clear();
        return true;
    }
    if (kind != QLatin1String("open") || !request.value(QStringLiteral("paths")).isArray())
        return false;
    QStringList list;
    // One relative path or non-text value refuses the whole request. cleanPath() works on the text
    // alone: "/a/b/../c.zunds" becomes "/a/c.zunds".
    for (const QJsonValue &value : request.value(QStringLiteral("paths")).toArray()) {
        if (!value.isString() || !QDir::isAbsolutePath(value.toString()))
            return false;
        list << QDir::cleanPath(value.toString());
    }
    if (list.isEmpty())
        return false;
    *action = kind;
    *paths = list;
    return true;
}

} // namespace zunds
