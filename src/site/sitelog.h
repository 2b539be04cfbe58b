#pragma once

#include <QLoggingCategory>

namespace zunds {

// Site settings and themes: refused theme files and rules, settings the page
// asked for, theme installs.
Q_DECLARE_LOGGING_CATEGORY(lcSite)

} // namespace zunds
