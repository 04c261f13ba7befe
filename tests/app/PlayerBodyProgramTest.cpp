// The party's leader on the sample stage through the real frame loop (update worker, sync walk, render
// worker): knocked down on the ramp its lower back and hips bend to the slope, on the flat floor they
// stay as authored, and while it falls (13, 54) only the motion's last frames are fitted; its costume
// broken to the last stage hangs three mosaics, turned by its look-at, that stop when it leaves play; an
// accessory numbered 605 reaches the character shader constant through its pass-0 draw.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/ActionData.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/LeaderOnStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace actvec;

// The ramp rises 2 over 10 along x; the body lies along it, head uphill.
const float kRampPitch = std::atan2(2.0f, 10.0f);
constexpr float kHeadUphill = 1.5707964f;

class PlayerBodyProgram : public actiontest::LeaderOnStageProgram {
protected:
    // The intro's confirm presses would stand the leader up again: the body lies without its brain.
    CActPlayable* StartLying() {
        CActPlayable* leader = StartPlay();
        if (leader != nullptr) {
            leader->SetBrainEnable(false);
        }
        return leader;
    }
    void GiveBrainBack(CActPlayable& leader) { leader.SetBrainEnable(true); }

    // Keeps the leader lying in (13, number) at `at`, facing `yaw`, for one frame.
    void LieFor(CActPlayable& leader, std::int32_t number, const Vector4& at, bool restart) {
        if (restart || !leader.IsAction(kActDamage, number)) {
            leader.SetAction(kActDamage, number);
        }
        leader.SetPos(at);
        leader.SetRotation({0.0f, kHeadUphill, 0.0f, 0.0f});
        RunFrame(false);
    }
};

// How far a joint is turned against its parent "koshi" (radians): the bend the fit put on it.
float Bend(const CActPlayable& leader, const char* joint) {
    const std::int32_t body = leader.GetBodyPart();
    Matrix44 m;
    Matrix44 parent;
    leader.GetJointMatrix(&m, body, leader.GetJointIndexByName(body, joint), false);
    leader.GetJointMatrix(&parent, body, leader.GetJointIndexByName(body, "koshi"), false);
    const Vector4 a = Unit3({m.m[1][0], m.m[1][1], m.m[1][2], 0.0f});
    const Vector4 b = Unit3({parent.m[1][0], parent.m[1][1], parent.m[1][2], 0.0f});
    return std::acos(std::fmin(1.0f, Dot3(a, b)));
}

Vector4 JointAt(const CActPlayable& leader, const char* joint) {
    const std::int32_t body = leader.GetBodyPart();
    Matrix44 m;
    leader.GetJointMatrix(&m, body, leader.GetJointIndexByName(body, joint), false);
    return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
}
float JointX(const CActPlayable& leader, const char* joint) {
    return JointAt(leader, joint).x;
}
float JointY(const CActPlayable& leader, const char* joint) {
    return JointAt(leader, joint).y;
}

TEST_F(PlayerBodyProgram, aLyingLeaderBendsToTheRampAndLiesAsAuthoredOnTheFloor) {
    CActPlayable* leader = StartLying();
    ASSERT_NE(leader, nullptr) << m_log.Text();
    const Vector4 onRamp{12.0f, 0.4f, 0.0f, 1.0f};
    for (int frame = 0; frame < 30; ++frame) {
        LieFor(*leader, 55, onRamp, false);
    }
    EXPECT_TRUE(leader->IsAction(kActDamage, 55));
    EXPECT_LT(JointY(*leader, "head"), JointY(*leader, "lback") + 0.5f) << "lying, not standing";
    EXPECT_GT(JointX(*leader, "head"), JointX(*leader, "ankle_R") + 1.0f) << "with the head uphill";
    EXPECT_NEAR(Bend(*leader, "lback"), kRampPitch, 0.03f) << "the back follows the slope";
    EXPECT_NEAR(Bend(*leader, "groin_L"), kRampPitch, 0.03f) << "so do the hips";
    EXPECT_EQ(leader->m_lookAtPos.x, 0.0f);
    readback::SaveFrameShot("player_body_on_the_ramp");

    const Vector4 onFloor{-5.0f, 0.0f, -5.0f, 1.0f};
    for (int frame = 0; frame < 30; ++frame) {
        LieFor(*leader, 55, onFloor, false);
    }
    EXPECT_LT(Bend(*leader, "lback"), 0.01f) << "flat ground bends nothing";
    EXPECT_LT(Bend(*leader, "groin_L"), 0.01f);
    readback::SaveFrameShot("player_body_on_the_floor");

    // Standing up again on the ramp: the bends last only while it lies.
    leader->SetAction(kActStand, 0);
    leader->SetPos(onRamp);
    RunFrame(false);
    RunFrame(false);
    EXPECT_LT(Bend(*leader, "lback"), 0.01f);
    GiveBrainBack(*leader);
    AppExit();
}

