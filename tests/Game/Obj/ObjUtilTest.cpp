/*
 * Checks two range helpers and the functions that queue effects by name. The range tests need no
 * setup. The effect tests open an effect controller, call the play functions, which are not passed
 * a controller, and read the queued request back to compare its name, id, place, scale and colour.
 * The play functions work only between the controller's Init and Exit.
 */
#include "Game/Obj/ObjUtil.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Source_Dx11/System/StrCrc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(IsInFrameRange, crossesAMarkOnlyOnTheFrameThatReachesIt) {
    struct Case {
        float min, max, v;
        bool crossed;
    };
    // The range takes in its start and leaves out its end, so a mark at 10 is not crossed by the
    // step 0 to 10 but by the one that starts at 10. A step of no length crosses just the mark it
    // stands on.
    const Case cases[] = {
        {5.0f, 5.0f, 5.0f, true},    // standing on the mark
        {3.0f, 3.0f, 4.0f, false},   // standing elsewhere
        {0.0f, 10.0f, 10.0f, false}, // the end belongs to the next step
        {0.0f, 10.0f, 0.0f, true},   {0.0f, 10.0f, 9.5f, true},
        {0.0f, 10.0f, -0.5f, false}, {10.0f, 0.0f, 5.0f, false}, // a backward step crosses nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsInFrameRange(c.min, c.max, c.v), c.crossed) << c.min << " " << c.max << " " << c.v;
    }
}

TEST(IsRangeOverlap, takesEndsInEitherOrderAndCountsTouching) {
    // The ranges 2 to 5 and 0 to 2, both given backwards, share only the point 2, and that is
    // enough.
    EXPECT_TRUE(IsRangeOverlap(5.0f, 2.0f, 2.0f, 0.0f));
    EXPECT_TRUE(IsRangeOverlap(0.0f, 4.0f, 1.0f, 2.0f));
    EXPECT_FALSE(IsRangeOverlap(0.0f, 1.0f, 1.5f, 3.0f));
}

class ObjEffectTest : public ::testing::Test {
protected:
    void SetUp() override { m_effects.Init(); }
    void TearDown() override { m_effects.Exit(); }
    CEffectCtrl m_effects;
};

TEST_F(ObjEffectTest, queuesAWorldEffectAtThePointWithUnitColourAndScale) {
    ASSERT_TRUE(PlayEffectAtPos("com_art_hatudou", Vector4{1.0f, 2.0f, 3.0f, 1.0f}));
    ASSERT_EQ(m_effects.GetQueueCount(), 1);
    EffectRequest got;
    ASSERT_TRUE(m_effects.GetQueued(0, &got));
    EXPECT_EQ(got.id, CalcStrCrc("com_art_hatudou"));
    EXPECT_STREQ(got.name, "com_art_hatudou");
    EXPECT_EQ(got.kind, 0u);
    EXPECT_EQ(got.position[0], 1.0f);
    EXPECT_EQ(got.position[1], 2.0f);
    EXPECT_EQ(got.position[2], 3.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got.scale[i], 1.0f);
        EXPECT_EQ(got.colour[i], 1.0f);
    }
    EXPECT_EQ(got.colour[3], 1.0f);
}

TEST_F(ObjEffectTest, smokeTakesItsScalePerAxis) {
    ASSERT_TRUE(PlaySmokeScaled(Vector4{0.0f, -0.4f, 18.0f, 1.0f}, Vector4{2.0f, 3.0f, 4.0f, 0.0f}));
    EffectRequest got;
    ASSERT_TRUE(m_effects.GetQueued(0, &got));
    EXPECT_STREQ(got.name, "com_doron00");
    EXPECT_EQ(got.id, CalcStrCrc("com_doron00"));
    EXPECT_EQ(got.position[2], 18.0f);
    EXPECT_EQ(got.scale[0], 2.0f);
    EXPECT_EQ(got.scale[1], 3.0f);
    EXPECT_EQ(got.scale[2], 4.0f);
}

TEST_F(ObjEffectTest, answersFalseWhenTheQueueRefusesOrNoControllerRuns) {
    // Nothing takes requests out between the calls, so exactly kQueueLength of them fit and the
    // next is refused.
    for (std::int32_t i = 0; i < CEffectCtrl::kQueueLength; ++i) {
        ASSERT_TRUE(PlayEffectAtPos("com_doron00", Vector4{}));
    }
    EXPECT_FALSE(PlayEffectAtPos("com_doron00", Vector4{}));
    m_effects.Exit();
    EXPECT_FALSE(PlayEffectAtPos("com_doron00", Vector4{}));
    EXPECT_FALSE(PlaySmokeScaled(Vector4{}, Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
}

} // namespace
