// The benchmark program: every bench/*Bench.cpp registers its cases; figures are printed, and
// each case reports its share of the 16.7 ms frame budget at 60 fps as "frame%".
#include <benchmark/benchmark.h>

#include "platform/util/Log.h"

int main(int argc, char** argv) {
    br::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
