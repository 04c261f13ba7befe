// The stage's objects and items on one thread, without models or a field: (a) CItemCtrl::Appear and the
// item's end, in pairs; (b) one frame of 96 live items (their update and move) and the item control's
// Update; (c) one frame of 112 breakables and 16 physics objects (update, move) with the gimmicks'
// Update and Sync. Heap allocations per frame are counters.
#include "AllocCounter.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tools/datakit/GimmickParamWriter.h"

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

ItemAppearRecord FloatingItem(float x) {
    ItemAppearRecord record;
    record.position = {x, 1.0f, 0.0f, 1.0f};
    record.kind = 5;
    record.mode = 3;
    record.attract = 1;
    return record;
}

void BM_ItemAppearAndEnd(benchmark::State& state) {
    Heap heap;
    auto items = std::make_unique<CItemCtrl>();
    items->Init();
    for (auto _ : state) {
        const std::int32_t index = items->Appear(FloatingItem(0.0f), 0, -1, 1);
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
    auto items = std::make_unique<CItemCtrl>();
    items->Init();
    for (int i = 0; i < CItemCtrl::kItemCount; ++i) {
        items->Appear(FloatingItem(static_cast<float>(i)), 0, -1, 1);
    }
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
    items->Exit();
}
BENCHMARK(BM_ItemFrame);

void BM_ObjectFrame(benchmark::State& state) {
    Heap heap;
    CGimmickParameter::Reset();
    RegisterPhysicsBehaviors();
    datakit::GimmickRecordDesc barrel;
    barrel.vitality = 30.0f;
    barrel.breakStages = 3;
    datakit::GimmickRecordDesc rolling;
    rolling.kind = 5;
    rolling.vitality = 20.0f;
    const datakit::Bytes param = datakit::GimmickParamBlock(
        {std::vector<datakit::GimmickIdList>{{-1, {0, 1}, std::nullopt}},
         std::vector<datakit::GimmickRecordDesc>{barrel, rolling}, std::nullopt});
    CGimmickParameter::Init(param.data(), param.size());
    auto gimmick = std::make_unique<CGimmickCtrl>();
    gimmick->Reset();
    gimmick->AllocateAndAsignMemory();
    for (int i = 0; i < CFieldObjCtrl::kSlotCount; ++i) {
        FieldObjAppearRecord record{};
        record.position[0] = static_cast<float>(i % 16) * 2.0f;
        record.position[2] = static_cast<float>(i / 16) * 2.0f;
        record.position[3] = 1.0f;
        record.objectId = i < CFieldObjCtrl::kBreakableCount ? 0 : 1;
        record.team = -1;
        record.itemKind = -1;
        record.enemyKind = -1;
        record.vitality = -1.0f;
        gimmick->AppearObj(record);
    }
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
    gimmick->Exit();
    CGimmickParameter::RegisterBehaviorFactory(nullptr);
    CGimmickParameter::Reset();
}
BENCHMARK(BM_ObjectFrame);

} // namespace
