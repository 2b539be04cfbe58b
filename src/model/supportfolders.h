#pragma once

#include <QString>

namespace zunds {

// The name of the program's folder inside the per-user data folder.
inline constexpr char kSupportFolderName[] = "Zunds 7";

// The per-user data folder that holds the program's support folder (the parent
// of supportFolderPath(): $XDG_DATA_HOME or ~/.local/share, or the parent of
// ZUNDS_SUPPORT_DIR). Created when missing, without intermediate folders; a
// failure to create it is ignored. The temporary folder when there is none.
QString getApplicationSupportDirectory();
// Another name for getApplicationSupportDirectory().
QString getApplicationSupportFolder();

// The title with every ".zund" removed.
QString cleanWindowTitle(const QString &title);
// Percent-encoded for a URL query (letters, digits and "-._~!$&'()*+,/:;=?@"
// stay); "" for text that is not valid UTF-16.
QString encodeDeepLinkURL(const QString &text);

} // namespace zunds
