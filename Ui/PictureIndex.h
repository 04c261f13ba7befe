#pragma once
// Picture indices of the shared menu and HUD picture packs (portraits in 627, mission pictures in 624,
// rank stamps and school pictures in 628), and the status record a profile page shows. Pure lookups on
// the game and mission work; update worker.

#include <cstdint>

// The character's first picture of three plus its portrait variant; 0 for ids outside 0..34.
std::int32_t GetCharaIconTexIndex(std::int32_t chara);
// 0..156; 0 for ids outside the table.
std::int32_t GetMissionImageIndex(std::int32_t mission);
// 28 + rank + 4 x difficulty for ranks 0..3; 27, the no-rank stamp, otherwise. The school pictures of
// the menus take the same index.
std::int32_t GetRankStampTexIndex(std::int32_t rank, std::int32_t difficulty);
std::int32_t GetCharaSchoolIndex(std::int32_t chara);
// (time limit - elapsed) / 60 of the current mission, both in frames.
float GetRemainingMissionSeconds();

// What a profile page shows of one character.
struct ProfileCharaStatus {
    std::int32_t chara = 0;
    std::int32_t level = 0;
    std::int32_t experience = 0;  // the play record's first word
    std::int32_t nextExp = 0;     // the level row's experience for the next level
    std::int32_t levelParam[3]{}; // the level row's vitality, attack and defence
    std::int32_t yangRank = 0;    // 0..5 by the point thresholds
    std::int32_t yang = 0;
    std::int32_t yinRank = 0;
    std::int32_t yin = 0;
    std::int32_t noStyleSwitch = 0; // the low byte is read
    std::int32_t style = 0;         // the combo style the page starts on, 0..2
};
static_assert(sizeof(ProfileCharaStatus) == 13 * 4);

// A character outside 0..69 or a level past its table gives zeros where the record cannot be read.
ProfileCharaStatus MakeProfileCharaStatus(std::int32_t chara);
