#pragma once
// Helpers the character's combat files share.

#include <cstddef>
#include <cstdint>

// Whether the current mission lets hits fill the heat gauge and stocks.
bool IsHeatMission();

// The global auto-special switch: the pad's character starts its flying special on every hit it lands
// (off unless a mode turns it on).
void SetAutoSpecial(bool on);
bool IsAutoSpecial();

// The 21 joints status effects and hits attach to ("root" .. "neck"); null outside.
const char* GetCombatJointName(std::int32_t joint);
inline constexpr std::int32_t kCombatJointCount = 21;

// The kachidoki loop effect's name for a character ("com_2d_katidoki00_lp_" and its emblem).
void KachidokiLoopEffectName(std::int32_t charaId, bool player, char* out, std::size_t size);

// The reaction class a hit or shot carries by the attacker's action; `throws` gives the scripted
// throws (15, 38/40/42) their class 20.
std::int32_t AttackReactClass(std::int32_t kind, std::int32_t number, bool throws);

// Ids whose bodies take no reactions or statuses.
inline bool IsSpecialBodyId(std::int32_t id) {
    return id == 41 || (id >= 94 && id <= 96);
}
