#pragma once

#include <functional>

class QEvent;

namespace zunds {

// For an event filter over fields whose typing history belongs to their
// owner (a sheet, a window): the undo and redo keys are taken from the field
// (its ShortcutOverride accepted, so no menu shortcut fires) and, on the key
// press, `run(redo)` is called. True when `event` was one of these keys; the
// filter then answers true.
bool takeUndoRedoKeys(QEvent *event, const std::function<void(bool redo)> &run);

} // namespace zunds
