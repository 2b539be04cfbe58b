/*
 * Turns addresses of the program's own URL scheme into files on disk, and builds such addresses.
 * resolve() checks the address, decodes its path into segments and looks the first one up as a
 * root name; the rest must then lead to a file inside that root's folder. When nothing is found
 * there and serving by path is on, resolveByPath() reads the same segments as an absolute path
 * under a narrower rule. The URL builders encode segment by segment, matching the way resolve()
 * decodes them.
 */
#include "platform/localfileroots.h"

#include "platform/supportpaths.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace zunds {

LocalFileRoots &LocalFileRoots::instance()
{
    // Set up once, at the first call. The roots hold functions rather than paths, so each folder
    // is worked out when a request needs it.
    static LocalFileRoots roots = [] {
        LocalFileRoots r;
        r.setRoot(schemeroot::resources, [] { return resourceRootPath(); });
        r.setRoot(schemeroot::fonts, [] { return supportFolderPath() + QStringLiteral("/fonts"); });
        r.setRoot(schemeroot::webFontCache, [] { return supportFolderPath() + QStringLiteral("/caches/webfonts"); });
        r.setRoot(schemeroot::icons, [] { return supportFolderPath() + QStringLiteral("/icons"); });
        r.setRoot(schemeroot::components, [] { return supportFolderPath() + QStringLiteral("/fesks"); });
        r.setServesMediaByPath(true);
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
    // A user name, password or port also makes the address foreign, even when scheme and host fit.
    if (url.scheme() != kScheme || url.host() != kHost || !url.userInfo().isEmpty() || url.port() != -1) {
        r.error = QStringLiteral("not an address of this program");
        return r;
    }
    // Split before decoding, so an encoded "/" cannot make a new segment.
    const QStringList encoded = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    QStringList segments;
    // The path starts with "/", so part 0 is empty and skipped: "/icons/a.png" splits into "",
    // "icons" and "a.png". A "/" at the end leaves an empty last part, which is refused below.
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
    if (segments.isEmpty()) {
        r.error = QStringLiteral("no file named");
        return r;
    }
    // A root needs at least one more segment to name a file in it. A single segment is therefore
    // treated like an unknown root: "/a.png" can only be found by path.
    const auto root = segments.size() < 2 ? m_roots.constEnd() : m_roots.constFind(segments.first());
    if (root == m_roots.constEnd() || !*root) {
        if (m_mediaByPath)
            return resolveByPath(segments);
        r.error = segments.size() < 2 ? QStringLiteral("no file named") : QStringLiteral("not a served folder");
        return r;
    }
    // Links are resolved in the root as well as in the file, since the prefix test below compares
    // canonical paths. The result is empty when the folder does not exist.
    const QString rootFolder = QFileInfo((*root)()).canonicalFilePath();
    if (rootFolder.isEmpty()) {
        r.missing = true;
        r.error = QStringLiteral("the folder does not exist");
    } else {
        const QFileInfo file(rootFolder + QLatin1Char('/') + segments.mid(1).join(QLatin1Char('/')));
        const QString canonical = file.canonicalFilePath();
        if (canonical.isEmpty()) {
            r.missing = true;
            r.error = QStringLiteral("no such file");
        } else if (!canonical.startsWith(rootFolder + QLatin1Char('/'))) {
            // The "/" added in the test keeps out siblings: with the root /s/fonts, the file
            // /s/fonts2/a.ttf does not match. Returning here skips the lookup by path, so a link
            // that leads out of a root is refused even when it ends at a picture.
            r.error = QStringLiteral("the file lies outside its folder");
            return r;
        } else if (!QFileInfo(canonical).isFile()) {
            r.missing = true;
            r.error = QStringLiteral("not a file");
        } else {
            r.path = canonical;
            return r;
        }
    }
    // A folder of the disk may have a root's name: its files are found too.
    return m_mediaByPath ? resolveByPath(segments) : r;
}

LocalFileRoots::Resolution LocalFileRoots::resolveByPath(const QStringList &segments) const
{
    Resolution r;
    // The segments "home", "u" and "a.png" become "/home/u/a.png", with links resolved.
    const QString canonical = QFileInfo(QLatin1Char('/') + segments.join(QLatin1Char('/'))).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) {
        r.missing = true;
        r.error = QStringLiteral("no such file");
        return r;
    }
    // The canonical name decides, not the requested one: a link a.png that points to notes.txt is
    // judged as notes.txt. A path filter, when set, replaces the media rule.
    if (m_pathFilter ? m_pathFilter(canonical) : isMediaFileName(canonical)) {
        r.path = canonical;
        return r;
    }
    // A file that fails the rule above is still served when it lies inside one of the roots,
    // because its root address would serve it whatever its kind.
    for (const auto &folder : m_roots) {
        const QString rootFolder = folder ? QFileInfo(folder()).canonicalFilePath() : QString();
        if (!rootFolder.isEmpty() && canonical.startsWith(rootFolder + QLatin1Char('/'))) {
            r.path = canonical;
            return r;
        }
    }
    r.error = QStringLiteral("only pictures, videos, sounds, fonts and style sheets are served from there");
    return r;
}

bool LocalFileRoots::isMediaFileName(const QString &fileName)
{
    static const QSet<QString> kinds = {
        // pictures
        QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"),
        QStringLiteral("jfif"), QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("avif"),
        QStringLiteral("apng"), QStringLiteral("svg"), QStringLiteral("ico"), QStringLiteral("bmp"),
        QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("heic"), QStringLiteral("heif"),
        // videos and their captions
        QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("webm"), QStringLiteral("ogv"),
        QStringLiteral("mov"), QStringLiteral("vtt"),
        // sounds
        QStringLiteral("mp3"), QStringLiteral("m4a"), QStringLiteral("aac"), QStringLiteral("wav"),
        QStringLiteral("ogg"), QStringLiteral("oga"), QStringLiteral("opus"), QStringLiteral("flac"),
        QStringLiteral("weba"),
        // fonts and style sheets
        QStringLiteral("woff"), QStringLiteral("woff2"), QStringLiteral("ttf"), QStringLiteral("otf"),
        QStringLiteral("eot"), QStringLiteral("css"),
    };
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The dot must follow at least one character of the file name. In "/a/.png" the slash is at 2
    // and the dot at 3, and 3 > 3 fails, so a hidden file's name is not taken for an ending. Only
    // the last ending counts, in either case: "B.PNG" passes, "b.png.txt" does not.
    return dot > slash + 1 && kinds.contains(fileName.mid(dot + 1).toLower());
}

QString LocalFileRoots::folderURL(const QString &root)
{
    return kScheme + QStringLiteral("://") + kHost + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(root)) + QLatin1Char('/');
}

QString LocalFileRoots::pathURL(const QString &absolutePath)
{
    QStringList parts;
    for (const QString &segment : absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    QString url = kScheme + QStringLiteral("://") + kHost + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    if (absolutePath.endsWith(QLatin1Char('/')) && !parts.isEmpty())
        url += QLatin1Char('/');
    return url;
}

QUrl LocalFileRoots::fileURL(const QString &root, const QString &relativePath)
{
    QStringList parts;
    for (const QString &segment : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return QUrl(folderURL(root) + parts.join(QLatin1Char('/')), QUrl::StrictMode);
}

} // namespace zunds
