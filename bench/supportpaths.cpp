// Placeholder-free smallest benchmark: resolving the support folder, which
// start-up and every test do often.
#include "platform/supportpaths.h"

#include <benchmark/benchmark.h>

static void BM_SupportFolderPath(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(zunds::supportFolderPath());
}
BENCHMARK(BM_SupportFolderPath);

BENCHMARK_MAIN();
