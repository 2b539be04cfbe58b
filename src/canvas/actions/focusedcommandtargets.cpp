/*
 * Holds one set of callbacks per owner and decides which part of the program a Delete or Duplicate
 * command belongs to. The routing functions only ask owners whether they have the focus and return
 * a route; running the action is a separate call. Focus is asked for at that moment through the
 * callback, never stored.
 */
#include "canvas/actions/focusedcommandtargets.h"

namespace zunds {

FocusedCommandTargets &FocusedCommandTargets::instance()
{
    static FocusedCommandTargets targets;
    return targets;
}

void FocusedCommandTargets::setTarget(Owner owner, Target target)
{
    // Replaces the owner's earlier target, registrant included, which is what makes the earlier
    // registrant's later removal do nothing.
    m_targets.insert(owner, std::move(target));
    Q_EMIT targetsChanged();
}

void FocusedCommandTargets::removeTarget(Owner owner)
{
    if (m_targets.remove(owner) > 0)
        Q_EMIT targetsChanged();
}

void FocusedCommandTargets::removeTarget(Owner owner, const void *registrant)
{
    const auto found = m_targets.constFind(owner);
    // The registrant is compared by address only and never dereferenced.
    if (found != m_targets.cend() && found->registrant == registrant)
        removeTarget(owner);
}

bool FocusedCommandTargets::focused(Owner owner) const
{
    const auto found = m_targets.constFind(owner);
    // A target without a hasFocus callback counts as not focused.
    return found != m_targets.cend() && found->hasFocus && found->hasFocus();
}

// Doesn't test the focus; choosing the owner is left to the caller, as with routeDelete.
bool FocusedCommandTargets::runDelete(Owner owner) const
{
    const auto found = m_targets.constFind(owner);
    if (found == m_targets.cend() || !found->deleteAction)
        return false;
    found->deleteAction();
    return true;
}

bool FocusedCommandTargets::runDuplicate(Owner owner) const
{
    const auto found = m_targets.constFind(owner);
    if (found == m_targets.cend() || !found->duplicateAction)
        return false;
    found->duplicateAction();
    return true;
}

CommandRoute routeDelete(const FocusFacts &facts, const FocusedCommandTargets &targets)
{
    using O = FocusedCommandTargets::Owner;
    // Tested before the document window, so the open sheet wins even while that window is key.
    if (targets.focused(O::PublishSheet))
        return CommandRoute::PublishSheet;
    if (facts.documentWindowKey) {
        if (targets.focused(O::PageNavigator))
            return CommandRoute::PageNavigator;
        if (facts.textViewFocused)
            return CommandRoute::TextDeleteForward;
        return facts.activePageIsCodePage ? CommandRoute::CodePage : CommandRoute::Canvas;
    }
    // Reached only when the document window isn't key.
    if (targets.focused(O::InteractionBuilder))
        return CommandRoute::InteractionBuilder;
    if (targets.focused(O::ClassManager))
        return CommandRoute::ClassManager;
    if (targets.focused(O::ExtensionManager))
        return CommandRoute::ExtensionManager;
    if (facts.textInputFocused)
        return CommandRoute::TextDeleteForward;
    return CommandRoute::Nothing;
}

// Has no text, class or extension rule: with the focus in a text view on an ordinary page, Delete
// goes to the text but Duplicate to the canvas.
CommandRoute routeDuplicate(const FocusFacts &facts, const FocusedCommandTargets &targets)
{
    using O = FocusedCommandTargets::Owner;
    if (targets.focused(O::PublishSheet))
        return CommandRoute::PublishSheet;
    if (facts.documentWindowKey) {
        if (targets.focused(O::PageNavigator))
            return CommandRoute::PageNavigator;
        return facts.activePageIsCodePage ? CommandRoute::CodePage : CommandRoute::Canvas;
    }
    if (targets.focused(O::InteractionBuilder))
        return CommandRoute::InteractionBuilder;
    return CommandRoute::Nothing;
}

} // namespace zunds
