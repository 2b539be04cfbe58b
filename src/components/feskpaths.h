#pragma once

#include <QString>

namespace zunds {

// The folder that holds the installed custom components ("fesks" in the
// support folder) and their list, installedFesks.plist. Not created here.
QString getFeskRootPath();

} // namespace zunds
