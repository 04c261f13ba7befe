// Any bytes as a placement file and a stage file (a u32 length, the placement, then the stage file) set
// up as the area events, then 60 frames of the event control on a player walking across the area, with
// a group trigger, a swap and the queries: nothing reads or writes outside the bytes or the arrays.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Placement/PlacementFile.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

namespace {

struct WalkStage : IEventStage {
    Vector4 player{0.0f, 0.0f, -30.0f, 1.0f};
    std::int32_t alive = 0;
    bool GetPlayerPos(Vector4* out) const override {
        *out = player;
        return true;
    }
    void AppearEnemy(const EnemyAppearRecord&, const PlacementRecord&, bool) override { ++alive; }
    std::int32_t GetAliveEnemyNum() const override { return alive; }
    std::int32_t GetCurrentTip() const override { return -1; }
    bool ShowTip(std::int32_t) override { return true; }
    bool StartCameraTurn(const Vector4&, float) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t split = 0;
    if (size >= 4) {
        std::memcpy(&split, bytes, 4);
    }
    const std::size_t rest = size >= 4 ? size - 4 : 0;
    const std::size_t first = split < rest ? split : rest;
    std::vector<std::uint8_t> placementFile(bytes + (size - rest), bytes + (size - rest) + first);
    std::vector<std::uint8_t> stageFile(bytes + (size - rest) + first, bytes + size);
    CPlacementData data;
    data.Bind(13397, placementFile.data(), placementFile.size());
    WalkStage stage;
    CEventCtrl events;
    events.Init();
    EventSetUp setUp;
    setUp.placement = &data;
    setUp.stage = &stage;
    events.SetUp(setUp);
    CPlacementFile view;
    if (view.Open(13722, stageFile.data(), stageFile.size())) {
        const PlacementBlockSpan span = view.GetBlock(0, 0);
        if (span.data != nullptr) {
            events.SetupStageEventsFrom(span.data, span.size);
            events.CreateBarrierList();
        }
    }
    events.SetMainPlay();
    events.SetFlags(kEvTipsEnabled);
    events.SetupFieldSwitches();
    for (int frame = 0; frame < 60; ++frame) {
        stage.player.z += 1.0f;
        if (frame == 20) {
            events.ArmGroupTrigger(1, true);
        }
        if (frame == 40) {
            stage.alive = 0;
        }
        events.Update();
    }
    Vector4 pos;
    Vector4 rot;
    std::int32_t group = 0;
    AreaListEntry list[8];
    StageAreaInfo info[8];
    events.FindAreaPos(18, 0xFFFF, true, &pos, &rot);
    events.ListAreas(list, 8, 18);
    events.ListStageAreas(16, info, 8);
    events.GetType33Target(&group, &pos);
    events.GetEnemyPlacement(3, &pos, &rot);
    events.FindStageMarker(0xFFFF, &pos, &rot);
    events.CountAllGroupEnemies();
    events.SwapArea(1, 0, nullptr);
    events.Update();
    events.Exit();
    data.Release();
    return 0;
}
