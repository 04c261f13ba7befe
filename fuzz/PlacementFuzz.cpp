// Any bytes as a placement file, bound and then asked everything: nothing reads outside the bytes.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Placement/PlacementData.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <vector>

// Binds the input as one placement file and walks its categories, blocks and records, going one
// step past both ends of each range. The memory set-up runs once, before the first input.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // Declared ahead of the placement data, so the bytes outlive the object bound to them.
    std::vector<std::uint8_t> file(bytes, bytes + size);
    CPlacementData data;
    data.Bind(13397, file.data(), file.size());
    std::int16_t list[32];
    PlacementRecord record;
    for (std::int32_t c = -1; c <= CPlacementData::kCategoryCount; ++c) {
        data.CollectKinds(list, c);
        data.CountKinds(c);
        data.GetCategoryRecordNum(c);
        for (std::int32_t b = -1; b <= CPlacementData::kBlockCount; ++b) {
            data.GetKindNum(c, b);
            data.IsBlockAllDone(c, b);
            const std::int32_t count = data.GetRecordNum(c, b);
            const CDataCast* cast = data.GetCast(c, b);
            // A block without a cast is skipped; otherwise a count of 0 still asks for records -1
            // and 0.
            for (std::int32_t i = -1; cast != nullptr && i <= count; ++i) {
                cast->GetData(&record, i);
                data.SetRecordDone(b, i, 1);
                data.IsRecordDone(b, i);
            }
        }
    }
    data.Release();
    return 0;
}
