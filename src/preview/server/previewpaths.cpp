/*
 * Decides which file or folder below a served root a request target names, and supplies what a
 * folder request is answered with. resolvePreviewRequestPath does the text checks first and the
 * file system checks after, so links are judged by where they lead. The other functions take a
 * folder path, keep no state and can be called in any order.
 */
#include "preview/server/previewpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUrl>

namespace zunds {

std::optional<QString> resolvePreviewRequestPath(const QString &root, const QByteArray &target)
{
    QByteArray path = target;
    const qsizetype cut = path.indexOf('?');
    if (cut >= 0)
        path.truncate(cut);
    const qsizetype hash = path.indexOf('#');
    if (hash >= 0)
        path.truncate(hash);
    if (!path.startsWith('/'))
        return std::nullopt;
    // Links in the root are resolved here, so that the prefix test below compares two canonical
    // paths; a root that doesn't exist gives an empty string.
    const QString base = QFileInfo(root).canonicalFilePath();
    if (base.isEmpty())
        return std::nullopt;
    QStringList segments;
    // Empty segments are skipped, so "//a//b" names the same as "/a/b".
    for (const QByteArray &raw : path.split('/')) {
        if (raw.isEmpty())
            continue;
        const QByteArray decoded = QByteArray::fromPercentEncoding(raw);
        if (decoded.isEmpty() || decoded.startsWith('.') || decoded.contains('/') || decoded.contains('\0'))
            return std::nullopt;
        segments << QString::fromUtf8(decoded);
    }
    const QString joined = segments.isEmpty() ? base : base + QLatin1Char('/') + segments.join(QLatin1Char('/'));
    const QString canonical = QFileInfo(joined).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    if (canonical == base)
        return canonical;
    // The slash matters: with the base "/srv/site", a bare prefix test would also accept
    // "/srv/site-old".
    if (!canonical.startsWith(base + QLatin1Char('/')))
        return std::nullopt;
    // A link inside the folder may still point at a dot file of it.
    for (const QString &part : canonical.mid(base.size() + 1).split(QLatin1Char('/')))
        if (part.startsWith(QLatin1Char('.')))
            return std::nullopt;
    return canonical;
}

QString previewFolderIndex(const QString &folder)
{
    const QFileInfo index(folder + QStringLiteral("/index.html"));
    return index.isFile() ? index.canonicalFilePath() : QString();
}

QByteArray previewFolderListing(const QString &folder, const QString &requestPath)
{
    QString base = requestPath;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                  "<body><h1>%1</h1><ul>")
                       .arg(base.toHtmlEscaped());
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString shown = entry.isDir() ? name + QLatin1Char('/') : name;
        // The link is a bare name, so it only resolves rightly when the address of the listing
        // ends in "/".
        const QString link = QString::fromLatin1(QUrl::toPercentEncoding(name)) + (entry.isDir() ? QStringLiteral("/") : QString());
        // Both values go into one arg call: in a second call, the "%20" of an encoded space would
        // be taken for a place marker.
        html += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(link.toHtmlEscaped(), shown.toHtmlEscaped());
    }
    html += QStringLiteral("</ul></body></html>");
    return html.toUtf8();
}

bool previewFolderHoldsPHP(const QString &root)
{
    // hasNext is true at the first match, so the tree is not walked to its end.
    QDirIterator it(root, {QStringLiteral("*.php")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext();
}

} // namespace zunds
