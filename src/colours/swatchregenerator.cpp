#include "colours/swatchregenerator.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

namespace zunds {

void SwatchRegenerator::start(const QList<swatchObjectPtr> &swatches, Done done)
{
    // The worker reads only these copies: records are shared pointers that
    // the main thread may edit in place.
    QList<swatchObjectPtr> copies;
    copies.reserve(swatches.size());
    for (const swatchObjectPtr &swatch : swatches)
        if (swatch)
            copies.append(swatch->copy());
    const quint64 ticket = m_nextTicket++;
    m_waiting.emplace(ticket, std::move(done));
    auto *watcher = new QFutureWatcher<SwatchCSSList>(this);
    connect(watcher, &QFutureWatcher<SwatchCSSList>::finished, this, [this, watcher, ticket] {
        finished(ticket, watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([copies] { return buildSwatchCSSList(copies); }));
}

void SwatchRegenerator::finished(quint64 ticket, const SwatchCSSList &list)
{
    m_ready.emplace(ticket, list);
    // Hand back every result whose predecessors are all in.
    while (!m_ready.empty() && m_ready.begin()->first == m_nextToDeliver) {
        const SwatchCSSList ready = std::move(m_ready.begin()->second);
        m_ready.erase(m_ready.begin());
        auto waiting = m_waiting.find(m_nextToDeliver);
        Done done = waiting != m_waiting.end() ? std::move(waiting->second) : Done();
        if (waiting != m_waiting.end())
            m_waiting.erase(waiting);
        ++m_nextToDeliver;
        if (done)
            done(ready);
    }
}

} // namespace zunds
