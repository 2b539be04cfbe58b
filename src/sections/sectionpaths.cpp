/*
 * Builds the paths of the two libraries, decides which names may become a single folder or file,
 * and tests whether a path stays below a root. The path test consults the file system to resolve
 * links, while the other functions work on text alone.
 */
#include "sections/sectionpaths.h"

#include <QDir>
#include <QFileInfo>

namespace zunds {

QString getCoreZundRootPath(const QString &supportFolder)
{
    return supportFolder + QStringLiteral("/core-zunds");
}

QString getZundRootPath(const QString &supportFolder)
{
    return supportFolder + QStringLiteral("/zunds");
}

bool isSingleComponentName(const QString &name)
{
    if (name.isEmpty() || name.size() > 200 || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QString nameRefusalMessage(const QString &name)
{
    return QStringLiteral("\"%1\" can't be used as a name: a name may not be empty, \".\" or \"..\", or hold "
                          "\"/\", \"\\\" or control characters.")
        .arg(name);
}

bool pathIsInside(const QString &path, const QString &root)
{
    // The canonical path is empty when the root doesn't exist, and then nothing counts as inside
    // it.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return false;
    // Resolve the nearest part of the path that exists; what follows it must
    // not climb out with "..".
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        if (info.fileName() == QLatin1String(".."))
            return false;
        // Missing parts are collected from the right: for "/lib/new/a" with only "/lib" present,
        // `rest` becomes "a", then "new/a".
        rest = info.fileName() + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest);
        const QString parent = info.absolutePath();
        if (parent == existing)
            return false;
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString full = rest.isEmpty() ? canonical : canonical + QLatin1Char('/') + rest;
    // The added slash keeps "/lib-old" from passing as a child of "/lib", and the root itself
    // isn't inside either.
    return full.startsWith(canonicalRoot + QLatin1Char('/')) && full.size() > canonicalRoot.size() + 1;
}

} // namespace zunds
