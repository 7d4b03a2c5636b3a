// The one main of kestrel_bench; every other file in this folder only registers benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
