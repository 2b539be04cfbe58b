/*
 * Builds test pictures, serves bytes over local HTTP and sets up projects behind an AssetDocument,
 * so that asset tests can run against temporary folders. The picture helpers return either bytes
 * or the path they wrote, ready to be passed on inline. The harness fills a Host with lambdas over
 * its own fields: the document calls out through them, and a test sets fields such as activeID or
 * answers beforehand and reads the recorded lists afterwards. Because the lambdas hold the
 * harness's address, a harness has to stay where it was built.
 */
#pragma once

#include "assets/assetdocument.h"
#include "assets/assetrecords.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"
#include "support/scriptedprompter.h"
#include "support/testenvironment.h"
#include "support/uitesthelpers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <zlib.h>

namespace zunds::test {

inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    // The length goes first, high byte first, and counts the data alone: 13 bytes of IHDR data
    // give 00 00 00 0D, although 25 bytes are written in total with the length, type and checksum.
    QByteArray chunk;
    const quint32 length = quint32(data.size());
    chunk.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    const QByteArray body = type + data;
    chunk.append(body);
    // The checksum covers the type and the data but not the length. A decoder that checks it would
    // otherwise reject the chunk before the test reached the case it is after.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    chunk.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return chunk;
}

// A few hundred bytes that announce a 100,000 x 100,000 picture.
inline QByteArray decompressionBomb()
{
    QByteArray ihdr;
    // 100000 is 0x000186A0, so each side is written as 00 01 86 A0, once for the width and once
    // for the height.
    const quint32 side = 100000;
    for (int i = 0; i < 2; ++i)
        ihdr.append(char(side >> 24)).append(char(side >> 16)).append(char(side >> 8)).append(char(side));
    // Eight bits per channel, RGB colour, then the standard compression and filter methods and no
    // interlacing. With the two sides this makes the 13 bytes an IHDR must have.
    ihdr.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    // One row of the announced picture needs 300,001 bytes (a filter byte and three per pixel), so
    // these 1024 cannot fill even the first. The header is valid, and only the claimed size is out
    // of bounds.
    QByteArray raw(1024, '\0');
    // compressBound gives the worst case for the buffer; compress then overwrites size with the
    // length really used, and the truncate below drops the unused tail.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(int(size), '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(raw.constData()),
             uLong(raw.size()));
    packed.truncate(int(size));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", packed) +
           pngChunk("IEND", {});
}

inline bool spinUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    return waitUntil(done, timeoutMs);
}

// A loopback server answering every request with the same body.
class LoopbackServer
{
public:
    explicit LoopbackServer(QByteArray body) : m_body(std::move(body))
    {
        // No port is given, so the system picks a free one and url() reads it back. Servers in
        // tests running side by side do not collide.
        m_server.listen(QHostAddress::LocalHost);
        // Connections and replies are driven by signals, so the server answers only while the
        // thread's event loop runs. A test that blocks without spinning it gets no reply.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, hence the loop until none is
            // left.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The request is drained and not parsed, so the method and path make no
                    // difference to the reply.
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + m_body);
                    // Closes only after the pending bytes are written, so a large body is not cut
                    // short. The close also matches the Connection header sent above.
                    socket->disconnectFromHost();
                });
        });
    }
    QString url(const QString &name = QStringLiteral("file")) const
    {
        // The name is filled in last, so a percent sign followed by a digit inside it is not taken
        // for a place marker.
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(name);
    }

private:
    QTcpServer m_server;
    QByteArray m_body;
};

// Writes a small PNG (or other format) picture; its path.
inline QString writeImage(const QString &path, QSize size = QSize(4, 4), const char *format = "png",
                          QColor colour = Qt::red)
{
    // Saving does not create missing folders, so callers may name a path in a folder that does not
    // exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, format);
    return path;
}

// A picture written as a small image of the format, then padded with zero
// bytes to `size` (size gates look at the file's length); its path.
inline QString paddedImage(const QString &path, qint64 size, const char *format = "png")
{
    writeImage(path, QSize(4, 4), format);
    QFile file(path);
    file.open(QIODevice::Append);
    // Only the shortfall is appended: a 100-byte picture padded to 5000 gets 4900 zeros after its
    // own data. The wanted size must be at least the picture's encoded length and the difference
    // must fit an int.
    file.write(QByteArray(int(size - file.size()), '\0'));
    return path;
}

