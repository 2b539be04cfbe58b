#pragma once

#include <QStringList>

namespace zunds {

// The outside animation application's identifiers, the older supported one
// first; on Linux each names a desktop entry ("<id>.desktop").
QStringList hypeApplicationIDs();

// The Icon value of the first installed animation-application desktop entry
// found in the folders (in order), or "" when none is installed.
QString hypeDesktopEntryIcon(const QStringList &applicationDirs);

} // namespace zunds
