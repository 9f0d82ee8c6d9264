// The benchmark program. "quillo_bench GROUP [options]" runs the benchmarks of one group (one bench source,
// as EffectPageBench) with Google Benchmark's options (--benchmark_filter=...); "quillo_bench [options]"
// runs every group in turn, each in a child process of its own, with the same options, and fails when one
// of them does (a group that the filter leaves no benchmark of says nothing); "quillo_bench --groups" lists
// the groups.
#include "bench/support/BenchGroups.h"
#include "program/ProgramInstall.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Filed {
    const char* group;
    benchmark::internal::Benchmark* benchmark;
};

std::vector<Filed>& filed()
{
    static std::vector<Filed> all;
    return all;
}

// Runs one group as Google Benchmark's own main would, argv[1] being the group's name.
int runGroup(const std::string& group, int argc, char** argv)
{
    for (const Filed& f : filed())
        if (group == f.group)
            benchmark::internal::RegisterBenchmarkInternal(f.benchmark);
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    // Run for all groups, the complaint that the filter matched none of this group's benchmarks is no news.
    const bool oneOfAll = std::getenv("QUILLO_BENCH_ALL_GROUPS") != nullptr;
    std::ostringstream errors;
    std::streambuf* standardErrors = oneOfAll ? std::cerr.rdbuf(errors.rdbuf()) : nullptr;
    benchmark::RunSpecifiedBenchmarks();
    if (oneOfAll) {
        std::cerr.rdbuf(standardErrors);
        if (errors.str().rfind("Failed to match any benchmarks", 0) != 0)
            std::cerr << errors.str();
    }
    benchmark::Shutdown();
    return 0;
}

// Runs the program again for the group, with the options given, and waits for it.
bool runChild(const std::string& group, int argc, char** argv)
{
    std::vector<char*> args{argv[0], const_cast<char*>(group.c_str())};
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "could not start the benchmarks of %s\n", group.c_str());
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

benchmark::internal::Benchmark* benchgroups::file(const char* group, benchmark::internal::Benchmark* benchmark)
{
    filed().push_back({group, benchmark});
    return benchmark;
}

int main(int argc, char** argv)
{
    ProgramInstall::installLibraries();
    std::set<std::string> groups;
    for (const Filed& f : filed())
        groups.insert(f.group);
    if (argc > 1 && std::strcmp(argv[1], "--groups") == 0) {
        for (const std::string& group : groups)
            std::printf("%s\n", group.c_str());
        return 0;
    }
    if (argc > 1 && argv[1][0] != '-') {
        if (!groups.count(argv[1])) {
            std::fprintf(stderr, "no benchmark group %s (quillo_bench --groups lists them)\n", argv[1]);
            return 1;
        }
        return runGroup(argv[1], argc, argv);
    }
    setenv("QUILLO_BENCH_ALL_GROUPS", "1", 1);
    std::string failed;
    for (const std::string& group : groups)
        if (!runChild(group, argc, argv))
            failed += " " + group;
    if (!failed.empty()) {
        std::fprintf(stderr, "benchmark groups that failed:%s\n", failed.c_str());
        return 1;
    }
    return 0;
}