// The picture encoded in the format (Qt's default quality unless given).
inline QByteArray encodedImage(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

inline QString writeBytes(const QString &path, const QByteArray &bytes)
{
    // Creates the folder first; an existing file at the path is emptied and replaced.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// One open project (and optionally a second, "background" one) behind an
// AssetDocument, with every script, alert and unsaved mark recorded.
struct AssetHarness
{
    TestEnvironment env;
    QTemporaryDir projectDir;
    QString projectFile;
    ProjectState state;
    SessionContainers session;
    ProjectState backgroundState;
    SessionContainers backgroundSession;
    // Read by the host's lambdas at each call, so a derived harness can change it after
    // construction and still be found as the active project.
    QString activeID = QStringLiteral("AAAAAAAA");
    QString backgroundID = QStringLiteral("BBBBBBBB");
    QStringList scripts;           // "ID: script"
    QStringList codePageScripts;
    QStringList alerts;            // every alert text shown
    QList<bool> answers;           // answers to two-button questions, in order
    QStringList notifications;
    QStringList sounds;            // every sound played, by name
    QStringList watched;
    QStringList backgroundChanges;
    QStringList queuedToEmbed;
    int unsavedCount = 0;
    QString selectionType;
    bool codePage = false;
    // Declared last so that it is destroyed first, while the states and lists its host lambdas
    // refer to are still alive.
    std::unique_ptr<AssetDocument> doc;

    AssetHarness()
    {
        projectFile = projectDir.filePath(QStringLiteral("site.zund"));
        prepareNewProjectAssets(state);
        prepareNewProjectAssets(backgroundState);
        // Added assets are linked unless a test or derived harness turns embedding on.
        state.embedAssetsByDefault = false;
        AssetDocument::Host host;
        host.activeProjectID = [this] { return activeID; };
        // Runs the callback on the matching project's state and session by reference, so changes
        // land in the harness's fields. An unknown ID returns false and the callback is not run.
        host.withProject = [this](const QString &id,
                                  const std::function<void(ProjectState &, SessionContainers &)> &apply) {
            if (id == activeID) {
                apply(state, session);
                return true;
            }
            if (id == backgroundID) {
                apply(backgroundState, backgroundSession);
                return true;
            }
            return false;
        };
        // Both projects report the same project file; the ID is ignored.
        host.projectFilePath = [this](const QString &) { return projectFile; };
        host.openProjectIDs = [this] { return QStringList{activeID, backgroundID}; };
        host.executeJS = [this](const QString &id, const QString &script) { scripts << id + QStringLiteral(": ") + script; };
        host.executeCodePageJS = [this](const QString &script) { codePageScripts << script; };
        host.setProjectStateUnsaved = [this](const QString &) { ++unsavedCount; };
        host.logBackgroundChange = [this](const QString &id, const QString &change) {
            backgroundChanges << id + QLatin1Char(':') + change;
        };
        host.queueAssetsToEmbed = [this](const QString &, const QStringList &paths) { queuedToEmbed << paths; };
        // Each question takes the next queued answer, and with the queue empty the reply is false.
        // Its text joins the same list as the other alerts, so a test can count them together.
        host.callBackAlert = [this](const QString &message, const QString &, const QString &, const QString &) {
            alerts << message;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        host.alertHandler = [this](const QString &message) { alerts << message; };
        host.errorAlert = [this](const QString &message) { alerts << message; };
        host.alertWithHideOption = [this](const QString &message, const QString &) { alerts << message; };
        host.addNewNotification = [this](const QString &text, const QString &) { notifications << text; };
        host.playSound = [this](const QString &name) { sounds << name; };
        host.selectionType = [this] { return selectionType; };
        host.activePageIsCodePage = [this] { return codePage; };
        host.projSettingsOpen = [] { return false; };
        host.pageSettingsOpen = [] { return false; };
        host.watchFile = [this](const QString &path) { watched << path; };
        host.supportFolder = env.supportFolder();
        host.resourceRoot = QStringLiteral(ZUNDS_TEST_RESOURCE_DIR);
        // The host is moved into the document, so later changes to a callback go through
        // doc->host().
        doc = std::make_unique<AssetDocument>(std::move(host));
    }

    QString file(const QString &relative) const { return projectDir.filePath(relative); }

    // Adds a linked asset record for `path`; its id.
    QString addRecord(const QString &path, const QString &groups = QString(), ProjectState *into = nullptr)
    {
        // Appends straight to the chosen project's array without going through the document, so
        // adding a record here marks nothing unsaved and sends no script.
        ProjectState &s = into ? *into : state;
        const QString id = newAssetID(s.projectAssetArray);
        s.projectAssetArray.append(makeAssetRecord(path, groups, QString(), id));
        return id;
    }

    // The scripts sent to the active canvas that start with `prefix`.
    QStringList scriptsStartingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &s : scripts)
            if (s.startsWith(activeID + QStringLiteral(": ") + prefix))
                out << s.mid(activeID.size() + 2);
        // Drops the ID, the colon and the space: with an eight-letter ID the script starts at
        // character 10. Matching uses the current activeID, so scripts logged under an earlier one
        // are left out.
        return out;
    }
};

} // namespace zunds::test
