#pragma once
// The final battle's table file: section 0 holds a 20-byte header whose word at byte 16 is the table's
// offset in the section, then the 171-byte table.

#include "tools/datakit/BinBlockWriter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

struct FinalBattleStageSpec {
    std::array<std::int8_t, 5> party{-1, -1, -1, -1, -1};
    std::array<std::int8_t, 5> opponents{-1, -1, -1, -1, -1};
};

struct FinalBattleTableSpec {
    std::array<std::uint8_t, 70> state{};
    std::int8_t count = 0;
    std::vector<FinalBattleStageSpec> stages; // up to 10; the rest empty
};

// The 171 table bytes.
Bytes FinalBattleTableBytes(const FinalBattleTableSpec& table);
// The whole file, the table at byte 20 of its section; `offset` is the word the header states (other
// values for refusal tests).
Bytes FinalBattleTableFile(const FinalBattleTableSpec& table, std::uint32_t offset = 20);

} // namespace datakit
