/*
 * Carries out canvas commands by sending short scripts to the page or by calling a registered
 * owner's action. Delete and Duplicate first collect the focus facts from the host, let the
 * routing functions pick one route, then act on it. The host's callbacks are optional, and a
 * missing one turns its step into a no-op. Apart from the export flag, nothing is written to the
 * project here; the scripts do the work in the page.
 */
#include "canvas/actions/objectactions.h"

#include <QLoggingCategory>

// The info threshold lets the message in duplicateZundObject through while debug output stays off.
Q_LOGGING_CATEGORY(lcObjectActions, "zunds.canvas.actions", QtInfoMsg)

namespace zunds {

// Only a reference to `targets` is kept, so the registry must outlive this object.
ObjectActions::ObjectActions(Host host, FocusedCommandTargets &targets) : m_host(std::move(host)), m_targets(targets)
{
}

void ObjectActions::run(const QString &script) const
{
    if (m_host.executeJS)
        m_host.executeJS(script);
}

void ObjectActions::togglePageGuides()
{
    run(QStringLiteral("$(\"#page-guides\").toggle();"));
}

// Without a focus callback all facts are false, so only a focused registered owner can be chosen.
// The route is returned even when its callback is missing and nothing ran.
CommandRoute ObjectActions::deleteObject()
{
    using O = FocusedCommandTargets::Owner;
    const FocusFacts facts = m_host.focus ? m_host.focus() : FocusFacts{};
    const CommandRoute route = routeDelete(facts, m_targets);
    switch (route) {
    case CommandRoute::PublishSheet:
        m_targets.runDelete(O::PublishSheet);
        break;
    case CommandRoute::PageNavigator:
        m_targets.runDelete(O::PageNavigator);
        break;
    case CommandRoute::TextDeleteForward:
        if (m_host.deleteForward)
            m_host.deleteForward();
        break;
    // The code page has its own view and script runner, so run() would send this to the wrong one.
    case CommandRoute::CodePage:
        if (m_host.executeCodePageJS)
            m_host.executeCodePageJS(QStringLiteral("deleteSelectedElements()"));
        break;
    case CommandRoute::Canvas:
        run(QStringLiteral("DTO();"));
        break;
    case CommandRoute::InteractionBuilder:
        m_targets.runDelete(O::InteractionBuilder);
        break;
    case CommandRoute::ClassManager:
        m_targets.runDelete(O::ClassManager);
        break;
    case CommandRoute::ExtensionManager:
        m_targets.runDelete(O::ExtensionManager);
        break;
    case CommandRoute::Nothing:
        break;
    }
    return route;
}

CommandRoute ObjectActions::duplicateObject()
{
    using O = FocusedCommandTargets::Owner;
    const FocusFacts facts = m_host.focus ? m_host.focus() : FocusFacts{};
    const CommandRoute route = routeDuplicate(facts, m_targets);
    switch (route) {
    case CommandRoute::PublishSheet:
        m_targets.runDuplicate(O::PublishSheet);
        break;
    case CommandRoute::PageNavigator:
        m_targets.runDuplicate(O::PageNavigator);
        break;
    case CommandRoute::CodePage:
        if (m_host.executeCodePageJS)
            m_host.executeCodePageJS(QStringLiteral("duplicateSelectedElements();"));
        break;
    case CommandRoute::Canvas:
        run(QStringLiteral("duplicateAction();"));
        break;
    case CommandRoute::InteractionBuilder:
        m_targets.runDuplicate(O::InteractionBuilder);
        break;
    // Covers Nothing and the routes that routeDuplicate doesn't return, such as TextDeleteForward.
    default:
        break;
    }
    return route;
}

bool ObjectActions::duplicateZundObject()
{
    using O = FocusedCommandTargets::Owner;
    // For this owner, focus means the window is already open, so it is checked first to avoid
    // opening it again.
    if (m_targets.focused(O::DuplicateMoveWindow))
        return false;
    if (!m_targets.runDuplicate(O::DuplicateMoveWindow)) {
        qCInfo(lcObjectActions) << "No section duplicate window is registered";
        return false;
    }
    return true;
}

// Most scripts use closest(), which starts at the element itself: a selected ".card" with tag 4
// selects itself again. An unknown tag falls back to the section.
QString ObjectActions::selectParentScript(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("TIO.closest('.row').click();");
    case 2:
        // Two patterns are needed because the class may come first or later: "col-6" matches the
        // first, "mb-2 col-6" the second through its leading space.
        return QStringLiteral("TIO.closest('.row [class^=\"col\"], .row [class*=\" col\"]').click();");
    case 3:
        return QStringLiteral("TIO.closest('form').click();");
    case 4:
        return QStringLiteral("TIO.closest('.card').click();");
    case 5:
        return QStringLiteral("TIO.closest('.card-header').click();");
    case 6:
        return QStringLiteral("TIO.closest('.card-footer').click();");
    case 7:
        return QStringLiteral("TIO.closest('ul').click();");
    case 8:
        return QStringLiteral("TIO.closest('.pulse-cms-block').click();");
    case 9:
        return QStringLiteral("TIO.closest('.october-cms-block').click();");
    case 10:
        return QStringLiteral("TIO.closest('.zundsapp-device').click();");
    case 11:
        return QStringLiteral("TIO.closest('zundsalert').click();");
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
        return QStringLiteral("TIO.closest('h%1').click();").arg(tag - 10);
    case 18:
        return QStringLiteral("TIO.closest('p').click();");
    case 19:
        // Starts at the parent, so a selected container yields the one around it and not itself.
        return QStringLiteral("TIO.parent().closest('zundscontainer').click();");
    case 20:
        return QStringLiteral("TIO.closest('.btn').click();");
    case 21:
        return QStringLiteral("TIO.closest('.card-body').click();");
    default:
        // The section: the ".zund" element around the selection (whatever
        // identifier the section carries).
        return QStringLiteral("TIO.closest('.zund').click();");
    }
}

void ObjectActions::selectParentObject(int tag)
{
    run(selectParentScript(tag));
}

void ObjectActions::selectAllMatchingElements(int tag)
{
    run(QStringLiteral("selectAllMatchingElements(%1)").arg(tag));
}

void ObjectActions::wrapInDiv()
{
    run(QStringLiteral("wrapInDiv();"));
}

// The page flips its own state, while the flag is worked out from the sender's state. For a mixed
// sender (-1) the flag is "0". The same value goes to the selection dictionary and the layer rows,
// which keeps those two in agreement.
QString ObjectActions::toggleExcludeFromExport(int senderState)
{
    run(QStringLiteral("toggleExcludeFromExport();"));
    // Off turns exclusion on; on and mixed both turn it off.
    const QString flag = senderState == 0 ? QStringLiteral("1") : QStringLiteral("0");
    // The dictionary may be null; the script has already run and the layer rows are still updated.
    if (QVariantMap *selection = m_host.selection ? m_host.selection() : nullptr)
        selection->insert(QStringLiteral("excludeFromExport"), flag);
    if (m_host.setSelectedLayersExcluded)
        m_host.setSelectedLayersExcluded(flag);
    return flag;
}

} // namespace zunds
