#pragma once

#include <QString>

#include <vector>

namespace zunds {

// One line of the keyboard shortcuts overlay: a section title, or a label
// whose key combination is read from the main menu item with `command`.
struct ShortcutRow
{
    QString outlet;  // the label's name ("zoomInLabel")
    QString text;    // English text, translated when shown
    QString command; // menu command whose shortcut the row shows; empty for titles

    bool isTitle() const { return command.isEmpty(); }
};

// The 32 lines of the overlay in order: four section titles, 28 labels.
const std::vector<ShortcutRow> &shortcutsWindowRows();

// The overlay's width for a language code: wider for the languages whose
// labels run longer.
int shortcutsWindowWidth(const QString &languageCode);

} // namespace zunds
