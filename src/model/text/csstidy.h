#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

// CSS text as the project keeps it: one line, ready to be put into a script
// literal or a stored container.

// Where the open project keeps assets that live on removable drives: while the
// project is open they are read from a temporary copy; storage must hold the
// original (escaped) path. Position N of one list pairs with position N of the other.
struct TempAssetPaths
{
    QStringList tempAssetStoragePaths;
    QStringList externalDrivePathsEscaped;
};

// Every temporary asset path replaced, literally and everywhere, by the escaped
// stored path at the same position; a temporary path without a partner stays.
QString resetTempAssetPaths(const QString &text, const TempAssetPaths &paths);

// Every line-break character (LF, VT, FF, CR, U+0085, U+2028, U+2029) removed.
QString tidyCSSForStorage(const QString &css);
// tidyCSSForStorage, then temporary asset paths back to their stored paths.
QString tidyZundCSSForStorage(const QString &css, const TempAssetPaths &paths);
// tidyCSSForStorage, then every double quote escaped with a backslash.
QString tidyBgCSSForStorage(const QString &css);
// tidyCSSForStorage, with the double quotes around url() values turned into
// apostrophes, for backgrounds drawn into a snapshot.
QString tidyBgCSSForSnapShot(const QString &css);
// Export form: empty rules of the given classes removed and the editor-only
// property names turned back into the standard ones.
QString tidyCSS(const QString &css, const QStringList &classNames);
// A web-font family list for a URL: quotes removed, spaces to "+".
QString cleanPageTemplateFontData(const QString &fonts);

} // namespace zunds
