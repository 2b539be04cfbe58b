/*
 * Defines the logging category "zunds.model.records" that lcModelRecords refers to.
 */
#include "model/recordslog.h"

namespace zunds {

Q_LOGGING_CATEGORY(lcModelRecords, "zunds.model.records")

} // namespace zunds
