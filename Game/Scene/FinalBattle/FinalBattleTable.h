#pragma once
// The final battle's table, as file 16418 holds it: per playable character 0..69 whether it takes part,
// the number of stages and ten stages of five party ids (the first the leader) and five opponents.

#include <cstddef>
#include <cstdint>

namespace final_battle {

inline constexpr std::int32_t kTableFile = 16418;
inline constexpr std::int32_t kCharaCount = 70;
inline constexpr std::int32_t kStageMax = 10;
// The fighters' walks read the enemy controller's live list into this many entries.
inline constexpr std::int32_t kFighterMax = 25;

// Character ids, -1 empty.
struct FinalBattleStage {
    std::int8_t party[5];
    std::int8_t opponents[5];
};

struct FinalBattleTable {
    std::uint8_t state[kCharaCount]; // 0 out, 1 in, 2 in without its own sound bank
    std::int8_t count;
    FinalBattleStage stages[kStageMax];
};
static_assert(sizeof(FinalBattleTable) == 171);
static_assert(offsetof(FinalBattleTable, count) == 70 && offsetof(FinalBattleTable, stages) == 71);

// Copies the table out of the file's block (section 0; the table's offset at byte 16 of the section).
// Refused (false, logged): a block that is not valid, no section 0, a zero offset or a table past its
// section. Kept with a log line: a count outside 0..10 clamps, stage ids outside -1..69 become -1, and
// past 25 flagged characters the rest are left out.
bool ReadFinalBattleTable(const void* block, std::uint64_t size, FinalBattleTable* out);

} // namespace final_battle
