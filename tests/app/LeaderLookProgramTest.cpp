// The party's leader on the sample stage through the real frame loop (update worker, sync walk, render
// worker): its head turns toward what it looks at within its head-act row and drifts back once the
// target is outside its cone, its eye look-at follows the same target, its face plays the head act of
// what it does, and the light keeps its angle to the play camera.
#include "Engine/File/ResManager.h"
#include "Game/Global/ActionData.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/GlobalLight.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/GameClock.h"
#include "app/AppMain.h"
#include "tests/app/FacePose.h"
#include "tests/app/LeaderOnStage.h"
#include "tests/support/LogText.h"
#include "tools/sampledata/SampleFace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace actvec;

constexpr float kHeadLimit = static_cast<float>(sampledata::kSampleHeadTurnLimit) / 360.0f;

class LeaderLookProgram : public actiontest::LeaderOnStageProgram {
protected:
    // The stage's other characters, the leader's opponents.
    std::vector<CActCharacter*> Opponents(const CActPlayable& leader) const {
        std::vector<CActCharacter*> out;
        const CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
        for (std::int32_t i = 0; registry != nullptr && i < registry->GetPrevCount(); ++i) {
            auto* chara = dynamic_cast<CActCharacter*>(registry->GetPrevUpdateCast(i));
            if (chara != nullptr && chara != &leader && chara->GetTeam() != leader.GetTeam()) {
                out.push_back(chara);
            }
        }
        return out;
    }
    // Runs `frames` frames with `target`, the leader's lock-on, at (side, ahead) of the leader's neck;
    // the head-act x after each.
    std::vector<float> Watch(CActPlayable& leader, CActCharacter* target, int frames, float side, float ahead);
};

// The head joint's facing in the world against the neck's, seen from above (radians, left positive).
float HeadTurn(const CActPlayable& leader) {
    const std::int32_t body = leader.GetBodyPart();
    Matrix44 head;
    Matrix44 neck;
    leader.GetJointMatrix(&head, body, leader.GetJointIndexByName(body, "head"), false);
    leader.GetJointMatrix(&neck, body, leader.GetJointIndexByName(body, "kubi"), false);
    const float headYaw = std::atan2(head.m[2][0], head.m[2][2]);
    const float neckYaw = std::atan2(neck.m[2][0], neck.m[2][2]);
    return WrapAngle(headYaw - neckYaw);
}

// Where a point `side` units to the left of the leader's neck and `ahead` in front of it stands, on
// the leader's ground (the body's motion turns the neck, not the character).
Vector4 Beside(const CActPlayable& leader, float side, float ahead) {
    const std::int32_t body = leader.GetBodyPart();
    Matrix44 neck;
    leader.GetJointMatrix(&neck, body, leader.GetJointIndexByName(body, "kubi"), false);
    const Vector4 left = Unit3({neck.m[0][0], 0.0f, neck.m[0][2], 0.0f});
    const Vector4 front = Unit3({neck.m[2][0], 0.0f, neck.m[2][2], 0.0f});
    return {neck.m[3][0] + left.x * side + front.x * ahead, leader.m_vPos.y,
            neck.m[3][2] + left.z * side + front.z * ahead, 1.0f};
}

std::vector<float> LeaderLookProgram::Watch(CActPlayable& leader, CActCharacter* target, int frames, float side,
                                            float ahead) {
    std::vector<float> values;
    for (int frame = 0; frame < frames; ++frame) {
        target->SetPos(Beside(leader, side, ahead));
        leader.SetLockOnTarget(target);
        RunFrame(false);
        values.push_back(leader.m_headAct[kHeadCurX]);
    }
    return values;
}

