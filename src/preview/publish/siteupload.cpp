/*
 * Collects the files of a folder and sends them one by one through a RemoteClient on a worker
 * thread, gathering a report per file. RemoteTask::run builds the client inside the worker and
 * comes back to the task's own thread for host key questions and for `done`. SiteUpload's worker
 * fills m_report while it runs and the owning thread reads it after the thread has finished, so no
 * lock guards it; the atomic m_cancel crosses between them meanwhile.
 */
#include "preview/publish/siteupload.h"

#include "export/exportfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace zunds {

QStringList siteUploadFiles(const QString &folder)
{
    QStringList out;
    const QDir root(folder);
    // QDir::Hidden brings in dot files such as .htaccess, which the iterator would otherwise skip.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isFile())
            continue;
        const QString relative = root.relativeFilePath(path);
        // The whole relative path is compared, so the marker is dropped at the root only; a file
        // of that name in a subfolder is sent.
        if (relative == QLatin1String(kExportMarkerName))
            continue;
        out << relative;
    }
    out.sort();
    return out;
}

QStringList SiteUploadReport::left() const
{
    QStringList out;
    for (const auto &f : failed)
        out << f.first;
    return out + notSent;
}

RemoteTask::RemoteTask(RemoteEndpoint endpoint, QObject *parent)
    : QObject(parent)
    , m_endpoint(std::move(endpoint))
{
}

RemoteTask::~RemoteTask()
{
    waitForWorker();
}

void RemoteTask::waitForWorker()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void RemoteTask::run(std::function<void(RemoteClient &)> work, std::function<void()> done)
{
    // A call while a worker exists is dropped: neither its `work` nor its `done` runs.
    if (m_thread)
        return;
    QPointer<RemoteTask> self(this);
    m_thread = QThread::create([this, work = std::move(work)] {
        RemoteClient client(m_endpoint);
        client.askNewHostKey = [this](const HostKeyFacts &facts) {
            bool answer = false;
            // The blocking call keeps this stack frame alive until the answer is in, which is what
            // makes the captures by reference valid. With no askNewHostKey set the answer is no.
            QMetaObject::invokeMethod(
                this, [this, &facts, &answer] { answer = askNewHostKey && askNewHostKey(facts); },
                Qt::BlockingQueuedConnection);
            return answer;
        };
        work(client);
    });
    connect(m_thread, &QThread::finished, this, [this, done = std::move(done)] {
        if (!m_thread) // waited for already: the task is going away
            return;
        m_thread->wait();
        delete m_thread;
        // Cleared before `done`, so running() is already false there and `done` may start another
        // run.
        m_thread = nullptr;
        if (done)
            done();
    });
    m_thread->start();
}

SiteUpload::SiteUpload(RemoteEndpoint endpoint, QString localFolder, QString remoteFolder, QStringList files,
                       QObject *parent)
    : QObject(parent)
    , m_task(std::move(endpoint))
    , m_local(std::move(localFolder))
    , m_remote(std::move(remoteFolder))
    , m_files(std::move(files))
{
    m_task.setParent(nullptr);
}

SiteUpload::~SiteUpload()
{
    m_cancel = true;
    m_task.waitForWorker();
}

void SiteUpload::start()
{
    if (m_task.running())
        return;
    m_cancel = false;
    m_report = SiteUploadReport();
    m_task.run(
        [this](RemoteClient &client) {
            QString error;
            if (!client.checkFolder(m_remote, &error)) {
                m_report.loginError = error;
                m_report.notSent = m_files;
                return;
            }
            const int total = int(m_files.size());
            for (int i = 0; i < total; ++i) {
                const QString &file = m_files.at(i);
                if (m_cancel) {
                    m_report.cancelled = true;
                    // File i has not been tried yet and belongs to the rest: a Cancel seen at i =
                    // 2 of 5 leaves files 2, 3 and 4.
                    m_report.notSent = m_files.mid(i);
                    return;
                }
                QString why;
                if (client.uploadFile(QDir(m_local).filePath(file), m_remote, file, &why))
                    m_report.sent << file;
                else
                    m_report.failed << qMakePair(file, why);
                // Counts files tried, failed ones included.
                emit progress(i + 1, total, file);
            }
        },
        [this] { emit finished(m_report); });
}

} // namespace zunds
