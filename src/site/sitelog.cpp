/*
 * Defines the site logging category, with debug messages off by default.
 */
#include "site/sitelog.h"

namespace zunds {

Q_LOGGING_CATEGORY(lcSite, "zunds.site", QtInfoMsg)

} // namespace zunds
