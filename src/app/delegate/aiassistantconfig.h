#pragma once

#include "ai/mcpconfig/mcpconfig.h"

namespace zunds {

class AppDelegate;

// Sets the delegate's hook that checks, and on the user's word repairs, the
// MCP configuration of the chosen AI assistant: at start-up with the bridge
// on, and each time an assistant is picked. Its questions go through the
// delegate's prompter.
void wireAIAssistantMCPConfig(AppDelegate &delegate, const MCPConfigEnvironment &env = {});

} // namespace zunds
