#pragma once
// Helpers the character's combat files share.

#include <cstdint>

// Whether the current mission lets hits fill the heat gauge and stocks.
bool IsHeatMission();

// The 21 joints status effects and hits attach to ("root" .. "neck"); null outside.
const char* GetCombatJointName(std::int32_t joint);
inline constexpr std::int32_t kCombatJointCount = 21;

// Ids whose bodies take no reactions or statuses.
inline bool IsSpecialBodyId(std::int32_t id) {
    return id == 41 || (id >= 94 && id <= 96);
}
