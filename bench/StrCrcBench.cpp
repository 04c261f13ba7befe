// The name hash over 32-byte names, the length of a typical joint or part name with its path.
#include "Source_Dx11/System/StrCrc.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

namespace {

// Two checksum routines run over the same set of 64 generated names, so their throughput figures
// compare directly. CalcStrCrc receives only a pointer and depends on the terminating zero, while
// CalcCrc is told the length, and both loops count kNameLength bytes per call.
constexpr int kNameLength = 32;
constexpr int kNameCount = 64;

std::array<std::array<char, kNameLength + 1>, kNameCount> MakeNames() {
    std::array<std::array<char, kNameLength + 1>, kNameCount> names{};
    for (int i = 0; i < kNameCount; ++i) {
        // The format must yield exactly kNameLength characters, or the byte rates are wrong: 11
        // for "chara/pl05/", 10 for "joint_0005" and 11 for "_upper_back" make 32.
        std::snprintf(names[i].data(), names[i].size(), "chara/pl%02d/joint_%04d_upper_back", i % 70, i);
    }
    return names;
}

void BM_CalcStrCrc32(benchmark::State& state) {
    const auto names = MakeNames();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcStrCrc(names[i].data()));
        i = (i + 1) % kNameCount;
    }
    state.SetBytesProcessed(state.iterations() * kNameLength);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcStrCrc32);

void BM_CalcCrc32(benchmark::State& state) {
    const auto names = MakeNames();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcCrc(names[i].data(), kNameLength));
        i = (i + 1) % kNameCount;
    }
    state.SetBytesProcessed(state.iterations() * kNameLength);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcCrc32);

} // namespace

