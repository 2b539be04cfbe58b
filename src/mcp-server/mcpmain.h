#pragma once

namespace zunds::mcp {

// The whole program: serves MCP on standard input and output until the input
// ends (after the pending tool calls have answered) or SIGTERM/SIGINT
// arrives. Returns the exit status.
int runMCPServerMain(int argc, char **argv);

} // namespace zunds::mcp
