#pragma once

#include "export/exportprotocol.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <deque>
#include <functional>

namespace zunds {

// The pages' markup on its way from the canvas to the writer. The main
// thread adds each batch as the canvas answers; the writer, on its worker,
// waits for the pages it is at, in page order, and lets go of them once
// written. More is wanted while the pages held stay under `heldLimit`
// characters, or while the writer waits, so memory is bounded by the
// batch, not by the site, and a writer never waits for pages nobody asks
// for.
class ExportPageFeed
{
public:
    ExportPageFeed(qsizetype pageCount, qsizetype heldLimit);

    // Main thread. Pages past the count are refused (false).
    bool add(const QStringList &pages);
    // The canvas failed: a writer waiting for pages stops.
    void fail();
    // Whether the next batch should be asked for now.
    bool wantsMore() const;
    qsizetype received() const;
    qsizetype pageCount() const { return m_count; }
    // Called on the writer's thread when it lets go of pages or starts to
    // wait for some: wantsMore() may have changed.
    void setWanted(std::function<void()> wanted);

    // Writer. Waits until page `index` is in; false when the feed failed or
    // the index lies beyond the pages the canvas holds.
    bool waitFor(qsizetype index);
    // A page that is in and not let go of (waitFor answered true).
    QString page(qsizetype index) const;
    // The pages before `index` are written.
    void releaseBefore(qsizetype index);
    bool failed() const;

    // A streamed request's tail: the main thread hands it over after the
    // last page; the writer waits for it (false when the feed failed).
    void setTail(const ExportPagesTail &tail);
    bool waitForTail(ExportPagesTail *tail);

private:
    // With the lock held: marks the writer waiting, tells that more is
    // wanted, and waits until `arrived` holds or the feed failed.
    void waitWanting(QMutexLocker<QMutex> &lock, const std::function<bool()> &arrived);

    mutable QMutex m_mutex;
    QWaitCondition m_arrived;
    std::deque<QString> m_pages; // from page m_first on
    qsizetype m_first = 0;
    qsizetype m_received = 0;
    qsizetype m_held = 0;
    const qsizetype m_count;
    const qsizetype m_limit;
    bool m_failed = false;
    bool m_waiting = false;
    bool m_hasTail = false;
    ExportPagesTail m_tail;
    std::function<void()> m_wanted;
};

} // namespace zunds
