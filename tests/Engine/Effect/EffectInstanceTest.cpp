// One live effect: placement by kind, attachment options, timers and its ending; the game's node and
// emitters: pass filter, layers, texture swaps and life.
#include "Engine/Effect/Effect.h"
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/FxApp.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "fx/ShaderDx11.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/fx/QuietRender.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using fxgametest::ControllerRig;
using fxgametest::FakeOwner;
using fxgametest::ImageArray;
using fxgametest::Named;
using fxgametest::NamedEffect;
using fxgametest::Request;

// Every draw the kinds hand over, with the image bound to slot 0.
class CountingRender : public fxtest::CQuietRender {
public:
    void SetTexture(Vyxlib::CTextureBase* texture, std::uint32_t image, std::int32_t slot) override {
        // Other slots are ignored, so a later bind to one of them cannot overwrite the image the
        // test checks.
        if (slot == 0) {
            bound = texture;
            boundImage = static_cast<std::int32_t>(image);
        }
    }
    void Draw(const Fx::fxShaderAccessorDx11&, Fx::fxTopology, const Fx::fxStreams&, std::uint32_t) override {
        ++draws;
    }
    int draws = 0;
    Vyxlib::CTextureBase* bound = nullptr;
    std::int32_t boundImage = -1;
};

// Owners here are FakeOwner objects, and the hooks installed in SetUp are how the effects read
// their joint, hidden and active state.
class EffectInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        SetEffectOwnerHooks(fxgametest::FakeOwnerHooks());
        NamedEffect longLife = Named("fx_long");
        // Equal minimum and maximum take the chance out of the particle life, so fx_long reliably
        // outlasts the tests that use it.
        longLife.motion.lifeMin = longLife.motion.lifeMax = 100.0f;
        ASSERT_EQ(m_rig.Register({Named("fx_a"), longLife}), 0);
    }
    // The hooks are global and would otherwise stay set for tests that bring no fake owners.
    void TearDown() override { SetEffectOwnerHooks(EffectOwnerHooks{}); }

    CEffect& Live(EffectHandle h) {
        CEffect* e = m_rig.ctrl.GetEffect(h);
        EXPECT_NE(e, nullptr);
        return *e;
    }
    // Frames until the handle is no longer live; -1 when it still is after `limit`.
    int FramesUntilGone(EffectHandle h, int limit) {
        // Counts from 1: a result of 1 means the very next frame removed the effect.
        for (int f = 1; f <= limit; ++f) {
            m_rig.Frame();
            if (m_rig.ctrl.GetEffect(h) == nullptr) {
                return f;
            }
        }
        return -1;
    }

    ControllerRig m_rig;
};

// Screen placement flips y against a height of 1080, so 100 from the top becomes 1080 - 100 = 980.
// x is taken as it is, and all three axes are scaled by 100.
TEST_F(EffectInstanceTest, aScreenEffectCountsYFromTheTopAndScalesBy100) {
    EffectRequest r = Request("fx_a", 2);
    r.position[0] = 100.0f;
    r.position[1] = 100.0f;
    const EffectHandle h = m_rig.ctrl.CreateEffect(r);
    m_rig.Frame();
    const Matrix44& m = Live(h).GetDrawMatrix();
    EXPECT_FLOAT_EQ(m.m[3][0], 100.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], 980.0f);
    EXPECT_FLOAT_EQ(m.m[0][0], 100.0f);
    EXPECT_FLOAT_EQ(m.m[1][1], 100.0f);
    EXPECT_FLOAT_EQ(m.m[2][2], 100.0f);
}

// The joint moves on all three axes after the first frame. x and z follow to 5 and 7, while y
// keeps the 10 it had when the effect was first placed.
TEST_F(EffectInstanceTest, aLockedAxisKeepsItsFirstFrameValueWhileTheOthersFollow) {
    FakeOwner owner;
    owner.joint.m[3][0] = 1.0f;
    owner.joint.m[3][1] = 10.0f;
    EffectRequest r = Request("fx_a", 1);
    r.loop = 1;
    r.owner = owner.AsCast();
    r.follow = 1;
    r.lock[1] = 1;
    const EffectHandle h = m_rig.ctrl.CreateEffect(r);
    m_rig.Frame();
    EXPECT_FLOAT_EQ(Live(h).GetDrawMatrix().m[3][1], 10.0f);
    owner.joint.m[3][0] = 5.0f;
    owner.joint.m[3][1] = 50.0f;
    owner.joint.m[3][2] = 7.0f;
    m_rig.Frame();
    const Matrix44& m = Live(h).GetDrawMatrix();
    EXPECT_FLOAT_EQ(m.m[3][0], 5.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], 10.0f);
    EXPECT_FLOAT_EQ(m.m[3][2], 7.0f);
}

