#pragma once

#include <QLoggingCategory>

namespace zunds {

// Log lines of the automation bridge.
Q_DECLARE_LOGGING_CATEGORY(lcBridge)

} // namespace zunds
