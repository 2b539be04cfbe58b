#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace zunds {

// One entry of an editor's "change" message. Offsets and lengths count
// UTF-16 code units of the document text.
struct LiveEditChange
{
    quint64 offset = 0;
    quint64 length = 0;
    QString text;
    quint64 startLine = 0, startCharacter = 0, endLine = 0, endCharacter = 0;

    static LiveEditChange fromJson(const QJsonObject &entry);
};

// A frozen copy of one document an editor has open.
struct LiveEditDocument
{
    QString path;
    QString uri;
    QString languageId = QStringLiteral("plaintext");
    qint64 version = 0;
    bool dirty = false;
    QString clientID;
    QString text;
};

// A range of a document, in UTF-16 units.
struct LiveEditRange
{
    quint64 offset = 0;
    quint64 length = 0;
};

// Where the live-edit socket lives: $XDG_RUNTIME_DIR/zunds/liveedit.sock,
// else liveedit.sock in a private folder "zunds-<uid>" of the temporary
// folder. Both folders are the user's own, mode 0700.
QString defaultLiveEditSocketPath();

// The live-edit server: editor plug-ins of the same user connect to a Unix
// socket and speak one compact JSON object per line. The server mirrors the
// documents they have open and reports what happens through its signals,
// which are emitted on its own thread (connect them queued: the receiver's
// thread runs them in order). Every operation may be called from any
// thread; the synchronous ones wait for the server's thread.
class LiveEditServer : public QObject
{
    Q_OBJECT
public:
    enum Error {
        PathTooLong = 1,
        NotASocket = 2,
        AlreadyListening = 3,
        // The socket's folder is a link, not ours or open to others.
        UnsafeFolder = 4,
    };
    struct StartError
    {
        int code = 0; // 1–4 above, else the system's error number
        bool posix = false;
        QString message;
    };
    // The completion of a request: ok, the reply's "result", its "error".
    using Completion = std::function<void(bool, const QJsonObject &, const QString &)>;

    explicit LiveEditServer(const QString &socketPath = defaultLiveEditSocketPath(), QObject *parent = nullptr);
    ~LiveEditServer() override;

    QString socketPath() const { return m_socketPath; }
    bool start(StartError *error = nullptr);
    void stop();
    bool isRunning() const;

    // nullopt: every path is watched. An entry ending in "/" watches every
    // path below it.
    std::optional<QStringList> watchedPaths() const;
    void setWatchedPaths(const std::optional<QStringList> &paths);
    void addWatchedPath(const QString &path);
    void removeWatchedPath(const QString &path);
    bool isWatchedPath(const QString &path) const;

    QStringList connectedClients() const;
    QList<LiveEditDocument> documents() const;
    std::optional<LiveEditDocument> documentForPath(const QString &path) const;
    std::optional<LiveEditDocument> activeDocument() const;

    // Asynchronous. The completion (when given) runs on `context`'s thread
    // exactly once: with the client's "result", or failed when no client
    // is connected, the client goes away, the server stops, or no result
    // comes within the request time limit.
    void sendMessage(const QJsonObject &message, const QString &clientID);
    void sendMessage(const QJsonObject &message, QObject *context = nullptr, Completion completion = {});
    void requestDocumentAtPath(const QString &path);
    void replaceRange(quint64 offset, quint64 length, const QString &text, const QString &path, QObject *context,
                      Completion completion);
    // A negative offset sends no range.
    void revealRange(qint64 offset, qint64 length, const QString &path);
    void showMessageInEditor(const QString &text, const QString &level = QStringLiteral("info"));

    QString appName() const { return m_appName; }
    void setAppName(const QString &name) { m_appName = name; }
    void setVerboseLogging(bool on) { m_verbose = on; }
    // Limits, smaller in tests: unprocessed input per client (256 MiB) and
    // the wait for a request's result (5 s).
    void setInboxLimit(qint64 bytes) { m_inboxLimit = bytes; }
    void setRequestTimeout(int ms) { m_requestTimeoutMs = ms; }

Q_SIGNALS:
    void clientDidConnect(const QString &clientID, const QJsonObject &info);
    void clientDidDisconnect(const QString &clientID);
    void documentDidOpen(const zunds::LiveEditDocument &document);
    void documentDidChange(const zunds::LiveEditDocument &document, const QList<zunds::LiveEditChange> &changes);
    void documentDidSave(const zunds::LiveEditDocument &document);
    void documentDidClose(const QString &path);
    // No document: `hasDocument` false.
    void activeDocumentDidChange(const zunds::LiveEditDocument &document, bool hasDocument);
    void selectionDidChange(const zunds::LiveEditDocument &document, const QList<zunds::LiveEditRange> &ranges);
    void didReceiveMessage(const QJsonObject &message, const QString &clientID);

private:
    class Worker;
    friend class Worker;
    void onWorker(const std::function<void()> &work) const;

    QString m_socketPath;
    QString m_appName;
    bool m_verbose = false;
    qint64 m_inboxLimit = 268435456;
    int m_requestTimeoutMs = 5000;
    QThread *m_thread = nullptr;
    Worker *m_worker = nullptr;
};

} // namespace zunds

Q_DECLARE_METATYPE(zunds::LiveEditDocument)
Q_DECLARE_METATYPE(zunds::LiveEditChange)
Q_DECLARE_METATYPE(zunds::LiveEditRange)
