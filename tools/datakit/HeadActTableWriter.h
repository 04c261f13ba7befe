#pragma once
// Writes the head-act table (14570): the 8-byte header (zero, then the row count) and one row per
// character id in order; ids without a row of their own get zeros (no turn).

#include "Game/Global/HeadActTable.h"

#include <cstdint>
#include <map>
#include <vector>

namespace datakit {

std::vector<std::uint8_t> BuildHeadActTable(const std::map<std::int32_t, HeadActRow>& rows);

} // namespace datakit
