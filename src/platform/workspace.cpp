/*
 * Hands files, folders and web addresses to the desktop through QDesktopServices and D-Bus, and
 * holds the process-wide Workspace and FilePanels objects. Both sit in function-local static
 * pointers that install overwrites and instance reads. With nothing installed, Workspace falls
 * back to a built-in object, while FilePanels answers null, which callers must check.
 */
#include "platform/workspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace zunds {

namespace {

std::shared_ptr<Workspace> &installedWorkspace()
{
    static std::shared_ptr<Workspace> workspace;
    return workspace;
}

std::shared_ptr<FilePanels> &installedPanels()
{
    static std::shared_ptr<FilePanels> panels;
    return panels;
}

} // namespace

bool Workspace::openFile(const QString &path)
{
    return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool Workspace::revealInFileManager(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Blocks the calling thread for up to 3000 ms; an error or a timeout isn't a ReplyMessage, so
    // both end in opening the folder.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // No file manager service: the folder opens instead.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool Workspace::openWebAddress(const QString &address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // An address typed without a scheme has an empty one and is refused, as are file and mailto
    // addresses.
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

Workspace &Workspace::instance()
{
    static Workspace desktop;
    // Don't keep this reference across install, which may destroy the object behind it.
    return installedWorkspace() ? *installedWorkspace() : desktop;
}

void Workspace::install(std::shared_ptr<Workspace> workspace)
{
    installedWorkspace() = std::move(workspace);
}

FilePanels *FilePanels::instance()
{
    return installedPanels().get();
}

void FilePanels::install(std::shared_ptr<FilePanels> panels)
{
    installedPanels() = std::move(panels);
}

} // namespace zunds
