#pragma once
// Each playable character's theme: a pair of music cues of sheet 4, the second a variant a few
// characters have. The final battle plays the stage leader's.

#include "Game/Sound/CriSound.h"

#include <cstdint>

// The first of the pair, or the second when the caller allows it, the second themes are switched on
// and the character has one; 0 for ids outside 0..69.
SoundId CharaThemeTable(std::int32_t chara, bool allowSecond, bool secondOn);

namespace final_battle {

// Where the pairs lie in sheet 4: first themes from cue 0x40, the second ones of characters 0..9
// from 0x90.
inline constexpr SoundId kThemeFirstBase = 0x40040;
inline constexpr SoundId kThemeSecondBase = 0x40090;
inline constexpr std::int32_t kSecondThemeCharas = 10;

} // namespace final_battle
