#include "mcpversion.h"
