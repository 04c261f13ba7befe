// Any bytes as a boss data file: the serpent boss binds it and fights through its phases (losses,
// phase changes, tentacle spawns without an enemy control), reading every phase and serpent row.
#include "Game/Obj/Boss/ActBossZudize.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>

namespace {

class FuzzBoss : public CActBossZudize {
public:
    FuzzBoss() { ResetData(); }
    ~FuzzBoss() override { Exit(); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) {
        return 0;
    }
    for (const std::int32_t id : {95, 96}) {
        FuzzBoss boss;
        boss.SetCharaId(id);
        boss.SetMaxVitality(1000.0f);
        boss.SetVitality(1000.0f);
        boss.BindBossData(data, size, kBossDataFileBase + id);
        boss.OnAppear();
        for (int step = 0; step < 48; ++step) {
            boss.AddVitality(-23.0f);
            boss.UpdatePhase();
            boss.SetupHitParts();
            (void)boss.GetPhaseMotionNumber();
        }
    }
    return 0;
}
