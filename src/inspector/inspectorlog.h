#pragma once

#include <QLoggingCategory>

// The inspector's diagnostic lines (the runtime log).
Q_DECLARE_LOGGING_CATEGORY(lcInspector)
