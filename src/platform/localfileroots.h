#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <functional>

namespace zunds {

// The folders our own URL scheme ("zunds://local/<root>/<path>") may serve to
// the program's web views, by root name: the program's resources and the
// support folder's fonts/, the font cache and icons/, and whatever a
// subsystem adds (the active project's assets). Nothing else of the disk is
// reachable: a path is decoded segment by segment, "." and ".." segments are
// refused, and the file's canonical path must lie inside its root's
// canonical folder, so no link leads out.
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

private:
    QHash<QString, std::function<QString()>> m_roots;
};

// Root names the program sets up.
namespace schemeroot {
inline const QString resources = QStringLiteral("resources");
inline const QString fonts = QStringLiteral("fonts");
inline const QString webFontCache = QStringLiteral("webfonts");
inline const QString icons = QStringLiteral("icons");
} // namespace schemeroot

} // namespace zunds
