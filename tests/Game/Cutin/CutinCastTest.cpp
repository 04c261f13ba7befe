// The cut-in casts' rules: their files in three runs, the costume damage stages and the textures each
// costume cast swaps, the bust record of a figure and the background tint rows.
#include "Game/Cutin/CutinCast.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CutinCastFiles, threeRunsOfFiles) {
    // The rows pin both ends of each run: 0 to 22 map to 10395 + i, 23 to 59 to 15587 + i, and 60
    // to 114 to 15495 + i. The third run's ids end at 15609, just below the second's first, 15610.
    // An index on either side of the range gives -1.
    const struct {
        std::int32_t i;
        FileId file;
    } rows[] = {{-1, -1},      {0, 10395},    {12, 10407},   {22, 10417},  {23, 15610},
                {59, 15646},   {60, 15555},   {114, 15609},  {115, -1}};
    for (const auto& row : rows) {
        EXPECT_EQ(GetCutinCastFileId(row.i), row.file) << row.i;
    }
}

TEST(CostumeBreak, damageStagesAndTheirTextures) {
    // A stage spans 290 damage and is held to 0 through 4: 289 / 290 is still 0, 1160 / 290 is 4,
    // and 1450 would be 5 but stays 4. Negative damage counts as stage 0, whose texture name
    // carries no number.
    const struct {
        std::int32_t damage;
        std::int32_t stage;
        const char* clothes;
    } rows[] = {{0, 0, "clothes00_ct_die_EE"},       {289, 0, "clothes00_ct_die_EE"},
                {290, 1, "clothes00_ct_die_01_EE"},  {1160, 4, "clothes00_ct_die_04_EE"},
                {1450, 4, "clothes00_ct_die_04_EE"}, {100000, 4, "clothes00_ct_die_04_EE"},
                {-290, 0, "clothes00_ct_die_EE"}};
    for (const auto& row : rows) {
        const std::int32_t stage = CostumeBreakStage(row.damage);
        EXPECT_EQ(stage, row.stage) << row.damage;
        EXPECT_STREQ(CostumeTextureName(kCostumeClothes, stage), row.clothes) << row.damage;
    }
    EXPECT_STREQ(CostumeTextureName(kCostumeSkirt, 1), "skirt00_ct_die_01_EE");
}

TEST(CostumeBreak, eachCostumeCastSwapsItsOwnTextures) {
    CostumeTexture t[2];
    ASSERT_EQ(CostumeTexturesOf(12, t), 2);
    EXPECT_EQ(t[0], kCostumeClothes);
    EXPECT_EQ(t[1], kCostumeSkirt);
    // The array still holds the last call's clothes in t[0], so finding the skirt there proves
    // this call wrote it.
    ASSERT_EQ(CostumeTexturesOf(13, t), 1);
    EXPECT_EQ(t[0], kCostumeSkirt);
    ASSERT_EQ(CostumeTexturesOf(14, t), 1);
    EXPECT_EQ(t[0], kCostumeClothes);
    EXPECT_EQ(CostumeTexturesOf(11, t), 0);
    EXPECT_EQ(CostumeTexturesOf(15, t), 0);
}

TEST(CostumeBreak, bustRecords) {
    EXPECT_EQ(BustRecordOf(35), 11);
    // Figure 40 gets record 0, the same as figure 0, so the result alone can't tell the two apart.
    EXPECT_EQ(BustRecordOf(40), 0);
    EXPECT_EQ(BustRecordOf(12), 12);
    EXPECT_EQ(BustRecordOf(0), 0);
}

TEST(CutinBackground, tintRows) {
    // Charas 35, 69 and 70 expect an all-zero tint in both colours.
    const struct {
        std::int32_t chara;
        CutinTint tint;
    } rows[] = {{0, {{250, 162, 142}, {200, 62, 31}}}, {9, {{176, 255, 176}, {41, 171, 21}}},
                {33, {{220, 220, 220}, {135, 135, 135}}}, {31, {{218, 90, 255}, {255, 0, 0}}},
                {34, {{200, 50, 30}, {200, 20, 0}}},     {35, {{0, 0, 0}, {0, 0, 0}}},
                {69, {{0, 0, 0}, {0, 0, 0}}},           {70, {{0, 0, 0}, {0, 0, 0}}}};
    for (const auto& row : rows) {
        const CutinTint tint = GetCutinTint(row.chara);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(tint.a[k], row.tint.a[k]) << row.chara;
            EXPECT_EQ(tint.b[k], row.tint.b[k]) << row.chara;
        }
    }
}

} // namespace
