#pragma once
// The steady-frame measurement of the benchmarks: warm-up frames, then one frame per iteration with the
// heap allocations per measured frame reported.

#include "AllocCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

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

// `frame` once per iteration, each timed on its own: milliseconds and heap allocations per frame.
struct TimedFrames {
    double ms = 0.0;
    double news = 0.0;
};
template <class Frame> TimedFrames TimeFrames(benchmark::State& state, Frame&& frame) {
    double seconds = 0.0;
    std::uint64_t news = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const CAllocationSpan span;
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        news += span.News();
        ++frames;
    }
    const auto n = static_cast<double>(frames > 0 ? frames : 1);
    return {seconds * 1000.0 / n, static_cast<double>(news) / n};
}

} // namespace bench
