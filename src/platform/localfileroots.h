#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <functional>

namespace zunds {

// The folders our own URL scheme ("zunds://local/<root>/<path>") may serve to
// the program's web views, by root name: the program's resources and the
// support folder's fonts/, the font cache, icons/ and the installed
// components (fesks/), and whatever a
// subsystem adds (the active project's assets). A path is decoded segment by
// segment, "." and ".." segments are refused, and the file's canonical path
// must lie inside its root's canonical folder, so no link leads out.
//
// The program's set also answers absolute paths ("zunds://local/home/u/a.png"
// for "/home/u/a.png"), the way the canvas's markup names a project's files
// and the editor page resolves them: outside the roots only pictures, videos,
// sounds, fonts and style sheets, judged by the name the canonical path
// ends in, so no other file of the disk (keys, settings, the bridge's token)
// is reachable.
class LocalFileRoots
{
public:
    static inline const QString kScheme = QStringLiteral("zunds");
    static inline const QString kHost = QStringLiteral("local");

    // The program's set, with the default roots.
    static LocalFileRoots &instance();

    // `folder` is asked at every request (a root may follow the active project).
    void setRoot(const QString &name, std::function<QString()> folder);
    void removeRoot(const QString &name);
    bool hasRoot(const QString &name) const { return m_roots.contains(name); }
    // Absolute paths outside the roots: media files only (off by default).
    void setServesMediaByPath(bool on) { m_mediaByPath = on; }
    // Absolute paths outside the roots: only the files `allow` takes (by
    // canonical path), in place of the media rule.
    void setPathFilter(std::function<bool(const QString &canonicalPath)> allow)
    {
        m_pathFilter = std::move(allow);
        m_mediaByPath = bool(m_pathFilter);
    }
    static bool isMediaFileName(const QString &fileName);

    struct Resolution
    {
        QString path;  // the file to serve, when allowed
        QString error; // why not
        bool missing = false; // inside a root, but no such file
    };
    Resolution resolve(const QUrl &url) const;

    // "zunds://local/<root>/" and the address of a file below a root (each
    // segment of `relativePath` percent-encoded).
    static QString folderURL(const QString &root);
    static QUrl fileURL(const QString &root, const QString &relativePath);
    // The address of an absolute path (a folder's ends in "/").
    static QString pathURL(const QString &absolutePath);

private:
    Resolution resolveByPath(const QStringList &segments) const;

    QHash<QString, std::function<QString()>> m_roots;
    bool m_mediaByPath = false;
    std::function<bool(const QString &)> m_pathFilter;
};

// Root names the program sets up.
namespace schemeroot {
inline const QString resources = QStringLiteral("resources");
inline const QString fonts = QStringLiteral("fonts");
inline const QString webFontCache = QStringLiteral("webfonts");
inline const QString icons = QStringLiteral("icons");
inline const QString components = QStringLiteral("fesks"); // the installed components' folders
} // namespace schemeroot

} // namespace zunds
