#pragma once

#include "canvas/contextmenu/contextmenuitem.h"

#include <QHash>
#include <QObject>
#include <functional>

namespace zunds {

// Who answers each action of the canvas context menu. An owner registers
// its actions by name as it is built; the item that was chosen is handed
// over as the sender (its tag, represented object, state, type or class
// name). An action without an owner shows disabled.
class ContextMenuActions : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const ContextMenuItem &sender)>;

    using QObject::QObject;

    // Replaces an earlier owner; `enabled` (optional) is asked when the menu opens.
    void set(const QString &action, Handler handler, std::function<bool()> enabled = {});
    void remove(const QString &action) { m_handlers.remove(action); }
    bool has(const QString &action) const { return m_handlers.contains(action); }
    bool available(const QString &action) const;
    // Runs the item's action; false when nobody answers it.
    bool run(const ContextMenuItem &item) const;

private:
    struct Entry
    {
        Handler handler;
        std::function<bool()> enabled;
    };
    QHash<QString, Entry> m_handlers;
};

} // namespace zunds
