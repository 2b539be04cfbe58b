#pragma once

#include <QObject>

namespace zunds {

// Watches the machine's internet reachability for the rest of the run and
// reports each change. Where the system offers no reachability backend
// nothing is ever reported (the one-off check in pasteboard.h still answers).
class NetworkMonitor : public QObject
{
    Q_OBJECT
public:
    explicit NetworkMonitor(QObject *parent = nullptr);
    bool hasBackend() const { return m_backend; }

Q_SIGNALS:
    void connectionBecameReachable();
    void connectionBecameUnreachable();

private:
    bool m_backend = false;
};

} // namespace zunds
