/*
 * Holds the single ShellFlags object, created on first call and shared by reference.
 */
#include "app/shell/shellflags.h"

namespace zunds {

ShellFlags &shellFlags()
{
    static ShellFlags flags;
    return flags;
}

} // namespace zunds
