/*
 * Creates the shared event object on first use and returns it.
 */
#include "cms/cmshooks.h"

namespace zunds {

CmsEvents &CmsEvents::instance()
{
    static CmsEvents events;
    return events;
}

} // namespace zunds
