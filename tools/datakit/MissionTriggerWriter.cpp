#include "tools/datakit/MissionTriggerWriter.h"

#include "tools/datakit/BinBlockWriter.h"

#include <cstring>

namespace datakit {
namespace {

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

void PutI16(std::vector<std::uint8_t>& bytes, std::size_t at, std::int16_t value) {
    std::memcpy(bytes.data() + at, &value, 2);
}

} // namespace

std::vector<std::uint8_t> MissionTriggerBlock(const std::vector<std::vector<TriggerRecord>>& triggers) {
    std::vector<std::uint8_t> bytes(4 + 4 * triggers.size(), 0);
    PutU32(bytes, 0, static_cast<std::uint32_t>(triggers.size()));
    for (std::size_t t = 0; t < triggers.size(); ++t) {
        const std::vector<TriggerRecord>& records = triggers[t];
        if (records.empty()) {
            continue;
        }
        const std::size_t list = bytes.size();
        PutU32(bytes, 4 + 4 * t, static_cast<std::uint32_t>(list));
        bytes.resize(list + 4 + 4 * records.size(), 0);
        PutU32(bytes, list, static_cast<std::uint32_t>(records.size()));
        for (std::size_t r = 0; r < records.size(); ++r) {
            const std::size_t at = bytes.size();
            PutU32(bytes, list + 4 + 4 * r, static_cast<std::uint32_t>(at));
            bytes.resize(at + 16, 0);
            PutI16(bytes, at, records[r].kind);
            for (std::size_t c = 0; c < 3; ++c) {
                PutI16(bytes, at + 10 + 2 * c, records[r].charas[c]);
            }
        }
    }
    return bytes;
}

std::vector<std::uint8_t> MissionEventFile(const std::vector<std::vector<TriggerRecord>>& triggers) {
    BinListWriter list;
    list.Add(MissionTriggerBlock(triggers));
    BinBlockWriter block;
    block.AddSection(0, list.Build());
    return block.Build();
}

} // namespace datakit
