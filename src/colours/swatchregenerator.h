#pragma once

#include "colours/swatchcss.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <map>

namespace zunds {

// Full regenerations of swatch CSS: each computes its list on a worker from
// its own copy of the swatches, and the results are handed back on the main
// thread strictly in the order the regenerations were started, so a slow
// early one can never overwrite a later one's list.
class SwatchRegenerator : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const SwatchCSSList &list)>;

    explicit SwatchRegenerator(QObject *parent = nullptr) : QObject(parent) {}

    // Copies the records (the caller's list may change meanwhile) and starts.
    void start(const QList<swatchObjectPtr> &swatches, Done done);
    // Regenerations started and not yet handed back.
    int pending() const { return int(m_waiting.size() + m_ready.size()); }

private:
    void finished(quint64 ticket, const SwatchCSSList &list);

    quint64 m_nextTicket = 0;
    quint64 m_nextToDeliver = 0;
    std::map<quint64, Done> m_waiting;
    std::map<quint64, SwatchCSSList> m_ready;
};

} // namespace zunds
