// The yin-yang page: the gauge fills a fifth a rank over the point thresholds, and the medals of each
// total light up to its rank.
#include "Menu/Ui/ProfileYinYang.h"

#include <gtest/gtest.h>

namespace {

TEST(ProfileYinYang, theGaugeFillsAFifthARank) {
    struct Row {
        std::uint32_t points;
        float ratio;
    };
    const Row rows[] = {
        {0, 0.0f},
        {1000, 0.2f},
        {4999, 0.2f + 0.2f * 3999.0f / 4000.0f},
        {5000, 0.4f},
        {30000, 0.9f},
        {40000, 1.0f},
        {4000000000u, 1.0f},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(CProfileYinYang::CalcGaugeRatio(row.points), row.ratio, 1e-5f) << row.points;
    }
}

TEST(ProfileYinYang, medalsLightUpToEachRankAndTheGaugeOffsetIsHalfTheRatio) {
    CProfileYinYang page;
    page.Init();
    page.SetData(3, 1, 1000, 5, 40000);
    // First total: only the rank-1 medal (cast part 8) lit; second total: all five.
    for (std::int32_t m = 0; m < 5; ++m) {
        EXPECT_EQ(page.IsMedalLit(m), m == 4) << m;
        EXPECT_TRUE(page.IsMedalLit(5 + m)) << m;
    }
    EXPECT_NEAR(page.GetGaugeOffset(0), 0.1f, 1e-6f);
    EXPECT_NEAR(page.GetGaugeOffset(1), 0.5f, 1e-6f);
    page.SetData(3, 0, 0, 0, 0);
    for (std::int32_t m = 0; m < 10; ++m) {
        EXPECT_FALSE(page.IsMedalLit(m)) << m;
    }
    EXPECT_FLOAT_EQ(page.GetGaugeOffset(0), 0.0f);
    page.Exit();
}

} // namespace
