#pragma once

#include <QString>
#include <QVariant>

namespace zunds {

class ScriptView;

// Who a script message acts on. A message from the active canvas acts on the
// active project; a project-scoped message from another canvas acts on that
// canvas's own project (held in the open-project cache), never on the active one.
struct MessageTarget
{
    QString projectID;          // the sender's project
    bool active = false;        // the sender is the active canvas (or the API view)
    ScriptView *view = nullptr; // the sending view
};

// One message a page posted through window.webkit.messageHandlers.NAME.
struct ScriptMessage
{
    QString name;
    QVariant body;
    ScriptView *view = nullptr;
};

} // namespace zunds
