/*
 * Holds the one FontWindowHost, made at the first call of shared().
 */
#include "fonts/ui/fontwindowhost.h"

namespace zunds {

FontWindowHost &FontWindowHost::shared()
{
    static FontWindowHost host;
    return host;
}

} // namespace zunds
