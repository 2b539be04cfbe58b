// Precompiled for GUI test programs.
#pragma once
#include "gui.h"
#include "test.h"
