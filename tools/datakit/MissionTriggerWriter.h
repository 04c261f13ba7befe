#pragma once
// Writes the mission-event file's trigger table (read by Game/Scene/MissionTrigger): per trigger index a
// list of records, each a kind and up to three character ids (-1 none).

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

struct TriggerRecord {
    std::int16_t kind = 0;
    std::array<std::int16_t, 3> charas{-1, -1, -1};
};

// The trigger table alone; an empty trigger gets offset 0 (none).
std::vector<std::uint8_t> MissionTriggerBlock(const std::vector<std::vector<TriggerRecord>>& triggers);
// The whole file: a block container whose section 0 holds the table as its entry 0.
std::vector<std::uint8_t> MissionEventFile(const std::vector<std::vector<TriggerRecord>>& triggers);

} // namespace datakit
