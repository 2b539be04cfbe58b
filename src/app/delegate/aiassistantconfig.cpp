/*
 * Installs a hook that fetches the prompter at each call, not at wiring time, and skips the check
 * while there is none.
 */
#include "app/delegate/aiassistantconfig.h"

#include "app/delegate/appdelegate.h"

namespace zunds {

void wireAIAssistantMCPConfig(AppDelegate &delegate, const MCPConfigEnvironment &env)
{
    delegate.hooks.checkAIAssistantMCPConfig = [&delegate, env](const QString &bundleId) {
        if (Prompter *prompter = delegate.prompter())
            checkAIAssistantMCPConfig(bundleId, *prompter, env);
    };
}

} // namespace zunds
