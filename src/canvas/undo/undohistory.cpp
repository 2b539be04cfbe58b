/*
 * Keeps two stacks of steps and moves a step between them as the user goes back and forth. The
 * caller's function does the actual restoring, and m_applying blocks registration and nested calls
 * while it runs. Steps are stored in their original direction, and a reversed copy is made at redo
 * time.
 */
#include "canvas/undo/undohistory.h"

namespace zunds {

UndoStep UndoStep::opposite() const
{
    UndoStep step = *this;
    std::swap(step.before, step.after);
    if (kind == UndoKind::CodePage) {
        // A key missing on both sides ends up present with an invalid QVariant.
        auto exchange = [&step](const QString &a, const QString &b) {
            const QVariant first = step.code.value(a);
            const QVariant second = step.code.value(b);
            step.code.insert(a, second);
            step.code.insert(b, first);
        };
        exchange(QStringLiteral("old"), QStringLiteral("new"));
        exchange(QStringLiteral("old-live"), QStringLiteral("new-live"));
        exchange(QStringLiteral("htmlDocOld"), QStringLiteral("htmlDoc"));
        exchange(QStringLiteral("phpBlocksOld"), QStringLiteral("phpBlocks"));
    }
    return step;
}

UndoHistory::UndoHistory(int levelsOfUndo, QObject *parent) : QObject(parent), m_levels(qMax(0, levelsOfUndo)) {}

void UndoHistory::registerStep(UndoStep step)
{
    // A step applied now is already on its way to the other list.
    if (m_applying)
        return;
    m_undo.append(std::move(step));
    // A new step starts another course of changes, so the undone steps no longer fit and are
    // dropped.
    m_redo.clear();
    // The oldest steps go first: with a limit of 30, the 31st step makes the size 31 and one is
    // removed from the front.
    if (m_levels > 0 && m_undo.size() > m_levels)
        m_undo.remove(0, m_undo.size() - m_levels);
    Q_EMIT changed();
}

bool UndoHistory::undo(const std::function<void(const UndoStep &)> &apply)
{
    if (m_undo.isEmpty() || m_applying)
        return false;
    UndoStep step = m_undo.takeLast();
    m_applying = true;
    if (apply)
        apply(step);
    m_applying = false;
    m_redo.append(std::move(step));
    // Sent after the step has reached the other list, so listeners see both lists complete.
    Q_EMIT changed();
    return true;
}

bool UndoHistory::redo(const std::function<void(const UndoStep &)> &apply)
{
    if (m_redo.isEmpty() || m_applying)
        return false;
    UndoStep step = m_redo.takeLast();
    m_applying = true;
    if (apply)
        apply(step.opposite());
    m_applying = false;
    m_undo.append(std::move(step));
    if (m_levels > 0 && m_undo.size() > m_levels)
        m_undo.remove(0, m_undo.size() - m_levels);
    Q_EMIT changed();
    return true;
}

void UndoHistory::removeWholeDocumentSteps()
{
    auto global = [](const UndoStep &step) { return step.kind == UndoKind::WholeDocument; };
    // Both lists are filtered, and one signal covers them.
    const qsizetype removed = m_undo.removeIf(global) + m_redo.removeIf(global);
    if (removed > 0)
        Q_EMIT changed();
}

void UndoHistory::removeAllActions()
{
    if (m_undo.isEmpty() && m_redo.isEmpty())
        return;
    m_undo.clear();
    m_redo.clear();
    Q_EMIT changed();
}

} // namespace zunds
