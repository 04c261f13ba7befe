// Any bytes as an animation-info, action-table or AI rule file (the first byte picks which): a file the
// builders accept is walked whole inside its bytes, and a refused one writes nothing.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/AnimInfo.h"
#include "Game/Obj/Brain/AIData.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

namespace {

// Every element the built data points at lies inside the file.
void CheckInside(const CountedArray& array, std::uint32_t element, const std::uint8_t* data,
                 std::size_t size) {
    if (array.count == 0) {
        return;
    }
    if (array.data < data || array.data + std::uint64_t{array.count} * element > data + size) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t selector = bytes[0] % 3;
    // A copy of its own size, so reading one byte past the end is seen.
    const std::vector<std::uint8_t> file(bytes + 1, bytes + size);
    const std::uint8_t* data = file.data();
    const std::size_t length = file.size();
    if (selector == 0) {
        const std::uint64_t recordBytes = CAnimInfo::CalcRecordSize(data, length);
        std::vector<sAnimVarRecord> records(recordBytes / sizeof(sAnimVarRecord) + 1);
        auto info = std::make_unique<CAnimInfo>();
        if (CAnimInfo::CreateAnimInfo(data, length, info.get(), records.data())) {
            for (std::uint32_t k = 0; k < info->m_varCount; ++k) {
                for (const CountedArray& array : records[k].array) {
                    CheckInside(array, 1, data, length);
                }
            }
        }
    } else if (selector == 1) {
        std::vector<std::uint8_t> block(CalcActionTableSize(data, length) + 16);
        sActionTable table;
        if (CreateActionTable(data, length, &table, block.data())) {
            for (std::uint32_t a = 0; a < table.attackCount; ++a) {
                for (const CountedArray& array : table.attacks[a].array) {
                    CheckInside(array, 1, data, length);
                }
            }
        }
    } else {
        std::vector<sAIRule> rules(CAIData::GetRuleBufferSize(data, length) / sizeof(sAIRule) + 1);
        auto ai = std::make_unique<CAIData>();
        (void)CAIData::CreateAIData(data, length, ai.get(), rules.data());
    }
    return 0;
}
