#pragma once

#include <QLoggingCategory>

namespace zunds {

// Log lines of the model records and the identifier, JSON and system helpers.
Q_DECLARE_LOGGING_CATEGORY(lcModelRecords)

} // namespace zunds