TEST_F(LeaderLookProgram, theHeadTurnsTowardItsTargetStepByStepAndDriftsBackOnceTheTargetIsBehind) {
    CActPlayable* leader = StartPlay();
    ASSERT_NE(leader, nullptr) << m_log.Text();
    EXPECT_NEAR(leader->m_headAct[3], kHeadLimit, 1e-6f) << "the leader's head-act row is loaded";
    EXPECT_NEAR(leader->m_headAct[8], 1.0f / sampledata::kSampleHeadFollowFrames, 1e-6f);
    EXPECT_TRUE(leader->m_lookAt.IsActive()) << "the eye look-at is set up at activation";
    // In play the light keeps its angle to the play camera's view, as the render worker drew it.
    RunFrame(false);
    const GlobalLightValues& light = GlobalLight::GetDrawn();
    ASSERT_NE(light.m_pFollow, nullptr);
    Vector4 eye;
    Vector4 at;
    light.m_pFollow->GetEye(&eye, false);
    light.m_pFollow->GetTarget(&at, false);
    Vector4 expected;
    ASSERT_TRUE(GlobalLight::FollowDirectionOf(at.x - eye.x, at.z - eye.z, light.m_Rotation.x, light.m_Rotation.y,
                                               &expected));
    const Vector4 drawn = GetDrawShaderParams().Get(&ShaderGroupColor::m_LightDirection);
    EXPECT_NEAR(drawn.x, expected.x, 1e-4f);
    EXPECT_NEAR(drawn.y, expected.y, 1e-4f);
    EXPECT_NEAR(drawn.z, expected.z, 1e-4f);
    std::vector<CActCharacter*> others = Opponents(*leader);
    ASSERT_FALSE(others.empty());
    CActCharacter* target = others.front();
    const auto watch = [&](int frames, float side, float ahead) { return Watch(*leader, target, frames, side, ahead); };

    // The target behind, outside the head's cone: whatever the head looked at in the intro, it comes back
    // to the centre.
    const std::vector<float> centred = watch(60, 0.0f, -2.5f);
    EXPECT_NEAR(centred.back(), 0.0f, 0.01f);
    EXPECT_NEAR(HeadTurn(*leader), 0.0f, 0.02f);

    // The target to the leader's left: the head follows a tenth of the way each update, however many
    // parts run the head's callback, up to the row's limit.
    const std::vector<float> turning = watch(40, 2.0f, 3.0f);
    EXPECT_GT(turning[0], 0.02f);
    EXPECT_LT(turning[0], 0.08f) << "one step of a tenth, not one per part";
    EXPECT_GT(turning[1], turning[0]);
    EXPECT_NEAR(turning.back(), kHeadLimit, 0.01f) << "turned as far as the row lets it";
    EXPECT_GT(HeadTurn(*leader), 0.1f) << "the drawn head faces left of the neck";
    EXPECT_EQ(leader->m_lookAt.m_pTarget, target) << "the eyes follow the same target";

    // The target steps behind: outside the cone the head drifts back at the same rate.
    const std::vector<float> back = watch(60, 0.0f, -2.5f);
    EXPECT_LT(back[0], turning.back());
    EXPECT_GT(back[0], 0.1f) << "drifts, does not jump";
    EXPECT_NEAR(back.back(), 0.0f, 0.01f);
    EXPECT_NEAR(HeadTurn(*leader), 0.0f, 0.02f);
    AppExit();
}

// A row without limits never turns the head; one without follow frames (rate 1.0) jumps to its limit.
TEST_F(LeaderLookProgram, aRowWithoutLimitsNeverTurnsAndOneWithoutFollowFramesJumps) {
    CActPlayable* leader = StartPlay();
    ASSERT_NE(leader, nullptr) << m_log.Text();
    std::vector<CActCharacter*> others = Opponents(*leader);
    ASSERT_FALSE(others.empty());
    CActCharacter* target = others.front();
    const auto watch = [&](int frames, float side, float ahead) { return Watch(*leader, target, frames, side, ahead); };
    ASSERT_NEAR(watch(60, 0.0f, -2.5f).back(), 0.0f, 0.01f) << "centred first";
    float limits[4];
    for (int i = 0; i < 4; ++i) {
        limits[i] = leader->m_headAct[kHeadMinX + i];
        leader->m_headAct[kHeadMinX + i] = 0.0f;
    }
    for (const float x : watch(20, 2.0f, 3.0f)) {
        EXPECT_NEAR(x, 0.0f, 1e-3f) << "no limits, no turn";
    }
    EXPECT_NEAR(HeadTurn(*leader), 0.0f, 0.02f);
    for (int i = 0; i < 4; ++i) {
        leader->m_headAct[kHeadMinX + i] = limits[i];
    }
    leader->m_headAct[kHeadFollow] = 1.0f;
    const std::vector<float> jumped = watch(2, 2.0f, 3.0f);
    EXPECT_NEAR(jumped[0], kHeadLimit, 0.01f) << "at the limit in one update";
    EXPECT_GT(HeadTurn(*leader), 0.1f);
    AppExit();
}