// The joint is read when the effect is first placed and then left alone: after two more frames x
// is still 2 although the joint is at 9. RequestUpdate makes the next frame read it again.
TEST_F(EffectInstanceTest, withoutFollowAnAttachedEffectStaysUntilACallerRaisesTheUpdate) {
    FakeOwner owner;
    owner.joint.m[3][0] = 2.0f;
    EffectRequest r = Request("fx_a", 1);
    r.loop = 1;
    r.owner = owner.AsCast();
    const EffectHandle h = m_rig.ctrl.CreateEffect(r);
    m_rig.Frame();
    owner.joint.m[3][0] = 9.0f;
    m_rig.Frame();
    m_rig.Frame();
    EXPECT_FLOAT_EQ(Live(h).GetDrawMatrix().m[3][0], 2.0f);
    Live(h).RequestUpdate();
    m_rig.Frame();
    EXPECT_FLOAT_EQ(Live(h).GetDrawMatrix().m[3][0], 9.0f);
}

TEST_F(EffectInstanceTest, aFollowingEffectIsNotDrawnWhileItsOwnerIsHidden) {
    CountingRender render;
    FakeOwner owner;
    EffectRequest r = Request("fx_a", 1);
    r.loop = 1;
    r.owner = owner.AsCast();
    r.follow = 1;
    const EffectHandle h = m_rig.ctrl.CreateEffect(r);
    m_rig.Frame();
    m_rig.Frame();
    Live(h).Draw(0);
    // Shows that the effect does draw while its owner is visible; otherwise the 0 below could have
    // another cause.
    EXPECT_GT(render.draws, 0);
    // Hiding the owner takes effect through a frame, not at once, so one runs before the second
    // draw.
    owner.hidden = true;
    m_rig.Frame();
    render.draws = 0;
    Live(h).Draw(0);
    EXPECT_EQ(render.draws, 0);
}

TEST_F(EffectInstanceTest, aLoopingEffectWhoseOwnerTurnsInactiveEndsAfterItsLastParticle) {
    FakeOwner owner;
    EffectRequest r = Request("fx_a", 1);
    r.loop = 1;
    r.owner = owner.AsCast();
    const EffectHandle h = m_rig.ctrl.CreateEffect(r);
    // 40 frames are longer than a particle's 30, so the effect is in its steady state with
    // particles of all ages when the owner turns inactive.
    for (int i = 0; i < 40; ++i) {
        m_rig.Frame();
    }
    ASSERT_TRUE(Live(h).IsActive());
    owner.active = false;
    // The owner's state is read during the frame; an inactive owner ends the loop as a graceful
    // stop does, not as a kill.
    m_rig.Frame();
    EXPECT_FALSE(Live(h).IsLoop());
    EXPECT_TRUE(Live(h).IsActive()) << "it winds down, its particles live on";
    // The youngest particles still have most of their 30 frames to live, so the effect must last
    // more than 20 frames and be gone within 40.
    const int frames = FramesUntilGone(h, 80);
    EXPECT_GT(frames, 20) << "particles of 30 frames outlive the stop";
    EXPECT_LE(frames, 40);
}

TEST_F(EffectInstanceTest, aCastLeavingItsPoolDetachesItsEffects) {
    auto owner = std::make_unique<FakeOwner>();
    EffectRequest r = Request("fx_a", 1);
    r.loop = 1;
    r.follow = 1;
    r.owner = owner->AsCast();
    const EffectHandle h = m_rig.ctrl.CreateEffect(r);
    m_rig.Frame();
    // Has to come before the owner is destroyed. It clears the owner pointer and the loop flag,
    // and from then on the effect winds down without asking the hooks about the cast.
    m_rig.ctrl.DetachOwner(owner->AsCast());
    owner.reset(); // the hooks would read freed memory now
    EXPECT_EQ(Live(h).GetOwner(), nullptr);
    EXPECT_FALSE(Live(h).IsLoop());
    EXPECT_GT(FramesUntilGone(h, 80), 0);
}

