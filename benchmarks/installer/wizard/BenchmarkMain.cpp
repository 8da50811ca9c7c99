// The installer's main window reads the process's command line as its
// switches, so the benchmarks run with none: Google Benchmark's options are
// checked first (an unknown one fails here, --help answers here), then handed
// on through the environment (BENCHMARK_FILTER ...) to a fresh start of this
// program without arguments.
#include "tests/support/RestartWithoutArguments.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Whether Google Benchmark takes every argument as one of its options (it
// reports those it does not take).
bool TakesEveryArgument(int argc, char** argv)
{
    std::vector<char*> Arguments(argv, argv + argc + 1);
    benchmark::Initialize(&argc, Arguments.data());
    return !benchmark::ReportUnrecognizedArguments(argc, Arguments.data());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        if (TakesEveryArgument(argc, argv))
            RestartWithoutArguments(argv, "");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
