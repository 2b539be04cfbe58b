#pragma once

#include <QStringList>
#include <QVariantList>

namespace zunds {

// The program's own bundle identifier: its built-in code editor in the code
// editor list and the appCodeEditor default.
extern const char *const kOwnBundleIdentifier;

// The fixed lists other windows fill their menus from, in menu order.
QStringList fixedBrowserBundleIDs();     // 20 browsers
QStringList fixedCodeEditorBundleIDs();  // 13 editors, the program's own first
QStringList fixedAIAssistantBundleIDs(); // 4 assistant applications
QVariantList fixedZundCategories();      // 28 {id, title}
QVariantList fixedTimeZoneList();        // 23 {name, zone}

} // namespace zunds
