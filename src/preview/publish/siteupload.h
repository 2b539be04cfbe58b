#pragma once

#include "preview/publish/remoteclient.h"

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

namespace zunds {

// The files of an exported folder a publish sends, relative and sorted:
// regular files only (no links), the export's own marker left out.
QStringList siteUploadFiles(const QString &folder);

// What one upload run did, file by file.
struct SiteUploadReport
{
    QStringList sent;
    QList<QPair<QString, QString>> failed; // file, reason
    QStringList notSent;                   // after a Cancel or a failed login
    bool cancelled = false;
    QString loginError; // set when nothing could be sent at all
    // What a Retry sends: the failed files, then those not sent.
    QStringList left() const;
    bool complete() const { return loginError.isEmpty() && failed.isEmpty() && notSent.isEmpty(); }
};

// Work with one remote client on a worker thread: `work` runs there with
// the client, `done` afterwards on the thread that started it. An SFTP host
// key question reaches `askNewHostKey` on the starting thread while the
// worker waits for the answer.
class RemoteTask : public QObject
{
    Q_OBJECT
public:
    RemoteTask(RemoteEndpoint endpoint, QObject *parent = nullptr);
    ~RemoteTask() override; // waits for the worker

    std::function<bool(const HostKeyFacts &)> askNewHostKey;
    void run(std::function<void(RemoteClient &)> work, std::function<void()> done);
    bool running() const { return m_thread != nullptr; }
    // Blocks until the worker, if any, has ended (its `done` is dropped).
    void waitForWorker();
    const RemoteEndpoint &endpoint() const { return m_endpoint; }

private:
    RemoteEndpoint m_endpoint;
    QThread *m_thread = nullptr;
};

// Sends files of a local folder into a remote folder on one connection,
// one after another: the remote folder is checked first, each file goes up
// whole under a temporary name, Cancel stops after the current file, and
// nothing remote is ever deleted but a file a new one replaces.
class SiteUpload : public QObject
{
    Q_OBJECT
public:
    SiteUpload(RemoteEndpoint endpoint, QString localFolder, QString remoteFolder, QStringList files,
               QObject *parent = nullptr);
    // Stops after the current file and waits for the worker, which reads
    // this upload's lists until it ends.
    ~SiteUpload() override;

    std::function<bool(const HostKeyFacts &)> &askNewHostKey() { return m_task.askNewHostKey; }
    void start();
    void cancel() { m_cancel = true; }
    bool running() const { return m_task.running(); }
    const QStringList &files() const { return m_files; }

signals:
    // After each file: how many are done of all, and the file.
    void progress(int done, int total, const QString &file);
    void finished(const zunds::SiteUploadReport &report);

private:
    RemoteTask m_task;
    QString m_local, m_remote;
    QStringList m_files;
    std::atomic<bool> m_cancel{false};
    SiteUploadReport m_report;
};

} // namespace zunds

Q_DECLARE_METATYPE(zunds::SiteUploadReport)
