// The story's illustration set: one kind at a time, a demo value without its picture shows nothing, and
// the flat picture's quad from its scale (held to 0.5..2) and its pixel offsets on the 1920 x 1080 screen.
#include "Adv/Obj/AdvIllust.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <gtest/gtest.h>

namespace {

class AdvIllust : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::InitMemoryTrack();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a set
        // that did not start.
        ASSERT_TRUE(illust.Init());
    }
    CAdvIllust illust;
};

TEST_F(AdvIllust, showsOneKindAtATimeAndADemoOnlyWithItsValue) {
    illust.Start(0, 400, false);
    EXPECT_EQ(illust.GetMode(), 0);
    EXPECT_EQ(illust.GetFileOrDemo(), 400);
    illust.Start(2, 7, false);
    // The refused demo also ends the picture shown before it; kind 0 does not stay up.
    EXPECT_EQ(illust.GetMode(), -1) << "no demo picture was set up with 7";
    illust.SetDemo(1, 7);
    illust.Start(2, 7, false);
    EXPECT_EQ(illust.GetMode(), 2);
    // Reports the first argument of SetDemo, 1, and not the value 7 that the demo was started
    // with.
    EXPECT_EQ(illust.GetFileOrDemo(), 1);
    illust.Start(1, 12, true);
    EXPECT_EQ(illust.GetMode(), 1);
    EXPECT_TRUE(illust.GetModel()->IsFlat());
    illust.Stop();
    EXPECT_EQ(illust.GetMode(), -1);
    EXPECT_EQ(illust.GetModel()->GetFile(), -1);
}

TEST_F(AdvIllust, theQuadFollowsScaleAndOffsetOnlyFromTheSync) {
    const struct {
        float scale, x, y;
        // Scales 3 and 0.1 are held to 2 and 0.5. Offsets count as a share of the full screen: 960
        // / 1920 = 0.5 moves the left edge from -1 to -0.5, and -540 / 1080 = -0.5 moves the top
        // from 1 to 0.5.
        float left, right, bottom, top;
    } rows[] = {
        {1.0f, 0.0f, 0.0f, -1.0f, 1.0f, -1.0f, 1.0f},
        {3.0f, 0.0f, 0.0f, -2.0f, 2.0f, -2.0f, 2.0f},
        {0.1f, 0.0f, 0.0f, -0.5f, 0.5f, -0.5f, 0.5f},
        {1.0f, 960.0f, -540.0f, -0.5f, 1.5f, -1.5f, 0.5f},
    };
    for (const auto& row : rows) {
        illust.SetPlacement(row.scale, row.x, row.y);
        illust.UpdateLayout();
        Vyxlib::C2DVertex quad[4];
        illust.BuildQuad(quad);
        EXPECT_FLOAT_EQ(quad[0].x, row.left);
        EXPECT_FLOAT_EQ(quad[0].y, row.bottom);
        EXPECT_FLOAT_EQ(quad[3].x, row.right);
        EXPECT_FLOAT_EQ(quad[3].y, row.top);
        EXPECT_FLOAT_EQ(quad[0].v, 1.0f);
        EXPECT_FLOAT_EQ(quad[3].u, 1.0f);
        EXPECT_FLOAT_EQ(quad[1].a, 1.0f);
    }
    illust.SetPlacement(2.0f, 0.0f, 0.0f);
    Vyxlib::C2DVertex quad[4];
    // No UpdateLayout came after the new placement, so the right edge is still the last row's 1.5
    // and not 2.
    illust.BuildQuad(quad);
    EXPECT_FLOAT_EQ(quad[3].x, 1.5f) << "the draw side keeps the last sync's placement";
}

} // namespace
