#pragma once
// The benchmark program holds the benchmarks of every bench/*.cpp. The benchmarks of one source are a
// group, named after the source, that runs in a process of its own, as when each source was a program of
// its own: a group makes the Qt application and the shared services it measures under, and those of one
// group would not suit another. The build compiles each source after this header with QUILLO_BENCH_GROUP
// set to its group's name; BENCHMARK then files the benchmark under its group, and the program registers
// the benchmarks of the group it runs. Only BENCHMARK is filed so: a source uses no other registering macro.
#include <benchmark/benchmark.h>

namespace benchgroups {
// Files the benchmark under the group and returns it, so that its settings can follow as after BENCHMARK.
benchmark::internal::Benchmark* file(const char* group, benchmark::internal::Benchmark* benchmark);
}

#undef BENCHMARK
#define BENCHMARK(...)                                                                                      \
    BENCHMARK_PRIVATE_DECLARE(_benchmark_) = ::benchgroups::file(                                            \
        QUILLO_BENCH_GROUP, new ::benchmark::internal::FunctionBenchmark(#__VA_ARGS__, &__VA_ARGS__))
