#pragma once
// The main() of a benchmark that needs Qt's event machinery but no window.

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace zunds::bench {

inline int runCoreBenchmarks(int &argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace zunds::bench
