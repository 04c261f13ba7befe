// The frame limiter at 60 Hz on the real clock: 300 frames, each spending a few milliseconds of work
// before WaitFrame, as an idle screen does. Per run: how far each frame's length lies from the period
// (median, 95th percentile, in microseconds) and the main thread's CPU milliseconds per frame, which is
// the limiter's own cost less the work.
#include "Source_Dx11/System/FrameTimer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>
#include <vector>

namespace {

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void FramePacing(benchmark::State& state) {
    const auto workMicros = static_cast<int>(state.range(0));
    constexpr int kFrames = 300;
    constexpr double kPeriodMicros = 1e6 / 60.0;
    for (auto _ : state) {
        Vyxlib::ResetFrameRate();
        Vyxlib::SetTargetFrameRate(60);
        std::vector<double> error;
        error.reserve(kFrames);
        const double cpuBefore = ThreadCpuMs();
        Vyxlib::UpdateFrameTime();
        std::uint64_t start = Vyxlib::GetNanoseconds();
        for (int frame = 0; frame < kFrames; ++frame) {
            // The work sleeps: an idle screen's main thread mostly waits for its workers.
            std::this_thread::sleep_for(std::chrono::microseconds(workMicros));
            Vyxlib::WaitFrame();
            Vyxlib::UpdateFrameTime();
            const std::uint64_t end = Vyxlib::GetNanoseconds();
            error.push_back(std::fabs(static_cast<double>(end - start) / 1e3 - kPeriodMicros));
            start = end;
        }
        const double cpu = ThreadCpuMs() - cpuBefore;
        std::sort(error.begin(), error.end());
        state.counters["error_median_us"] = error[error.size() / 2];
        state.counters["error_p95_us"] = error[error.size() * 95 / 100];
        state.counters["cpu_ms_per_frame"] = cpu / kFrames;
    }
}

BENCHMARK(FramePacing)->Arg(2000)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
