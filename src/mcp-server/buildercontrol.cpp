/*
 * Finds, starts and contacts the builder process. checkRunning and activate both go through reach,
 * which opens a new local socket for each call and differs between them only in whether a payload
 * is sent. launch works apart from the socket and takes a program path such as locateMainApp
 * returns. The socket calls need a running Qt event loop for their time limit.
 */
#include "buildercontrol.h"

#include "bridgeclient.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <unistd.h>

namespace zunds::mcp {

namespace {
constexpr int kSocketTimeoutMs = 2000;
}

QString builderSocketName(const QString &supportFolder)
{
    // Cleaning makes spellings such as /data/x/ and /data/./x give the same name. Symbolic links
    // are not resolved, so two routes to one folder still give two names.
    const QString path = QDir::cleanPath(QDir(supportFolder).absolutePath());
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("zunds-") + QString::fromLatin1(digest.left(16)) + u'-' +
           QString::number(::getuid());
}

std::optional<QString> locateMainApp(const QString &programFolder)
{
    // Installed beside the builder; in a build tree this program sits in the
    // "mcp-server" folder below the builder's own, where the builder finds it too.
    QStringList folders{programFolder};
    if (QDir(programFolder).dirName() == QLatin1String("mcp-server"))
        folders.append(QDir::cleanPath(programFolder + QStringLiteral("/..")));
    for (const QString &folder : std::as_const(folders)) {
        const QFileInfo candidate(QDir(folder).filePath(QStringLiteral("Zunds")));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("Zunds"));
    if (!onPath.isEmpty())
        return onPath;
    return std::nullopt;
}

BuilderControl::BuilderControl(QObject *parent) : QObject(parent)
{
}

QString BuilderControl::programFolder() const
{
    return m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
}

void BuilderControl::checkRunning(std::function<void(bool)> done)
{
    reach(QByteArray(), std::move(done));
}

void BuilderControl::activate(std::function<void(bool)> done)
{
    reach(QByteArrayLiteral("{\"action\":\"activate\"}\n"), std::move(done));
}

void BuilderControl::reach(const QByteArray &payload, std::function<void(bool)> done)
{
    auto *socket = new QLocalSocket(this);
    auto *timer = new QTimer(socket);
    // Exactly one report per call, whichever signal comes first.
    auto report = std::make_shared<std::function<void(bool)>>(std::move(done));
    const auto finish = [socket, report](bool ok) {
        if (!*report)
            return;
        // The callback is taken out and the shared slot emptied before the socket is touched, so a
        // signal raised by the clean-up, or a late time-out, finds nothing left to report. The
        // local copy also keeps the callback alive after disconnect().
        auto callback = std::move(*report);
        *report = nullptr;
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
        callback(ok);
    };
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, [finish] { finish(false); });
    connect(socket, &QLocalSocket::errorOccurred, socket, [finish] { finish(false); });
    connect(socket, &QLocalSocket::connected, socket, [socket, payload, finish] {
        // Without a payload, the accepted connection is itself the answer.
        if (payload.isEmpty()) {
            finish(true);
            return;
        }
        socket->write(payload);
    });
    connect(socket, &QLocalSocket::bytesWritten, socket, [socket, finish] {
        // The payload may leave in several pieces, and finish aborts the socket, which would throw
        // away the remainder. Success means that all bytes were written; no reply is awaited.
        if (socket->bytesToWrite() == 0)
            finish(true);
    });
    // The timer and all signal handlers must be in place first, because connectToServer may report
    // its outcome before it returns.
    timer->start(kSocketTimeoutMs);
    socket->connectToServer(builderSocketName(supportFolderPath()));
}

// True means only that the process was started. Its socket may not be listening yet, so activate
// can still report false right afterwards.
bool BuilderControl::launch(const QString &program, QString *error)
{
    QProcess process;
    process.setProgram(program);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setWorkingDirectory(QDir::homePath());
    if (!process.startDetached()) {
        *error = process.errorString();
        return false;
    }
    return true;
}

} // namespace zunds::mcp
