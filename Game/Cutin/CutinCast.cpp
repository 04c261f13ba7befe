#include "Game/Cutin/CutinCast.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kClothesNames[kCostumeBreakStages] = {
    "clothes00_ct_die_EE", "clothes00_ct_die_01_EE", "clothes00_ct_die_02_EE", "clothes00_ct_die_03_EE",
    "clothes00_ct_die_04_EE"};
constexpr const char* kSkirtNames[kCostumeBreakStages] = {"skirt00_ct_die_EE", "skirt00_ct_die_01_EE",
                                                          "skirt00_ct_die_02_EE", "skirt00_ct_die_03_EE",
                                                          "skirt00_ct_die_04_EE"};

constexpr CutinTint kRed = {{250, 162, 142}, {200, 62, 31}};
constexpr CutinTint kGreen = {{176, 255, 176}, {41, 171, 21}};
constexpr CutinTint kBlue = {{180, 233, 255}, {0, 159, 255}};
constexpr CutinTint kGrey = {{220, 220, 220}, {135, 135, 135}};
constexpr CutinTint kViolet = {{218, 90, 255}, {255, 0, 0}};
constexpr CutinTint kNone = {{0, 0, 0}, {0, 0, 0}};

constexpr std::array<CutinTint, kCutinTintCharas> MakeTints() {
    std::array<CutinTint, kCutinTintCharas> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = kNone;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        t[i] = kRed;
        t[5 + i] = kGreen;
        t[10 + i] = kBlue;
        t[15 + i] = kGrey;
    }
    t[33] = kGrey;
    for (const std::size_t i : {20, 27, 29, 30, 31, 32}) {
        t[i] = kViolet;
    }
    t[21] = {{176, 176, 255}, {107, 112, 167}};
    t[22] = {{164, 98, 255}, {174, 97, 174}};
    t[23] = {{255, 188, 26}, {203, 137, 53}};
    t[24] = {{98, 145, 193}, {68, 166, 184}};
    t[25] = {{255, 250, 145}, {170, 163, 20}};
    t[26] = {{75, 162, 131}, {60, 85, 76}};
    t[28] = {{240, 146, 188}, {175, 41, 94}};
    t[34] = {{200, 50, 30}, {200, 20, 0}};
    return t;
}
constexpr std::array<CutinTint, kCutinTintCharas> kTints = MakeTints();

} // namespace

FileId GetCutinCastFileId(std::int32_t i) {
    if (i < 0 || i >= kCutinCastCount) {
        return -1;
    }
    if (i < kCutinCastFirstRun) {
        return 10395 + i;
    }
    return i < kCutinCastSecondRun ? 15587 + i : 15495 + i;
}

std::int32_t CostumeBreakStage(std::int32_t damage) {
    return std::clamp(damage / kCostumeDamagePerStage, 0, kCostumeBreakStages - 1);
}

const char* CostumeTextureName(CostumeTexture texture, std::int32_t stage) {
    const std::int32_t s = std::clamp(stage, 0, kCostumeBreakStages - 1);
    return texture == kCostumeSkirt ? kSkirtNames[s] : kClothesNames[s];
}

std::int32_t CostumeTexturesOf(std::int32_t i, CostumeTexture out[2]) {
    switch (i) {
    case 12:
        out[0] = kCostumeClothes;
        out[1] = kCostumeSkirt;
        return 2;
    case 13:
        out[0] = kCostumeSkirt;
        return 1;
    case 14:
        out[0] = kCostumeClothes;
        return 1;
    default:
        return 0;
    }
}

std::int32_t BustRecordOf(std::int32_t chara) {
    if (chara == 35) {
        return 11;
    }
    return chara > 35 ? 0 : chara;
}

CutinTint GetCutinTint(std::int32_t chara) {
    return chara >= 0 && chara < kCutinTintCharas ? kTints[static_cast<std::size_t>(chara)] : kNone;
}
