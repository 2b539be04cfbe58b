#pragma once

#include <QString>

class QAbstractButton;

namespace zunds {

class mainAppWindow;

// The toolbar's buttons for the main tool windows (class, asset, colour,
// icon and menu managers, project notes) and its preview button, each with
// a tool tip naming its key; the left sidebar's tab buttons get theirs too.
// A tool-window button toggles its window and is on while the window shows.
void wireToolbarButtons(mainAppWindow &window);
// The toolbar button of a tool window (by its id in ToolWindowOpeners), or
// null; the window's launch button.
QAbstractButton *toolWindowLaunchButton(mainAppWindow &window, const QString &toolWindowID);

} // namespace zunds
