// The controller's drawing side without a device: the sort in the sync walk, the screen list, group
// switches, the pass order of one draw step and what the draws see.
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/EffectDrawState.h"
#include "Engine/Effect/FxApp.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/fx/QuietRender.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fxgametest::ControllerRig;
using fxgametest::Named;
using fxgametest::Request;

// The pass number at each draw the kinds hand over.
class PassRecorder : public fxtest::CQuietRender {
public:
    // Reads the pass state at the moment of the draw; after Draw returns it is back to its resting
    // values and would tell nothing.
    void Draw(const Fx::fxShaderAccessorDx11&, Fx::fxTopology, const Fx::fxStreams&, std::uint32_t) override {
        passes.push_back(fxAppSystem::GetPassNumber());
        layerMode.push_back(fxAppSystem::GetLayerMode());
    }
    std::vector<std::int32_t> passes;
    std::vector<bool> layerMode;
};

class EffectDrawTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_rig.Register({Named("fx_a"), Named("com_mosaic")}), 0);
        m_camera.Init();
        // The effects sit along x and the eye at x 0, so a larger x means farther away and the
        // sort order can be read from x alone.
        m_camera.SetEye({0.0f, 0.0f, -10.0f, 1.0f});
    }
    EffectHandle Loop(const char* name, float x, std::uint32_t kind = 0, std::int32_t group = 0) {
        EffectRequest r = Request(name, kind);
        r.loop = 1;
        r.position[0] = x;
        r.group = group;
        return m_rig.ctrl.CreateEffect(r);
    }
    // One frame with the sort as the action scene makes it in its sync walk.
    void Frame(bool mosaicsApart = true) {
        // The sort comes after the sync so that it works on this frame's positions and switches.
        m_rig.Frame();
        m_rig.ctrl.SortDraw(&m_camera, mosaicsApart);
    }

    // Gives the rig 8 MiB (8u << 20), as the largest test keeps 81 effects alive at once.
    ControllerRig m_rig{8u << 20};
    Vyxlib::CCamera m_camera;
};

// Mosaics with x 0 to 74 fill entries 0 to 74 unsorted. The other five mosaics join the rest and
// sort with fx_a by distance: 500, 79, 78, 77, 76, 75 in entries 75 to 80.
TEST_F(EffectDrawTest, eightyMosaicsSetApartPutTheFirst75FirstAndSortTheRestFarToNear) {
    for (int i = 0; i < 80; ++i) {
        ASSERT_GT(Loop("com_mosaic", static_cast<float>(i)), 0) << i;
    }
    ASSERT_GT(Loop("fx_a", 500.0f), 0);
    Frame();
    ASSERT_EQ(m_rig.ctrl.GetDrawCount(), 81);
    for (int i = 0; i < 75; ++i) {
        EXPECT_FLOAT_EQ(m_rig.ctrl.GetDrawEntry(i)->GetPosition().x, static_cast<float>(i)) << "live-list order";
    }
    EXPECT_FLOAT_EQ(m_rig.ctrl.GetDrawEntry(75)->GetPosition().x, 500.0f) << "the farthest of the rest first";
    for (int i = 76; i < 81; ++i) {
        EXPECT_FLOAT_EQ(m_rig.ctrl.GetDrawEntry(i)->GetPosition().x, static_cast<float>(79 - (i - 76)));
    }
    Frame(false);
    EXPECT_FLOAT_EQ(m_rig.ctrl.GetDrawEntry(0)->GetPosition().x, 500.0f) << "not set apart: all by distance";
}

// Kind 2 goes to the screen list and kind 0 to the draw list, with one of each in group 1.
// Switching the group off halves both counts, and the effects stay live, so switching it on brings
// them back at the next sort.
TEST_F(EffectDrawTest, screenEffectsAndSwitchedOffGroupsStayOutOfTheDrawList) {
    Loop("fx_a", 1.0f);
    Loop("fx_a", 2.0f, 2);
    Loop("fx_a", 3.0f, 0, 1);
    Loop("fx_a", 4.0f, 2, 1);
    m_rig.ctrl.SetGroupEnable(1, false);
    Frame();
    EXPECT_EQ(m_rig.ctrl.GetDrawCount(), 1);
    EXPECT_EQ(m_rig.ctrl.GetScreenCount(), 1) << "a switched-off screen effect is not drawn either";
    m_rig.ctrl.SetGroupEnable(1, true);
    Frame();
    EXPECT_EQ(m_rig.ctrl.GetDrawCount(), 2);
    EXPECT_EQ(m_rig.ctrl.GetScreenCount(), 2);
}

TEST_F(EffectDrawTest, aDrawStepRunsMosaicsThenPasses0And1TheLayerPassAndPass2ThenTheScreenPass) {
    // Static because the hooks are plain function pointers and their lambdas can capture nothing.
    struct Trace {
        std::vector<const char*> calls;
    } static trace;
    // The static outlives the test, so a repeated run would otherwise start with the old calls.
    trace.calls.clear();
    EffectPassHooks hooks;
    hooks.begin = [] { trace.calls.push_back("begin capture pass"); };
    hooks.end = [] { trace.calls.push_back("end capture pass"); };
    SetEffectPassHooks(hooks);
    PassRecorder render;
    Loop("fx_a", 1.0f);
    Loop("fx_a", 960.0f, 2);
    Frame();
    m_rig.ctrl.Draw(&m_camera);
    // The hooks are global; they are reset before the checks so that a failing ASSERT cannot leave
    // them set for later tests.
    SetEffectPassHooks(EffectPassHooks{});
    EXPECT_EQ(trace.calls, (std::vector<const char*>{"begin capture pass", "end capture pass"}));
    // The world effect's billboards draw in pass 1 only; the layered pass refuses layer 0; the screen
    // effect draws outside the passes.
    ASSERT_EQ(render.passes.size(), 2u);
    EXPECT_EQ(render.passes[0], 1);
    EXPECT_FALSE(render.layerMode[0]);
    EXPECT_EQ(render.passes[1], -1);
    // A draw step has to leave pass -1 and layer mode off behind it, or later draws outside the
    // passes would be filtered.
    EXPECT_EQ(fxAppSystem::GetPassNumber(), -1);
    EXPECT_FALSE(fxAppSystem::GetLayerMode());
}

// The switch covers both lists, and it does not stop the effects: the same two loops draw again
// once it is back on and a new sort has run.
TEST_F(EffectDrawTest, theShowSwitchHidesEveryEffectFromTheNextSort) {
    PassRecorder render;
    Loop("fx_a", 1.0f);
    Loop("fx_a", 960.0f, 2);
    m_rig.ctrl.SetShow(false);
    Frame();
    m_rig.ctrl.Draw(&m_camera);
    EXPECT_TRUE(render.passes.empty());
    m_rig.ctrl.SetShow(true);
    Frame();
    m_rig.ctrl.Draw(&m_camera);
    EXPECT_FALSE(render.passes.empty());
}

} // namespace
