/*
 * Keeps handlers by action name and runs the one a chosen item names.
 */
#include "canvas/contextmenu/contextmenuactions.h"

namespace zunds {

void ContextMenuActions::set(const QString &action, Handler handler, std::function<bool()> enabled)
{
    // An empty handler removes the entry, so stored handlers are callable.
    if (!handler) {
        m_handlers.remove(action);
        return;
    }
    m_handlers.insert(action, Entry{std::move(handler), std::move(enabled)});
}

bool ContextMenuActions::available(const QString &action) const
{
    const auto found = m_handlers.constFind(action);
    return found != m_handlers.cend() && (!found->enabled || found->enabled());
}

bool ContextMenuActions::run(const ContextMenuItem &item) const
{
    // Asked again here: the condition may have turned false since the menu opened.
    if (!available(item.action))
        return false;
    // A copy: the handler may replace its own entry.
    const Handler handler = m_handlers.value(item.action).handler;
    handler(item);
    return true;
}

} // namespace zunds
