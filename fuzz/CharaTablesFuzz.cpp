// Any bytes as a boss data file: the serpent boss binds it and fights through its phases (losses,
// phase changes, tentacle spawns without an enemy control), reading every phase and serpent row; as
// the attached-effect table and the head-act table, read for the first characters; and as the boss's
// hit-part file.
#include "Game/Global/HeadActTable.h"
#include "Game/Obj/Boss/ActBossZudize.h"
#include "Game/Obj/Chara/AttachEffectTable.h"
#include "Game/Obj/Chara/HitPartFile.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstring>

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
    for (std::int32_t chara = 0; chara < 4; ++chara) {
        AttachEffectRecord records[kCharaAttachEffectCount];
        const std::int32_t n = ReadAttachEffects(data, size, kAttachEffectTableFile, chara, records,
                                                 kCharaAttachEffectCount);
        for (std::int32_t i = 0; i < n; ++i) {
            (void)std::strlen(records[i].name);
            (void)std::strlen(records[i].joint);
        }
    }
    for (const std::int32_t chara : {0, 1, 10, 70, 83, 2000}) {
        HeadActRow row;
        if (ReadHeadActRow(data, size, chara, &row)) {
            (void)(row.minX ^ row.maxX ^ row.maxY ^ row.minY ^ row.followFrames ^ row.range);
        }
    }
    for (const std::int32_t id : {95, 96}) {
        FuzzBoss boss;
        boss.SetCharaId(id);
        boss.SetMaxVitality(1000.0f);
        boss.SetVitality(1000.0f);
        boss.BindBossData(data, size, kBossDataFileBase + id);
        CHitPartFile parts;
        if (parts.Bind(data, size, kHitPartFileBase + id)) {
            boss.SetupHitPartsFrom(parts);
        }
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
