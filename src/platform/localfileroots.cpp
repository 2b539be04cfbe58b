#include "platform/localfileroots.h"

#include "platform/supportpaths.h"

#include <QFileInfo>
#include <QStringList>

namespace zunds {

LocalFileRoots &LocalFileRoots::instance()
{
    static LocalFileRoots roots = [] {
        LocalFileRoots r;
        r.setRoot(schemeroot::resources, [] { return resourceRootPath(); });
        r.setRoot(schemeroot::fonts, [] { return supportFolderPath() + QStringLiteral("/fonts"); });
        r.setRoot(schemeroot::webFontCache, [] { return supportFolderPath() + QStringLiteral("/caches/webfonts"); });
        r.setRoot(schemeroot::icons, [] { return supportFolderPath() + QStringLiteral("/icons"); });
        return r;
    }();
    return roots;
}

void LocalFileRoots::setRoot(const QString &name, std::function<QString()> folder)
{
    m_roots.insert(name, std::move(folder));
}

void LocalFileRoots::removeRoot(const QString &name)
{
    m_roots.remove(name);
}

LocalFileRoots::Resolution LocalFileRoots::resolve(const QUrl &url) const
{
    Resolution r;
    if (url.scheme() != kScheme || url.host() != kHost || !url.userInfo().isEmpty() || url.port() != -1) {
        r.error = QStringLiteral("not an address of this program");
        return r;
    }
    // Split before decoding, so an encoded "/" cannot make a new segment.
    const QStringList encoded = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    QStringList segments;
    for (qsizetype i = 1; i < encoded.size(); ++i) {
        const QString segment = QUrl::fromPercentEncoding(encoded.at(i).toUtf8());
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..") ||
            segment.contains(QLatin1Char('/')) || segment.contains(QLatin1Char('\\')) ||
            segment.contains(QChar(0))) {
            r.error = QStringLiteral("the path may not hold empty, \".\" or \"..\" parts");
            return r;
        }
        segments << segment;
    }
    if (segments.size() < 2) {
        r.error = QStringLiteral("no file named");
        return r;
    }
    const auto root = m_roots.constFind(segments.takeFirst());
    if (root == m_roots.constEnd() || !*root) {
        r.error = QStringLiteral("not a served folder");
        return r;
    }
    const QString rootFolder = QFileInfo((*root)()).canonicalFilePath();
    if (rootFolder.isEmpty()) {
        r.missing = true;
        r.error = QStringLiteral("the folder does not exist");
        return r;
    }
    const QFileInfo file(rootFolder + QLatin1Char('/') + segments.join(QLatin1Char('/')));
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty()) {
        r.missing = true;
        r.error = QStringLiteral("no such file");
        return r;
    }
    if (!canonical.startsWith(rootFolder + QLatin1Char('/'))) {
        r.error = QStringLiteral("the file lies outside its folder");
        return r;
    }
    if (!QFileInfo(canonical).isFile()) {
        r.missing = true;
        r.error = QStringLiteral("not a file");
        return r;
    }
    r.path = canonical;
    return r;
}

QString LocalFileRoots::folderURL(const QString &root)
{
    return kScheme + QStringLiteral("://") + kHost + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(root)) + QLatin1Char('/');
}

QUrl LocalFileRoots::fileURL(const QString &root, const QString &relativePath)
{
    QStringList parts;
    for (const QString &segment : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return QUrl(folderURL(root) + parts.join(QLatin1Char('/')), QUrl::StrictMode);
}

} // namespace zunds
