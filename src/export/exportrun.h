#pragma once

#include "export/exportprotocol.h"
#include "export/exportsnapshot.h"
#include "export/sitebuilder.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace zunds {

// What one export is asked to do.
struct ExportRequest
{
    QString folder;          // the export folder (made or replaced)
    bool replaceAll = true;  // false: old files the run does not write stay
    ExportSnapshot snapshot; // the project as it stands when the run starts
    QString projectFilePath; // the open project's file ("" when unsaved)
    QString homeFolder, supportFolder;
    // Turns a used file's path into the file to copy (an embedded asset's
    // working copy); asked on the main thread before the worker starts.
    std::function<QString(const QString &path)> resolveAssetPath;
};

// One export at a time: the exchanges with the canvas on the main thread
// (what the site uses, then the export data, the pages' markup a batch per
// answer), and the site written on a worker from copies, in a staging
// folder swapped in when complete. The worker starts with the export data
// and writes everything but the pages while their markup comes over; the
// pages follow as their batches arrive. The main thread only ever takes one
// batch at a time, so the window stays responsive, and asks for the next
// one only while the writer holds fewer than eight, so memory is bounded by
// the batch, not by the site.
class ExportRun : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Idle,
        WaitingForBegin,
        WaitingForData,
        WaitingForParts,
        WaitingForPages,
        Writing,
    };
    using ScriptSender = std::function<void(const QString &script)>;
    // Runs a script on the canvas and hands its value to `answer` (an
    // invalid value when the script threw); `answer` may never be called
    // when the canvas is gone.
    using ScriptAsker = std::function<void(const QString &script, std::function<void(const QVariant &)> answer)>;

    ExportRun(ScriptSender send, ScriptAsker ask, QObject *parent = nullptr);
    ~ExportRun() override;

    // Starts a run; false with `error` when one is running or the folder is
    // refused (nothing is written then).
    bool start(ExportRequest request, QString *error);
    State state() const { return m_state; }
    bool running() const { return m_state != State::Idle; }

    // The canvas's answer to the pre-export script (a dispatcher operation).
    void processExportBegin(const QString &body);

    // How long each canvas answer may take.
    void setAnswerTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

signals:
    void labelChanged(const QString &label);
    void progressChanged(int done, int total);
    // Page files on disk so far, of all the run writes (0 of N once the
    // pages are known); a burst of pages reaches the main thread as one.
    void pagesWritten(int written, int total);
    // The canvas said the site has forms (they need a PHP server).
    void formsUsed();
    // The canvas is done with this run (the writer may still be at work):
    // its own state is back as it was before the run.
    void canvasReleased();
    // The run ended; on success the site is at `folder`.
    void finished(bool ok, const zunds::ExportReport &report, const QString &folder);

private:
    void fail(const QString &file, const QString &reason);
    void waitForAnswer(State next);
    // Asks the canvas; the answer reaches `take` only while this run waits.
    void ask(const QString &script, void (ExportRun::*take)(const QVariant &));
    void takeExportData(const QVariant &answer);
    // A CMS theme's content parts, asked for between the export data and
    // the pages; the run then goes on as with the data alone.
    void takeContentParts(const QVariant &answer);
    void startWriting(ExportData data);
    void askForPages();
    void takePages(const QVariant &answer);
    // A streamed request's tail, after its last page.
    void takePagesTail(const QVariant &answer);
    // Without pages, the tail goes into the data before the writer starts.
    void takeTailBeforeWriting(const QVariant &answer);
    // The data is read: the snapshot takes the used themes and files.
    void prepareSnapshot(ExportData &data);
    // Used files' lists as the writer reads them, their working copies noted.
    void prepareUsedFiles(std::initializer_list<QStringList *> lists);
    void resolveAssetPath(const QString &path);
    void resetCanvas();
    void writeSite(PreExportValues pre, ExportData data, std::shared_ptr<ExportPageFeed> feed);

    ScriptSender m_send;
    ScriptAsker m_ask;
    State m_state = State::Idle;
    quint64 m_runNumber = 0; // answers of an earlier run are not this one's
    ExportRequest m_request;
    PreExportValues m_pre;
    std::shared_ptr<ExportPageFeed> m_feed;
    bool m_askWhenRoom = false; // the writer holds enough; ask when it lets go
    std::optional<ExportProblem> m_failure; // the canvas failed while the writer ran
    qsizetype m_pageCount = 0;
    std::optional<ExportData> m_waitingData; // while the content parts (or a streamed tail) come
    bool m_streamed = false;                 // the page cleans the pages as their batches are asked for
    QTimer m_timeout;
    int m_timeoutMs = 60000;
};

// Writes a site from canned export data into `request.folder` through a
// staging folder (what the worker does; callable directly by tools and
// benchmarks). Returns false with the problems in `report`.
// With `feed`, the pages' markup comes from it (see SiteBuilder::setPageFeed).
bool writeExportedSite(const ExportRequest &request, const PreExportValues &pre, const ExportData &data,
                       ExportReport &report, const ExportProgress &progress = {},
                       std::shared_ptr<ExportPageFeed> feed = {}, const ExportPageProgress &pageProgress = {});

} // namespace zunds

Q_DECLARE_METATYPE(zunds::ExportReport)
