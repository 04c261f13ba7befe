#pragma once
// The frame of a UI benchmark's fixture, whole (argument -1) or its update (0), sync (1) or draw
// submission (2) alone, with the heap allocations per frame.

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "bench/AllocCounter.h"
#include "platform/gpu/Context.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace bench {

// `fixture` has Ok, Update, Sync and Draw; `missing` says why a fixture that is not Ok skips.
template <class Fixture>
void MeasureUiFrameParts(benchmark::State& state, Fixture& fixture, const char* missing) {
    if (!fixture.Ok()) {
        state.SkipWithError(missing);
        return;
    }
    const auto part = state.range(0);
    const CAllocationSpan span;
    for (auto _ : state) {
        if (part < 0 || part == 0) {
            fixture.Update();
        }
        if (part < 0 || part == 1) {
            fixture.Sync();
        }
        if (part < 0 || part == 2) {
            fixture.Draw();
        }
    }
    GetDeviceObject()->m_ImmediateContext->Flush();
    state.counters["allocations_per_frame"] =
        static_cast<double>(span.News()) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

// The four runs of MeasureUiFrameParts.
inline void UiFrameParts(benchmark::internal::Benchmark* b) {
    b->ArgName("all_m1_update0_sync1_draw2")->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
}

} // namespace bench