const Vyxlib::CRuv* FaceMotion(const CActPlayable& leader) {
    const CastAnimPlay* play = leader.GetPartsAnimPlay(leader.GetFacePart());
    return play != nullptr ? play->pMotion : nullptr;
}

const Vyxlib::CRuv* Named(const char* name) {
    const FileId own = 10065;
    return CResManager::GetRuv(own, CResManager::GetRuvIndex(own, name));
}

TEST_F(LeaderLookProgram, theFacePlaysTheHeadActOfWhatTheLeaderDoes) {
    CActPlayable* leader = StartPlay();
    ASSERT_NE(leader, nullptr) << m_log.Text();
    RunFrame(false);
    EXPECT_EQ(leader->m_HeadActKind, 0) << "idle";
    EXPECT_EQ(FaceMotion(*leader), Named("pl00_headact_00"));
    ASSERT_EQ(leader->GetRole().GetBreakState(), 0);
    leader->SetFace(1);
    EXPECT_EQ(FaceMotion(*leader), Named("pl00_headact_00")) << "no event face in the role's state 0";
    // The face takes the body's eyes and jaw each update, whatever its own motion posed there.
    for (const char* joint : {"eye_R", "eye_L", "jaw"}) {
        const Matrix44* body = actiontest::MotionPose(*leader, leader->GetBodyPart(), joint);
        Matrix44* face = actiontest::MotionPose(*leader, leader->GetFacePart(), joint);
        ASSERT_NE(body, nullptr) << joint;
        ASSERT_NE(face, nullptr) << joint;
        face->m[3][1] += 5.0f;
        RunFrame(false);
        EXPECT_TRUE(actiontest::SameMatrix(*face, *body)) << joint;
    }

    // Struck: between frames, as a hit's reaction does on the leader's job.
    leader->SetAction(kActDamage, 5);
    EXPECT_EQ(leader->m_HeadActKind, 3);
    EXPECT_EQ(FaceMotion(*leader), Named("pl00_headact_03"));
    RunFrame(false);
    leader->SetAction(kActDamage, 12);
    EXPECT_EQ(leader->m_HeadActKind, 1) << "lying hurt";
    EXPECT_EQ(FaceMotion(*leader), Named("pl00_headact_01"));
    RunFrame(false);

    // A worse costume break embarrasses the face; it holds through the next actions for 180 units.
    // The hold is game time: a loaded machine's long frames each take several units of it.
    ASSERT_TRUE(leader->SetCosBreak(4));
    float held = 0.0f;
    bool embarrassed = false;
    for (int frames = 0; frames < 1600 && held < 400.0f && (!embarrassed || leader->m_HeadActKind == 4); ++frames) {
        RunFrame(false);
        if (embarrassed) {
            held += Vyxlib::GetGameTime().scaledFactor;
        }
        embarrassed = embarrassed || leader->m_HeadActKind == 4;
        if (frames == 5) {
            EXPECT_EQ(FaceMotion(*leader), Named("pl00_headact_04"));
            leader->SetAction(kActStand, 0);
            EXPECT_EQ(leader->m_HeadActKind, 4) << "an action change keeps the embarrassed face";
        }
    }
    EXPECT_TRUE(embarrassed);
    EXPECT_GT(held, 150.0f);
    EXPECT_LT(held, 400.0f);
    EXPECT_EQ(leader->m_HeadActKind, 0);
    EXPECT_EQ(FaceMotion(*leader), Named("pl00_headact_00"));

    // Mended to a lesser stage the face plays nothing; in state 1 an event face the sample's motions
    // lack plays nothing either.
    ASSERT_TRUE(leader->GetRole().SetCosBreakLevel(1));
    for (int frames = 0; frames < 10 && leader->GetRole().GetBreakState() != 1; ++frames) {
        RunFrame(false);
    }
    RunFrame(false);
    ASSERT_EQ(leader->GetRole().GetBreakState(), 1);
    EXPECT_EQ(leader->m_HeadActKind, 0) << "a falling stage plays nothing";
    EXPECT_EQ(FaceMotion(*leader), Named("pl00_headact_00"));
    ASSERT_EQ(Named("pl00_ct_face_01"), nullptr);
    leader->SetFace(1);
    EXPECT_EQ(FaceMotion(*leader), Named("pl00_headact_00"));
    AppExit();
}

} // namespace
