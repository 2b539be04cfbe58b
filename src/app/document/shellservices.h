#pragma once

// The JSON fetch lives with the other platform services now.
#include "platform/jsonfetch.h"
