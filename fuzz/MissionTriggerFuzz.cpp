// Any bytes as the mission-event file, every trigger index asked, and as its trigger table alone: nothing
// reads outside the bytes.
#include "Game/Scene/MissionTrigger.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly `size` bytes, so any read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::int32_t out[kTriggerCharaCount];
    for (std::int32_t index = -1; index < 8; ++index) {
        ReadTriggerCharas(bytes.data(), bytes.size(), index, out);
        ReadTriggerBlock(bytes.data(), bytes.size(), index, out);
    }
    return 0;
}
