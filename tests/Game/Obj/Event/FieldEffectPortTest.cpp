// The field effects' port over the effect controller: looping effects it creates, moves, hides and
// ends by handle.
#include "Game/Obj/Field/FieldEffectPort.h"
#include "tests/Engine/Effect/EffectTestData.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldEffectPort, createsMovesHidesAndEndsALoopingEffectByHandle) {
    fxgametest::ControllerRig rig;
    ASSERT_EQ(rig.Register({fxgametest::Named("com_obj_smoke00")}), 0);
    CFieldEffectPort port;
    const std::int32_t h = port.Create("com_obj_smoke00", {1, 2, 3, 1}, {}, {1, 1, 1, 1});
    ASSERT_GT(h, 0);
    EXPECT_EQ(port.GetLiveCount(), 1);
    // An unknown name gives -1 and not 0, so callers can tell a failed create by its sign.
    EXPECT_EQ(port.Create("no_such_effect", {}, {}, {1, 1, 1, 1}), -1);
    rig.Frame();
    Vector4 at{};
    ASSERT_TRUE(port.GetPos(h, &at));
    EXPECT_FLOAT_EQ(at.z, 3.0f);
    port.SetTransform(h, {5, 0, 0, 1}, {});
    rig.Frame();
    // Row 3 of the draw matrix holds the translation, so [3][0] is the x just set.
    EXPECT_FLOAT_EQ(rig.ctrl.GetEffect(h)->GetDrawMatrix().m[3][0], 5.0f);
    EXPECT_TRUE(port.IsVisible(h));
    port.SetVisible(h, false);
    EXPECT_FALSE(port.IsVisible(h));
    EXPECT_TRUE(rig.ctrl.GetEffect(h)->IsLoop());
    port.End(h);
    // Ending only stops the loop: the handle still resolves here, and the effect goes in later
    // frames.
    EXPECT_FALSE(rig.ctrl.GetEffect(h)->IsLoop()) << "it winds down";
    int frames = 0;
    // The cap keeps an effect that never ends from hanging the test; leaving below 120 means
    // GetPos stopped finding it.
    for (; frames < 120 && port.GetPos(h, &at); ++frames) {
        rig.Frame();
    }
    EXPECT_LT(frames, 120);
    EXPECT_FALSE(port.GetPos(h, &at));
}

} // namespace
