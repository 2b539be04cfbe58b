/*
 * Hands the process arguments to runMCPServerMain and returns its exit status.
 */
#include "mcpmain.h"

int main(int argc, char *argv[])
{
    return zunds::mcp::runMCPServerMain(argc, argv);
}