// Life counts in frames scaled by speed: 29 frames at speed 2 make 58, still under 60, and the
// 30th reaches 60 and clears the node's loop. The effect itself goes later, once its particles are
// dead.
TEST_F(EffectInstanceTest, aLifeOf60EndsALoopingNodeAfter60ScaledFrames) {
    EffectRequest r = Request("fx_a");
    r.loop = 1;
    r.life = 60.0f;
    r.speed = 2.0f;
    const EffectHandle h = m_rig.ctrl.CreateEffect(r);
    for (int i = 0; i < 29; ++i) {
        m_rig.Frame();
    }
    EXPECT_EQ(Live(h).GetNode().loop, 1) << "29 frames at speed 2 are 58";
    m_rig.Frame();
    EXPECT_EQ(Live(h).GetNode().loop, 0);
    EXPECT_GT(FramesUntilGone(h, 80), 0);
}

// A timer of 30 lets 29 frames pass and acts in the 30th. The graceful form only clears the loop
// flag; the killing form releases the effect in that same sync, so one more frame removes it.
TEST_F(EffectInstanceTest, aStopTimerEndsGracefullyOrKills) {
    for (const bool kills : {false, true}) {
        EffectRequest r = Request("fx_long");
        r.loop = 1;
        const EffectHandle h = m_rig.ctrl.CreateEffect(r);
        m_rig.Frame();
        Live(h).SetTimer(kills, 30.0f);
        for (int i = 0; i < 29; ++i) {
            m_rig.Frame();
        }
        ASSERT_TRUE(Live(h).IsLoop());
        m_rig.Frame();
        if (kills) {
            EXPECT_FALSE(Live(h).IsActive()) << "released in the sync that ran the timer out";
            EXPECT_EQ(FramesUntilGone(h, 1), 1);
        } else {
            EXPECT_FALSE(Live(h).IsLoop());
            EXPECT_TRUE(Live(h).IsActive()) << "particles of 100 s keep it";
        }
        // Leaves the pool empty for the second round; the long particles of the graceful round
        // would otherwise stay on.
        m_rig.ctrl.StopAllEffect(true);
        m_rig.Frame();
        m_rig.Frame();
    }
}

// The emitter's end at 5 counts from its own start. On the effect's clock it would lie before the
// placement's start at 20, and nothing would ever be drawn.
TEST_F(EffectInstanceTest, aPlacementThatBeginsLateKeepsItsEffectAliveUntilItRuns) {
    NamedEffect late = Named("fx_late");
    late.placement.startFrame = 20;
    late.emitter.endFrame = 5; // of the emitter's own clock
    ASSERT_EQ(m_rig.Register({late}, 15051), 1);
    CountingRender render;
    const EffectHandle h = m_rig.ctrl.CreateEffect(Request("fx_late"));
    // 22 frames reach just past the start at 20, so there are particles to draw.
    for (int i = 0; i < 22; ++i) {
        m_rig.Frame();
    }
    ASSERT_NE(m_rig.ctrl.GetEffect(h), nullptr) << "not ended before its only placement began";
    Live(h).Draw(0);
    EXPECT_GT(render.draws, 0);
    EXPECT_GT(FramesUntilGone(h, 80), 0);
}

TEST_F(EffectInstanceTest, anImmediateStopWaitsForTheEndingToFinish) {
    NamedEffect late = Named("fx_late");
    late.placement.startFrame = 20;
    ASSERT_EQ(m_rig.Register({late}, 15051), 1);
    EffectRequest r = Request("fx_late");
    r.loop = 1;
    const EffectHandle h = m_rig.ctrl.CreateEffect(r);
    m_rig.Frame();
    // A graceful stop lets placements that have not begun yet still run, so the effect stays in
    // its ending until frame 20.
    m_rig.ctrl.StopEffect(h, false); // ending until the placement of frame 20 has begun
    // Does not cut that ending short. 10 frames later, still before frame 20, the effect is
    // active, and it goes only once the ending is through.
    m_rig.ctrl.StopEffect(h, true);
    for (int i = 0; i < 10; ++i) {
        m_rig.Frame();
    }
    EXPECT_TRUE(Live(h).IsActive());
    EXPECT_GT(FramesUntilGone(h, 30), 0);
}

