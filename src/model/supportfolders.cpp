/*
 * Derives the per-user data folder from the program's support folder and prepares texts for window
 * titles and links.
 */
#include "model/supportfolders.h"

#include "platform/supportpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zunds {

QString getApplicationSupportDirectory()
{
    const QString support = supportFolderPath();
    QString folder = support.isEmpty() ? QString() : QFileInfo(support).absolutePath();
    if (folder.isEmpty())
        return QDir::tempPath();
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    return folder;
}

QString getApplicationSupportFolder()
{
    return getApplicationSupportDirectory();
}

QString cleanWindowTitle(const QString &title)
{
    QString cleaned = title;
    return cleaned.remove(QStringLiteral(".zund"));
}

QString encodeDeepLinkURL(const QString &text)
{
    if (!text.isValidUtf16())
        return QString();
    // The second argument lists characters left as they are. "%" is not among them, so text that
    // is already encoded is encoded again: "%20" becomes "%2520".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!$&'()*+,/:;=?@")));
}

} // namespace zunds
