#pragma once
// Writes a boss data file (14472 + character id): the 8-byte header, the boss block with its phase table
// at byte 1836 and its serpent rows at byte 3356.

#include "Game/Obj/Boss/BossData.h"

#include <cstdint>
#include <vector>

namespace datakit {

// Phases past the list never end by vitality; rows past the list belong to no phase (-1). `rowCount`
// below ten cuts the file short of the last rows.
std::vector<std::uint8_t> BuildBossData(const std::vector<BossPhaseRecord>& phases,
                                        const std::vector<SerpentRow>& rows, std::int32_t rowCount = -1);

} // namespace datakit
