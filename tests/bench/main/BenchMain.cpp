// The benchmarks, then the table of their figures beside the targets. A figure out of its target is printed as such,
// and the run still succeeds: a benchmark asserts no time.
#include <benchmark/benchmark.h>

#include "bench/Figures.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    duelgate::test::PrintFigures();
    return 0;
}
