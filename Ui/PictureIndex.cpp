/*
 * Turns game ids into picture indices and gathers one character's saved values for a profile page.
 * The index functions answer unknown character, mission and rank ids with a fixed fallback instead
 * of failing. The status builder joins the saved record with a row of the level table, and
 * whatever it cannot read stays 0.
 */
#include "Ui/PictureIndex.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameTables.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"

#include <array>
#include <climits>
#include <cstdint>

namespace {

// The first of each character's three portraits in pack 627; 0 where the character has none.
constexpr std::array<std::int32_t, 35> kCharaIconBase = {
    0,  3,  6,  9,  12, 15, 18, 21, 24, 27, 30, 33,    // 0..11
    39, 42, 45, 48, 51, 54, 57, 60,                    // 12..19
    0,  63, 0,  0,  0,  66, 69, 0,  0,  0,  0,  0,  0, // 20..32
    72, 75,                                            // 33, 34
};

// Bytes of a level row read by the profile.
constexpr std::int32_t kLevelRowNextExp = 24;

std::int32_t ToInt(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

} // namespace

// Character 12 with variant 2 gives 39 + 2 = 41. The range test guards the base table and the
// variant array alike.
std::int32_t GetCharaIconTexIndex(std::int32_t chara) {
    if (chara < 0 || chara >= static_cast<std::int32_t>(kCharaIconBase.size())) {
        return 0;
    }
    return kCharaIconBase[static_cast<std::size_t>(chara)] + GetGameWork().charaVariant[chara];
}

// The pictures do not follow mission order: missions 82..110 map to 101..129, while 111..130 map
// back to 81..100. Missions 40 and 41 share picture 40, and 152..155 are placed one by one.
std::int32_t GetMissionImageIndex(std::int32_t mission) {
    if (mission >= 0 && mission <= 40) {
        return mission;
    }
    if (mission >= 41 && mission <= 81) {
        return mission - 1;
    }
    if (mission >= 82 && mission <= 110) {
        return mission + 19;
    }
    if (mission >= 111 && mission <= 130) {
        return mission - 30;
    }
    if (mission >= 131 && mission <= 151) {
        return mission - 1;
    }
    switch (mission) {
    case 152:
        return 152;
    case 153:
        return 151;
    case 154:
        return 153;
    case 155:
        return 154;
    default:
        return 0;
    }
}

// Each difficulty takes a block of four stamps, so rank 2 at difficulty 1 gives 28 + 2 + 4 = 34.
// The difficulty itself is not range-checked.
std::int32_t GetRankStampTexIndex(std::int32_t rank, std::int32_t difficulty) {
    if (rank < 0 || rank > 3) {
        return 27;
    }
    return 28 + rank + 4 * difficulty;
}

// Ids not listed here share 0, and no id gives 1.
std::int32_t GetCharaSchoolIndex(std::int32_t chara) {
    if ((chara >= 5 && chara <= 9) || (chara >= 15 && chara <= 19) || chara == 26 ||
        (chara >= 38 && chara <= 41)) {
        return 3;
    }
    if ((chara >= 10 && chara <= 14) || chara == 47 || chara == 48) {
        return 2;
    }
    switch (chara) {
    case 21:
        return 4;
    case 33:
        return 5;
    case 34:
        return 6;
    default:
        return 0;
    }
}

float GetRemainingMissionSeconds() {
    return CMissionCtrl::GetRemaining() / 60.0f;
}

ProfileCharaStatus MakeProfileCharaStatus(std::int32_t chara) {
    ProfileCharaStatus status;
    status.chara = chara;
    if (chara < 0 || chara >= kPlayableCount) {
        return status;
    }
    const CharaRecord& record = GetGameWork().chara[chara];
    status.level = ToInt(record.level);
    status.experience = ToInt(record.experience);
    // A level past the table (a hostile save) reads no row: its values stay 0.
    const std::int64_t level = record.level;
    // The 64-bit copy lets a level above INT32_MAX be caught before the cast, which would make it
    // negative.
    if (const std::uint8_t* row = level <= INT32_MAX
                                      ? CGameCom::GetLevelRecord(chara, static_cast<std::int32_t>(level))
                                      : nullptr) {
        status.nextExp = ToInt(ReadU32(row + kLevelRowNextExp));
        for (std::int32_t k = 0; k < 3; ++k) {
            status.levelParam[k] = ReadI16(row + 2 * k);
        }
    }
    // The ranks are taken from the unsigned points, before ToInt can turn a very large value
    // negative.
    status.yangRank = CGameCom::GetRankFromPoint(record.statisticB);
    status.yang = ToInt(record.statisticB);
    status.yinRank = CGameCom::GetRankFromPoint(record.statisticC);
    status.yin = ToInt(record.statisticC);
    return status;
}
