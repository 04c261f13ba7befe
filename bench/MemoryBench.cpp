// Allocate/free pairs with 1,000 live blocks: the first-fit heap, the same under the regions' lock,
// and the C allocator in the same run; and the resident memory once the regions are reserved.

#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/HeapOrgAllocator.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/SystemMemory.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kLive = 1000;
constexpr std::size_t kPattern = 1 << 16;

// The same sequence for every allocator: which live block is freed and the size that replaces it.
struct Pattern {
    std::vector<std::uint32_t> pick;
    std::vector<std::uint32_t> size;
    std::vector<std::uint32_t> initial;
};

const Pattern& SharedPattern() {
    static const Pattern pattern = [] {
        Pattern p;
        std::mt19937 random(2024);
        for (std::size_t i = 0; i < kPattern; ++i) {
            p.pick.push_back(static_cast<std::uint32_t>(random() % kLive));
            p.size.push_back(16 + static_cast<std::uint32_t>(random() % 4080));
        }
        for (std::size_t i = 0; i < kLive; ++i) {
            p.initial.push_back(16 + static_cast<std::uint32_t>(random() % 4080));
        }
        return p;
    }();
    return pattern;
}

template <typename AllocFn, typename FreeFn>
void RunPairs(benchmark::State& state, AllocFn allocate, FreeFn release) {
    const Pattern& pattern = SharedPattern();
    std::vector<void*> live(kLive);
    for (std::size_t i = 0; i < kLive; ++i) {
        live[i] = allocate(pattern.initial[i]);
    }
    std::size_t step = 0;
    for (auto _ : state) {
        const std::uint32_t pick = pattern.pick[step];
        release(live[pick]);
        live[pick] = allocate(pattern.size[step]);
        // The pointers stay in memory; DoNotOptimize on them is miscompiled by this GCC.
        benchmark::ClobberMemory();
        step = (step + 1) % kPattern;
    }
    for (void* block : live) {
        release(block);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_HeapOrgAllocatorPairs(benchmark::State& state) {
    // The heap never touches its region, so a plain address range serves.
    auto heap = std::make_unique<Vyxlib::CHeapOrgAllocator>(0x10000000, 64u << 20);
    RunPairs(
        state, [&](std::uint32_t size) { return reinterpret_cast<void*>(heap->Alloc(size)); },
        [&](void* block) { heap->Free(reinterpret_cast<std::uint64_t>(block)); });
}
BENCHMARK(BM_HeapOrgAllocatorPairs);

void BM_MemoryRegionPairs(benchmark::State& state) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    RunPairs(
        state, [](std::uint32_t size) { return MemoryCtrl::Alloc(MemoryRegion::kGameCpu, size); },
        [](void* block) { MemoryCtrl::Free(MemoryRegion::kGameCpu, block); });
    MemoryCtrl::Exit();
    Vyxlib::ExitMemoryTrack();
}
BENCHMARK(BM_MemoryRegionPairs);

void BM_MallocPairs(benchmark::State& state) {
    RunPairs(
        state, [](std::uint32_t size) { return std::malloc(size); }, [](void* block) { std::free(block); });
}
BENCHMARK(BM_MallocPairs);

// Resident memory before and after the regions are reserved at full size (about 4 GiB of address space).
void BM_RegionsResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        Vyxlib::InitMemoryTrack();
        const std::uint64_t before = platform::os::ResidentMemory();
        MemoryCtrl::Init();
        const std::uint64_t after = platform::os::ResidentMemory();
        state.counters["rss_before_MiB"] = static_cast<double>(before) / (1 << 20);
        state.counters["rss_after_init_MiB"] = static_cast<double>(after) / (1 << 20);
        std::uint64_t reserved =
            MemoryCtrl::GetCacheSize() + MemoryCtrl::GetCpuBlockSize() + MemoryCtrl::GetGpuBlockSize();
        for (int region = 0; region < kMemoryRegionCount; ++region) {
            reserved += MemoryCtrl::GetRegionSize(static_cast<MemoryRegion>(region));
        }
        state.counters["reserved_MiB"] = static_cast<double>(reserved) / (1 << 20);
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }
}
BENCHMARK(BM_RegionsResidentMemory)->Iterations(1);

} // namespace
