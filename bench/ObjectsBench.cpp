// The stage's objects and items on one thread, without models or a field: (a) CItemCtrl::Appear and the
// item's end, in pairs; (b) one frame of 96 live items (their update and move) and the item control's
// Update; (c) one frame of 112 breakables and 16 physics objects (update, move) with the gimmicks'
// Update and Sync. Heap allocations per frame are counters.
#include "AllocCounter.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "FieldObjectStage.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Heap {
    Heap() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
    }
    ~Heap() {
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }
};

void BM_ItemAppearAndEnd(benchmark::State& state) {
    Heap heap;
    auto items = std::make_unique<CItemCtrl>();
    items->Init();
    for (auto _ : state) {
        const std::int32_t index = items->Appear(bench::FieldObjectStage::FloatingItem(0.0f), 0, -1, 1);
        CItem& item = items->GetItem(index);
        CItemCtrl::StateGetItem(item);
        CItemCtrl::Release(item);
        items->Update();
    }
    items->Exit();
}
BENCHMARK(BM_ItemAppearAndEnd);

void BM_ItemFrame(benchmark::State& state) {
    Heap heap;
    bench::FieldObjectStage stage;
    CItemCtrl* items = stage.items.get();
    stage.FillItems();
    std::uint64_t news = 0;
    for (auto _ : state) {
        const bench::CAllocationSpan span;
        items->Update();
        for (int i = 0; i < CItemCtrl::kItemCount; ++i) {
            CItem& item = items->GetItem(i);
            item.Update(0, 1.0f, nullptr);
            item.UpdateMove();
        }
        news += span.News();
    }
    state.counters["allocs/frame"] = static_cast<double>(news) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ItemFrame);

void BM_ObjectFrame(benchmark::State& state) {
    Heap heap;
    bench::FieldObjectStage stage;
    CGimmickCtrl* gimmick = stage.gimmick.get();
    stage.FillObjects();
    std::uint64_t news = 0;
    for (auto _ : state) {
        const bench::CAllocationSpan span;
        gimmick->Update();
        for (int i = 0; i < CFieldObjCtrl::kSlotCount; ++i) {
            CBreakableObject* object = gimmick->Objects().GetObject(i);
            object->Update(0, 1.0f, nullptr);
            object->UpdateMove();
        }
        gimmick->Sync();
        news += span.News();
    }
    state.counters["allocs/frame"] = static_cast<double>(news) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ObjectFrame);

} // namespace
