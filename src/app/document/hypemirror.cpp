/*
 * Rebuilds a preview address part by part, so its query, fragment and user information do not
 * carry over.
 */
#include "app/document/hypemirror.h"

#include <QStringList>

namespace zunds {

QUrl getHypeMirrorURL(const QUrl &previewURL)
{
    if (previewURL.isEmpty())
        return QUrl();
    // With empty parts skipped, "/p/abc/index.html" yields "abc" at index 1.
    const QStringList segments = previewURL.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() < 2)
        return QUrl();
    QUrl mirror;
    mirror.setScheme(previewURL.scheme());
    mirror.setHost(previewURL.host());
    mirror.setPort(previewURL.port());
    mirror.setPath(QStringLiteral("/live/%1/").arg(segments.at(1)));
    return mirror;
}

} // namespace zunds
