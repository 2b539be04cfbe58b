#pragma once

#include "canvas/contextmenu/contextmenuactions.h"

#include <QPoint>

class QMenu;
class QWidget;

namespace zunds {

// Builds the canvas context menu from its items: titles, keys (shown as
// hints), check marks, images, submenus and separators. An item whose action
// nobody answers is disabled; a chosen item runs its action with itself as
// the sender.
QMenu *makeContextMenu(const ContextMenuItems &items, const ContextMenuActions &actions, QWidget *parent);

// Shows a new "Context Menu" at the pointer (screen coordinates), its first
// item there; nothing when there are no items. The menu deletes itself when
// it closes.
QMenu *popUpContextMenu(const ContextMenuItems &items, const ContextMenuActions &actions, QWidget *parent,
                        const QPoint &globalPosition);

// The menu most recently shown (null once it closed).
QMenu *lastContextMenu();

} // namespace zunds