TEST_F(EffectInstanceTest, anExhaustedHeapRefusesTheEffectAndLeavesNoTrace) {
    // 256 bytes are too few for this effect. The refusal has to hand back whatever was already
    // taken, so both the live count and the heap use end at 0.
    ControllerRig small(256);
    ASSERT_EQ(small.Register({Named("fx_a")}), 0);
    EXPECT_EQ(small.ctrl.CreateEffect(Request("fx_a")), -1);
    EXPECT_EQ(small.ctrl.GetLiveCount(), 0);
    EXPECT_EQ(small.ctrl.GetHeap().GetUsed(), 0u);
}

// ---- the game's node and emitters

struct PassRow {
    const char* name;
    std::uint8_t kind;
    std::uint8_t shading;
    // Written to look.sort. It moves a distortion from pass 0 to pass 2 and makes no difference to
    // a billboard.
    std::uint8_t byte17;
    // Same order as the passes array in the test. Pass -1 means no filter, so every row draws
    // there.
    bool drawn[4]; // pass -1, 0, 1, 2
};
const PassRow kPassRows[] = {
    {"distortionOfByte0", 12, 0, 0, {true, true, false, false}},
    {"distortionOfByte1", 12, 0, 1, {true, false, false, true}},
    {"billboard", 1, 0, 0, {true, false, true, false}},
    {"billboardOfByte1", 1, 0, 1, {true, false, true, false}},
};

class EffectPassTest : public testing::TestWithParam<PassRow> {};

TEST_P(EffectPassTest, eachLookDrawsOnlyInItsPass) {
    const PassRow& row = GetParam();
    NamedEffect e = Named("fx_pass");
    e.look.kind = row.kind;
    e.look.shading = row.shading;
    e.look.sort = row.byte17;
    ControllerRig rig;
    ASSERT_EQ(rig.Register({e}), 0);
    CountingRender render;
    EffectRequest r = Request("fx_pass");
    r.loop = 1;
    const EffectHandle h = rig.ctrl.CreateEffect(r);
    rig.Frame();
    rig.Frame();
    const std::int32_t passes[] = {-1, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        // The counter starts at 0 for each pass, so a draw in an earlier pass cannot pass for one
        // in this one.
        render.draws = 0;
        fxAppSystem::SetPassNumber(passes[i]);
        rig.ctrl.GetEffect(h)->Draw(0);
        EXPECT_EQ(render.draws > 0, row.drawn[i]) << "pass " << passes[i];
    }
    // The pass number is global; left at 2, it would filter the draws of later tests.
    fxAppSystem::SetPassNumber(-1);
}

// Names each case after its row, so a failure tells which look broke. gtest needs these names
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, EffectPassTest, testing::ValuesIn(kPassRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EffectInstanceTest, inLayerModeLayer0IsRefusedAndLayer3DrawsWithStencil51) {
    CountingRender render;
    for (const std::int32_t layer : {0, 3}) {
        NamedEffect e = Named(layer == 0 ? "fx_layer0" : "fx_layer3");
        // The layer sits above the two lowest bits of the flags: layer 3 gives 12 and layer 0
        // gives 0.
        e.placement.drawFlags = static_cast<std::uint8_t>(layer << 2);
        ASSERT_GE(m_rig.Register({e}, 16000 + layer), 0);
        EffectRequest r = Request(e.name.c_str());
        r.loop = 1;
        const EffectHandle h = m_rig.ctrl.CreateEffect(r);
        m_rig.Frame();
        m_rig.Frame();
        render.draws = 0;
        // Switched on only around the one draw, since layer mode is global and the frames before
        // it have to run in the normal state.
        fxAppSystem::SetLayerMode(true);
        Live(h).Draw(0);
        fxAppSystem::SetLayerMode(false);
        if (layer == 0) {
            EXPECT_EQ(render.draws, 0);
            // A refused effect must not count as drawn in layer mode. Layer 0 goes first in the
            // loop, so the flag cannot come from the layer 3 draw.
            EXPECT_FALSE(fxAppSystem::DrawnInLayerMode());
        } else {
            EXPECT_GT(render.draws, 0);
            EXPECT_EQ(GetStencilRef(), 51u);
            EXPECT_NEAR(Fx::GetShaderSet().GetColorScale().w, 0.2f, 1e-6f);
            EXPECT_TRUE(fxAppSystem::DrawnInLayerMode());
        }
    }
    // The layer 3 draw leaves its stencil value and colour scale set in global state, so both are
    // put back for the tests that follow.
    SetStencilRef(0);
    Fx::GetShaderSet().SetColorScale({1.0f, 1.0f, 1.0f, 1.0f});
}

