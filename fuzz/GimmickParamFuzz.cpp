// Any bytes as the field objects' parameter file, read and then asked everything: nothing reads outside
// the bytes.
#include "Game/Obj/CObj/GimmickParameter.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::vector<std::uint8_t> file(bytes, bytes + size);
    CGimmickParameter::Reset();
    CGimmickParameter::Init(file.data(), file.size());
    for (std::int32_t stage = -2; stage <= 88; ++stage) {
        // The index runs from one below the list to one past it, so a stage with an empty list is
        // still asked for -1 and 0.
        for (std::int32_t i = -1; i <= CGimmickParameter::GetListCount(stage); ++i) {
            CGimmickParameter::GetListId(stage, i);
        }
    }
    // With three records the ids run from -1 to 3, which puts an invalid id on both sides of the
    // valid ones. Cool-downs advance by 20 after each id, so later sounds are asked at a later
    // time.
    for (std::int32_t id = -1; id <= CGimmickParameter::GetRecordNum(); ++id) {
        CGimmickParameter::GetRecord(id);
        to_physics_index(id);
        CGimmickParameter::GetBehavior(id);
        CGimmickParameter::GetBreakEffect(id);
        CGimmickParameter::GetStageEffect(id);
        CGimmickParameter::GetBreakSound(id);
        CGimmickParameter::GetStageSound(id);
        CGimmickParameter::GetHitSound(id);
        CGimmickParameter::UpdateCoolDowns(20.0f);
    }
    return 0;
}
