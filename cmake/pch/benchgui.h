// Precompiled for the benchmark programs of the windowed program.
#pragma once
#include "gui.h"
#ifdef __cplusplus
#include <benchmark/benchmark.h>
#endif
