// Precompiled for the benchmark programs of the core library.
#pragma once
#include "core.h"
#ifdef __cplusplus
#include <benchmark/benchmark.h>
#endif
