/*
 * Replaces a path as a plain substring, so longer paths that begin with it change too.
 */
#include "assets/assetpaths.h"

namespace zunds {

QString replacePathsWithPlaceholder(const QString &text, const QString &path, const QString &replacement)
{
    if (path.isEmpty() || !text.contains(path))
        return text;
    QString out = text;
    return out.replace(path, replacement);
}

} // namespace zunds
