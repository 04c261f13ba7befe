// Any bytes as a stage's touch table, built by the resource manager as the stage's loader builds it:
// the field reads the table's part names and takes the block each name classifies, and the field's
// collision is set up from them and asked a floor and a wall question. The seed is the sample stage's
// table (its four parts named in its CSV list); odd first bytes patch it.
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/Field/Field.h"
#include "fuzz/FuzzPatch.h"
#include "fuzz/FuzzResource.h"
#include "tools/datakit/TouchTableWriter.h"
#include "tools/sampledata/SampleStage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr FileId kTouchFile = 9400;

std::vector<std::uint8_t> Seed() {
    return datakit::TouchTableFile({{"stage_touch_yuka", sampledata::StageFloorBlock()},
                                    {"stage_touch_kabe", sampledata::StageWallBlock()},
                                    {"touch_switch_00", sampledata::StageSwitchBlock()},
                                    {"touch_water", sampledata::StageWaterBlock()},
                                    {"touch_yuka_second", sampledata::StageFloorBlock()},
                                    {"no_kind", sampledata::StageWallBlock()}});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    MemoryCtrl::SetSizeShift(6);
    StartFuzzResources(4u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    static const std::vector<std::uint8_t> seed = Seed();
    const std::vector<std::uint8_t> bytes = PatchedInput(seed, data, size);
    if (!BuildFuzzFile(kTouchFile, bytes.data(), bytes.size())) {
        return 0;
    }

    FieldTouchBlock first[kFieldPartCount];
    FieldTouchBlock last[kFieldPartCount];
    if (CField::ReadTouchTable(kTouchFile, first, last)) {
        for (const FieldTouchBlock* blocks : {first, last}) {
            CFieldTouch touch;
            FieldTouchBlock parts[kFieldPartCount];
            std::memcpy(parts, blocks, sizeof(parts));
            if (touch.Setup(parts)) {
                TouchHit hit;
                touch.GetChecker().CheckLine1({0, 10, 0, 0}, {0, -10, 0, 0}, &hit, kTouchDefaultMask);
                touch.GetChecker().CheckLine23({-3, 0.5f, 2, 0}, {15, 1, 15, 0}, &hit, kTouchDefaultMask);
            }
            touch.Release();
        }
    }
    CResManager::FreeData(kTouchFile);
    return 0;
}
