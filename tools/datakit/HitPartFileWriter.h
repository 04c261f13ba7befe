#pragma once
// Writes a character's hit-part file (14470 + character id): the 16-byte header with the count and
// the main part's index, then the 108-byte records. `count` below 0 writes the records' number.

#include "Game/Obj/Chara/HitPartFile.h"

#include <cstdint>
#include <vector>

namespace datakit {

std::vector<std::uint8_t> BuildHitPartFile(std::int32_t mainIndex, const std::vector<HitPartRecord>& records,
                                           std::int32_t count = -1);

} // namespace datakit