// Looks number textures from 1 and the name lookup from 0, so the lookup's 1 is look number 2.
// Only a look with number 2 gets image 5 of the swapped array; numbers 1 and 0 keep the file's
// image 0 although the request carries the swap.
TEST_F(EffectInstanceTest, aSwapOfTextureNumber1ReplacesWhatLooksSelectWithNumber2) {
    CountingRender render;
    ImageArray own(4);
    ImageArray swapped(8);
    struct Row {
        std::int16_t lookTexture;
        bool swaps;
        Vyxlib::CTextureBase* array;
        std::int32_t image;
    };
    // Without a swap, number 3 binds image 2 of the file's array. Number 9 lies past its 4 images
    // and binds nothing.
    const Row rows[] = {{2, true, &swapped, 5}, {1, true, &own, 0}, {0, true, &own, 0}, {3, false, &own, 2},
                        {9, false, nullptr, -1}};
    int n = 0;
    for (const Row& row : rows) {
        NamedEffect e = Named("fx_swap");
        e.look.texture = row.lookTexture;
        ControllerRig rig;
        // The rig keeps the block, so its bytes last as long as the controller that is given a
        // pointer to them.
        rig.blocks.push_back(fxgametest::EffectBlock({e}));
        EffectFileParts parts;
        parts.texture = &own;
        ASSERT_EQ(rig.ctrl.CreateEffectData(rig.blocks[0].data(), rig.blocks[0].size(), 14090, nullptr, 0, -1, parts),
                  0);
        rig.ctrl.SetTextureNameLookup([](std::int32_t, const char* name, std::size_t) {
            return std::string(name) == "tex_second" ? 1 : -1;
        });
        EffectRequest r = Request("fx_swap");
        r.loop = 1;
        if (row.swaps) {
            std::snprintf(r.swap[0].name, sizeof r.swap[0].name, "tex_second");
            r.swap[0].textures = &swapped;
            r.swap[0].index = 5;
        }
        const EffectHandle h = rig.ctrl.CreateEffect(r);
        rig.Frame();
        rig.Frame();
        // Cleared before the draw, so the last row's null means that this draw bound nothing and
        // is not left over from the row before.
        render.bound = nullptr;
        render.boundImage = -1;
        rig.ctrl.GetEffect(h)->Draw(0);
        EXPECT_EQ(render.bound, row.array) << "row " << n;
        EXPECT_EQ(render.boundImage, row.image) << "row " << n;
        ++n;
    }
}

// The life check runs after each step of 1: step 1 is below both lives, step 2 passes 1.5 and
// exactly meets 2. Reaching the life is enough, so both end in the same frame, with looping and
// emission switched off together.
TEST_F(EffectInstanceTest, nodeLivesOf1p5And2EndAfterTheSecondStep) {
    for (const float life : {1.5f, 2.0f}) {
        EffectRequest r = Request("fx_long");
        r.loop = 1;
        r.life = life;
        const EffectHandle h = m_rig.ctrl.CreateEffect(r);
        m_rig.Frame(); // step 1, which also starts the node
        EXPECT_EQ(Live(h).GetNode().loop, 1) << life;
        m_rig.Frame(); // step 2
        EXPECT_EQ(Live(h).GetNode().loop, 0) << life;
        EXPECT_EQ(Live(h).GetNode().emit, 0) << life;
        // The particles of fx_long would keep this effect live into the second round, so it is
        // killed and given the two syncs its removal takes.
        m_rig.ctrl.StopAllEffect(true);
        m_rig.Frame();
        m_rig.Frame();
    }
}

} // namespace