TEST_F(PlayerBodyProgram, aFallingLeaderIsFittedOnlyInItsMotionsLastFortyFrames) {
    CActPlayable* leader = StartLying();
    ASSERT_NE(leader, nullptr) << m_log.Text();
    const Vector4 onRamp{12.0f, 0.4f, 0.0f, 1.0f};
    struct Seen {
        float frame;
        float end;
        float bend;
    };
    std::vector<Seen> seen;
    LieFor(*leader, 54, onRamp, true);
    for (int frame = 0; frame < 200 && leader->IsAction(kActDamage, 54); ++frame) {
        // The frame the fit saw is the one the update started from.
        const float start = leader->GetMotFrame();
        const float end = leader->GetMotEndFrame();
        LieFor(*leader, 54, onRamp, false);
        if (leader->IsAction(kActDamage, 54)) {
            seen.push_back({start, end, Bend(*leader, "lback")});
        }
    }
    EXPECT_GT(seen.size(), 4u);
    bool early = false;
    bool late = false;
    for (const Seen& s : seen) {
        if (s.frame + 40.0f <= s.end - 1.0f) {
            early = true;
            EXPECT_LT(s.bend, 0.01f) << "frame " << s.frame << " of " << s.end << " plays as authored";
        } else if (s.frame + 40.0f > s.end + 1.0f) {
            late = true;
            EXPECT_NEAR(s.bend, kRampPitch, 0.03f) << "frame " << s.frame << " of " << s.end << " is fitted";
        }
    }
    EXPECT_TRUE(early);
    EXPECT_TRUE(late);
    GiveBrainBack(*leader);
    AppExit();
}

TEST_F(PlayerBodyProgram, aCostumeBrokenToTheLastStageHangsThreeMosaicsUntilTheLeaderLeavesPlay) {
    CActPlayable* leader = StartPlay();
    ASSERT_NE(leader, nullptr) << m_log.Text();
    readback::SaveFrameShot("player_body_before_the_break");
    EXPECT_TRUE(leader->SetCosBreak(4));
    for (int frame = 0; frame < 20 && leader->GetMosaicHandle(2) < 0; ++frame) {
        RunFrame(false);
    }
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    EffectHandle held[3] = {-1, -1, -1};
    for (std::int32_t a = 0; a < 3; ++a) {
        held[a] = leader->GetMosaicHandle(a);
        EXPECT_TRUE(effects != nullptr && effects->IsEffectActive(held[a])) << "mosaic " << a;
        // Each one hangs on its joint, turned by the leader's look-at (no one aims it here, so the
        // sync walk left it cleared).
        Vector4 lookAt;
        leader->GetLookAtPos(&lookAt);
        const CEffect* e = effects != nullptr ? effects->GetEffect(held[a]) : nullptr;
        const Vector4* aim = e != nullptr ? e->GetJointRotation() : nullptr;
        ASSERT_NE(aim, nullptr) << "mosaic " << a;
        EXPECT_EQ(aim->x, lookAt.x);
        EXPECT_EQ(aim->y, lookAt.y);
        EXPECT_EQ(aim->z, lookAt.z);
    }
    RunFrame(false);
    EXPECT_EQ(leader->GetMosaicHandle(0), held[0]) << "kept, not started again";
    readback::SaveFrameShot("player_body_after_the_break");

    // Taken out of play between frames, as the player control does.
    leader->Release(true);
    RunFrame(false);
    for (std::int32_t a = 0; a < 3; ++a) {
        EXPECT_EQ(leader->GetMosaicHandle(a), -1);
        const CEffect* e = effects != nullptr ? effects->GetEffect(held[a]) : nullptr;
        EXPECT_TRUE(e == nullptr || !e->IsLoop()) << "mosaic " << a << " winds down";
    }
    AppExit();
}

TEST_F(PlayerBodyProgram, theFirstSecretArtTeleportsAndFlashesItsImpactsOnItsMarks) {
    CActPlayable* leader = StartLying();
    ASSERT_NE(leader, nullptr) << m_log.Text();
    leader->SetAction(kActScript, 33);
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    bool teleported = false;
    int impactFrames = 0;
    float lastTime = 0.0f;
    for (int frame = 0; frame < 200 && leader->IsAction(kActScript, 33) && leader->GetActTime() < 60.0f; ++frame) {
        RunFrame(false);
        teleported = teleported || leader->IsHisyoActiveDraw();
        if (effects != nullptr && effects->IsOwnerEffect(leader, "com_hisyo_impact")) {
            ++impactFrames;
        }
        lastTime = leader->GetActTime();
    }
    EXPECT_GE(lastTime, 40.0f) << "the art ran past its first marks";
    EXPECT_TRUE(teleported) << "between its teleports from frame 4";
    EXPECT_GT(impactFrames, 0) << "the impacts of marks 8, 18 and 38";
    GiveBrainBack(*leader);
    AppExit();
}

// The role's effect value of an accessory numbered 605 and the scene look's glare rate for characters,
// written as the leader's parts are about to draw.
TEST_F(PlayerBodyProgram, anAccessoryNumbered605ReachesTheCharacterShaderConstantInTheLeadersDraw) {
    CActPlayable* leader = StartPlay();
    ASSERT_NE(leader, nullptr) << m_log.Text();
    const auto chara = [] { return GetDrawShaderParams().Groups().m_Color.m_CharaParameter; };
    RunFrame(false);
    EXPECT_EQ(chara().x, 0.0f) << "the sample dress wears no such accessory";
    EXPECT_EQ(chara().y, Vyxlib::GetDrawRenderSettings().m_Glare[0].m_CharaRate);
    // Workers wait between frames: the dress changes as the owner's own step would change it.
    leader->GetRole().SetAccessory(AccessorySlot{605, 2, -1, {0, 0, 0}, {0, 0, 0}, {100, 100, 100}}, 9,
                                   false);
    for (int frame = 0; frame < 3; ++frame) {
        RunFrame(false);
    }
    EXPECT_EQ(leader->GetRole().GetAccessoryEffect(), 1.0f);
    EXPECT_EQ(chara().x, 1.0f);
    EXPECT_EQ(chara().y, Vyxlib::GetDrawRenderSettings().m_Glare[0].m_CharaRate);
    EXPECT_EQ(chara().z, 0.0f);
    AppExit();
}

} // namespace
