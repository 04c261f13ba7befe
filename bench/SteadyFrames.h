#pragma once
// The steady-frame measurement of the benchmarks: warm-up frames, then one frame per iteration with the
// heap allocations per measured frame reported.

#include "AllocCounter.h"

#include <benchmark/benchmark.h>

namespace bench {

// `frame` run `warm` times, `warmed` once, then `frame` once per iteration.
template <class Frame, class Warmed>
void MeasureSteadyFrames(benchmark::State& state, int warm, Frame&& frame, Warmed&& warmed) {
    for (int i = 0; i < warm; ++i) {
        frame();
    }
    warmed();
    const CAllocationSpan span;
    for (auto _ : state) {
        frame();
    }
    state.counters["news/frame"] =
        benchmark::Counter(static_cast<double>(span.News()) / static_cast<double>(state.iterations()));
}
template <class Frame> void MeasureSteadyFrames(benchmark::State& state, int warm, Frame&& frame) {
    MeasureSteadyFrames(state, warm, frame, [] {});
}

} // namespace bench
