#include "platform/networkmonitor.h"

#include <QNetworkInformation>

namespace zunds {

NetworkMonitor::NetworkMonitor(QObject *parent) : QObject(parent)
{
    m_backend = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability) &&
                QNetworkInformation::instance();
    if (!m_backend)
        return;
    // The backend reports on the thread that loaded it (the main thread), so
    // receivers may touch the canvas directly.
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                switch (reachability) {
                case QNetworkInformation::Reachability::Disconnected:
                    Q_EMIT connectionBecameUnreachable();
                    break;
                case QNetworkInformation::Reachability::Unknown:
                    break;
                default:
                    Q_EMIT connectionBecameReachable();
                    break;
                }
            });
}

} // namespace zunds
