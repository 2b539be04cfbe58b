/*
 * Puts plain text on the system clipboard and answers whether the machine seems to be online. The
 * online check prefers the reachability reported by Qt's backend and falls back to looking through
 * the network interfaces when there is no backend or it does not know.
 */
#include "platform/pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace zunds {

bool ClipboardPasteboard::writeToPasteBoard(const QString &text)
{
    // Only a null string counts as no text; an empty one goes on. The clipboard needs a
    // QGuiApplication, which a console program or test may lack.
    if (text.isNull() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    auto *data = new QMimeData;
    data->setText(text);
    // setMimeData drops every type previously on the clipboard.
    clipboard->setMimeData(data);
    // Setting the data reports no failure, so the text is read back and compared.
    const QMimeData *now = clipboard->mimeData();
    return now && now->hasText() && now->text() == text;
}

bool SystemInternetCheck::connectedToInternet()
{
    // Loading is tried once per run; a failure is remembered, not retried.
    static const bool loaded =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (loaded && QNetworkInformation::instance()) {
        const auto reach = QNetworkInformation::instance()->reachability();
        if (reach != QNetworkInformation::Reachability::Unknown)
            return reach != QNetworkInformation::Reachability::Disconnected;
    }
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            // Link-local addresses are assigned without any router, so they do not show a way out
            // of the local network.
            if (!ip.isLoopback() && !ip.isLinkLocal())
                return true;
        }
    }
    return false;
}

} // namespace zunds
