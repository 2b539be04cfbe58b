#pragma once

#include <QString>

namespace zunds {

// The per-user support folder: $XDG_DATA_HOME/"Zunds 7" (default
// ~/.local/share/Zunds 7). ZUNDS_SUPPORT_DIR overrides it, for tests and for
// running two builders side by side. Does not create the folder.
QString supportFolderPath();

// The folder the program loads its own files from (editor page, styles,
// shipped sets). ZUNDS_RESOURCE_DIR overrides it; otherwise share/zunds next to
// the executable's folder (build and install trees have the same shape).
QString resourceRootPath();

} // namespace zunds
