/*
 * Handles undo and redo in two stages: the shortcut override is accepted without calling `run`,
 * and the key press that follows calls it once.
 */
#include "controls/undokeys.h"

#include <QKeyEvent>

namespace zunds {

bool takeUndoRedoKeys(QEvent *event, const std::function<void(bool redo)> &run)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    const bool redo = key->matches(QKeySequence::Redo);
    if (!undo && !redo)
        return false;
    event->accept();
    // With an empty `run` the key is still taken from the field.
    if (event->type() == QEvent::KeyPress && run)
        run(redo);
    return true;
}

} // namespace zunds
