// The pad brain's Think on character 0 of the sample data, once per call over a cycle of 64 scripted
// pad frames (stick pushed, X presses, B taps and holds, the triggers), with heap allocations per call.
#include "AllocCounter.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/Brain/BrainPad.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tools/sampledata/SampleStage.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

// Times the pad brain's decision step for one fighter standing on the sample floor and walls.
// HeldAt scripts the buttons, the loop writes them with the stick into the global pad state, and
// Think runs on that. The player's own update is not called in the loop, so the cost is Think and
// the pad writes.
class BenchPlayer : public CActPlayable {
public:
    BenchPlayer() { ResetData(); }
    ~BenchPlayer() override { Exit(); }
};

// The held buttons of frame f of the cycle.
std::uint32_t HeldAt(int f) {
    std::uint32_t held = 0;
    if (f % 8 < 2) {
        held |= kPadButtonX;
    }
    // In the first half B is a tap on frames 16 to 19, in the second a hold on frames 48 to 59.
    if (f % 32 >= 16 && f % 32 < (f < 32 ? 20 : 28)) {
        held |= kPadButtonB;
    }
    if (f == 40) {
        held |= kPadButtonRT;
    }
    return held;
}

void BM_PadBrainThink(benchmark::State& state) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    {
        charatest::SampleFighters data;
        std::vector<std::uint8_t> floor = sampledata::StageFloorBlock();
        std::vector<std::uint8_t> wall = sampledata::StageWallBlock();
        CFieldTouch field;
        (void)field.Setup(floor.data(), floor.size(), wall.data(), wall.size());
        BenchPlayer player;
        CBrainPad brain;
        brain.Init();
        charatest::PlaceFighter(player, data, field, true, {0.0f, 0.0f, 0.0f, 1.0f}, &brain);
        brain.AttachPlayable(&player);
        std::array<std::uint32_t, 64> held{};
        // The script is worked out ahead, so the loop only looks it up.
        for (int f = 0; f < 64; ++f) {
            held[static_cast<std::size_t>(f)] = HeldAt(f);
        }
        int frame = 0;
        std::uint32_t last = 0;
        std::uint64_t calls = 0;
        const bench::CAllocationSpan span;
        for (auto _ : state) {
            const std::uint32_t now = held[static_cast<std::size_t>(frame)];
            // Only buttons that were up a frame ago count as pressed: X is pressed on frame 0 and
            // merely held on frame 1. Frame 63 holds nothing, so the wrap to frame 0 gives a new
            // press.
            Vyxlib::SetPadPressed(now & ~last);
            Vyxlib::SetPadHeld(now);
            Vyxlib::SetPadStickFloats(frame < 48 ? 0.0f : 0.7f, -0.8f, 0.0f, 0.0f);
            last = now;
            frame = (frame + 1) % 64;
            brain.Think(player, 1.0f);
            ++calls;
        }
        state.counters["allocs_per_call"] =
            calls > 0 ? static_cast<double>(span.News()) / static_cast<double>(calls) : 0.0;
        // The brain is declared after the player and so destroyed first; without this the player's
        // Exit would run with a pointer to a dead brain.
        player.SetBrainPtr(nullptr);
        field.Release();
    }
    // The pad state is global, so the scripted buttons would otherwise carry over into whatever
    // runs next.
    Vyxlib::ResetPadWork();
    MemoryCtrl::Exit();
    Vyxlib::ExitMemoryTrack();
}
BENCHMARK(BM_PadBrainThink);

} // namespace
