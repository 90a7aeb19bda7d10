#pragma once
// Reports a case's time per iteration as a share of the 16.7 ms frame at 60 fps.

#include <benchmark/benchmark.h>

namespace br {

inline void ReportFrameShare(benchmark::State& state) {
    // A rate counter divides by the elapsed seconds and kInvert turns it over, so this reads
    // (seconds per iteration) / (1/60 s) * 100.
    state.counters["frame%"] =
        benchmark::Counter(double(state.iterations()) / 6000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace br
