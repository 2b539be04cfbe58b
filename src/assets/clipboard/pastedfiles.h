#pragma once

#include <QByteArray>
#include <QString>

namespace zunds {

// Files that pasted assets bring along live in the support folder's
// "pastedAssetStorage", one folder per source project.

// "<support>/pastedAssetStorage/<projectID>", made (owner-only) when
// missing; "" for an identifier that is not eight letters or digits, or
// when the folder can not be made.
QString pastedAssetFolder(const QString &supportFolder, const QString &projectID);

// Writes `bytes` as a new file named `name` (reduced to one clean file name)
// in `folder`, never over an existing file: a file there with the same bytes
// is reused, a taken name gets "-1", "-2", ... before its extension. The
// file's path, or "" when nothing could be written.
QString writePastedAssetFile(const QString &folder, const QString &name, const QByteArray &bytes);

} // namespace zunds
