/*
 * Passes page markup from the thread that adds it to a writer that takes it in page order. One
 * mutex guards the changing state, and one condition wakes the writer for new pages, the tail or a
 * failure. The writer goes through waitFor(), page() and releaseBefore() for its pages and then
 * calls waitForTail(). A failure is final.
 */
#include "export/exportpagefeed.h"

#include <QMutexLocker>

namespace zunds {

ExportPageFeed::ExportPageFeed(qsizetype pageCount, qsizetype heldLimit)
    : m_count(pageCount)
    , m_limit(heldLimit)
{
}

bool ExportPageFeed::add(const QStringList &pages)
{
    QMutexLocker lock(&m_mutex);
    // A batch is taken whole or not at all: with 8 of 10 pages in, a batch of 3 is refused.
    if (m_failed || m_received + pages.size() > m_count)
        return false;
    for (const QString &page : pages) {
        m_pages.push_back(page);
        m_held += page.size();
    }
    m_received += pages.size();
    m_arrived.wakeAll();
    return true;
}

void ExportPageFeed::fail()
{
    QMutexLocker lock(&m_mutex);
    m_failed = true;
    m_pages.clear();
    m_held = 0;
    m_arrived.wakeAll();
}

bool ExportPageFeed::wantsMore() const
{
    QMutexLocker lock(&m_mutex);
    // Waiting overrides the limit; otherwise a writer that needs the next page while the held ones
    // fill the limit would never get it.
    return !m_failed && m_received < m_count && (m_held < m_limit || m_waiting);
}

qsizetype ExportPageFeed::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

void ExportPageFeed::setWanted(std::function<void()> wanted)
{
    QMutexLocker lock(&m_mutex);
    m_wanted = std::move(wanted);
}

void ExportPageFeed::waitWanting(QMutexLocker<QMutex> &lock, const std::function<bool()> &arrived)
{
    m_waiting = true;
    const std::function<void()> wanted = m_wanted;
    // The callback runs unlocked because it may call wantsMore(), which takes the same
    // non-recursive mutex. A page added in that gap is not missed, as `arrived` is tested before
    // the first wait.
    lock.unlock();
    if (wanted)
        wanted();
    lock.relock();
    while (!m_failed && !arrived())
        m_arrived.wait(&m_mutex);
}

bool ExportPageFeed::waitFor(qsizetype index)
{
    QMutexLocker lock(&m_mutex);
    if (index < 0 || index >= m_count)
        return false;
    if (!m_failed && m_received <= index) {
        waitWanting(lock, [&] { return m_received > index; });
        m_waiting = false;
    }
    // A page already let go of gives false too.
    return !m_failed && index >= m_first;
}

QString ExportPageFeed::page(qsizetype index) const
{
    QMutexLocker lock(&m_mutex);
    // With m_first at 3, page 5 is at position 2.
    const qsizetype at = index - m_first;
    return at >= 0 && at < qsizetype(m_pages.size()) ? m_pages[size_t(at)] : QString();
}

void ExportPageFeed::releaseBefore(qsizetype index)
{
    std::function<void()> wanted;
    {
        QMutexLocker lock(&m_mutex);
        while (m_first < index && !m_pages.empty()) {
            m_held -= m_pages.front().size();
            m_pages.pop_front();
            ++m_first;
        }
        wanted = m_wanted;
    }
    if (wanted)
        wanted();
}

void ExportPageFeed::setTail(const ExportPagesTail &tail)
{
    QMutexLocker lock(&m_mutex);
    m_tail = tail;
    m_hasTail = true;
    m_arrived.wakeAll();
}

bool ExportPageFeed::waitForTail(ExportPagesTail *tail)
{
    QMutexLocker lock(&m_mutex);
    // The pages still on their way are asked for whatever is held: the
    // tail follows the last of them.
    if (!m_failed && !m_hasTail)
        waitWanting(lock, [&] { return m_hasTail; });
    // A failure counts even when the tail has already arrived.
    if (m_failed)
        return false;
    *tail = m_tail;
    return true;
}

bool ExportPageFeed::failed() const
{
    QMutexLocker lock(&m_mutex);
    return m_failed;
}

} // namespace zunds
