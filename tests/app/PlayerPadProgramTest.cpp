// The party's leader fought at the pad on the sample stage through the running program (the real frame
// loop, sample data, the smallest screen, 15 frames a second): its combo hits raise its score until it
// gains a level, which the HUD's level-up display shows and which fills its heat stock; then LB asks for
// the transformation, whose cut-in starts the transformation event under the stream camera a second
// later, and the leader plays on transformed.
#include "Engine/Motion/BlendRuvInstance.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/GlobalLight.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/ActionHud.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Ui/Hud/BattleHud.h"
#include "tests/app/FacePose.h"
#include "tests/app/PadStageProgram.h"
#include "tests/app/TableCutinEntry.h"
#include "tests/support/InOrder.h"
#include "tools/sampledata/SampleCutin.h"
#include "tools/sampledata/SampleCharacter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using PlayerPadProgram = PadStageProgram;

// The mission select's stand-in with the character of the second form leading the party.
class FormLeaderStandIn : public actiontest::MissionSelectStandIn<MENU_EXIT_MISSION, 8> {
public:
    std::uint32_t Init() override {
        const std::uint32_t state = MissionSelectStandIn::Init();
        GetPlayWork().party[0] = sampledata::kSampleFormChara;
        return state;
    }
};

class FormLeaderPadProgram : public PadStageProgram {
protected:
    FormLeaderPadProgram() : PadStageProgram([]() -> Vyxlib::CTask* { return new FormLeaderStandIn; }) {}

    void Idle() {
        m_pad.Steer({});
        Frame();
    }
};

// A stage that stays in play whatever falls on it.
class FinishPadProgram : public PadStageProgram {
protected:
    FinishPadProgram()
        : PadStageProgram([]() -> Vyxlib::CTask* { return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION, 8>; }) {}

    // An enemy of a player's body lent `ahead` in front of the leader; its physics is built and it is
    // switched on as a group's entrance does (between frames, both workers waiting).
    CActPlayable* LendBody(const CActCharacter& leader, float ahead) {
        CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
        Vector4 at;
        leader.GetPos(&at);
        EnemyAppearRecord record;
        record.CharaId = 0;
        record.Pos = {at.x, at.y, at.z + ahead, 1.0f};
        record.Dir = {0.0f, 0.0f, -1.0f, 0.0f};
        record.AppearMode = 4;
        if (enemies->Appear(record, 1, false) == nullptr) {
            return nullptr;
        }
        CActPlayable* bodies[kEnemyPlayableNum] = {};
        for (int f = 0; f < 60 && enemies->ListPlayableEnemies(bodies, false) == 0; ++f) {
            Idle();
        }
        if (bodies[0] == nullptr) {
            return nullptr;
        }
        (void)enemies->CreateAnimInfo();
        for (int f = 0; f < 300 && enemies->IsAnimInfoRunning(); ++f) {
            enemies->WaitAnimInfo(false);
            Idle();
        }
        return bodies[0]->IsUpdateEnable() ? bodies[0] : nullptr;
    }
    void Idle() {
        m_pad.Steer({});
        Frame();
    }
};

// The world position of joint `joint` of `part`.
Vector4 JointAt(const CActPlayable& chara, std::int32_t part, std::int32_t joint) {
    Matrix44 m;
    chara.GetJointMatrix(&m, part, joint, false);
    return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
}

float Apart(const Vector4& a, const Vector4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

constexpr float kPi = 3.14159265f;

float Wrap(float a) {
    while (a > kPi) {
        a -= 2.0f * kPi;
    }
    while (a < -kPi) {
        a += 2.0f * kPi;
    }
    return a;
}

// The yaw of a direction about the vertical axis, as the camera's yaw is measured.
float YawOf(const Vector4& d) {
    return std::atan2(d.x, d.z);
}

TEST_F(PlayerPadProgram, fightingGainsALevelOnTheHudAndLBTransformsTheLeader) {
    ASSERT_TRUE(StartOnStage()) << Log();
    auto* hud = dynamic_cast<CBattleHud*>(&GetActionHud());
    ASSERT_NE(hud, nullptr);
    auto* leader = dynamic_cast<CActPlayable*>(Leader());
    ASSERT_NE(leader, nullptr);
    const std::int32_t startLevel = leader->m_level;
    ASSERT_EQ(leader->GetHeatStock(), 0) << "the stock is empty at the start";

    // Fight the nearest enemy until a level is gained.
    int frame = 0;
    for (; frame < 2400 && leader->m_level == startLevel; ++frame) {
        Vector4 at;
        leader->GetPos(&at);
        const CActCharacter* enemy = valkor::test::NearestEnemy(at);
        ASSERT_NE(enemy, nullptr) << "an enemy stands until the level is gained";
        m_pad.Fight(at, *enemy, frame);
        Frame();
    }
    ASSERT_GT(leader->m_level, startLevel) << "the combo hits' score gains a level; score " << leader->GetScore();
    const std::int32_t* digits = hud->Ctrl().LevelUp().GetDigitPictures();
    const std::int32_t shownLevel = leader->m_level;
    EXPECT_TRUE(hud->Ctrl().LevelUp().IsActive()) << "the level-up display opens";
    EXPECT_EQ(digits[2], kHudDigitPicture + shownLevel % 10) << "the new level's ones";
    EXPECT_EQ(digits[3], kHudDigitPicture + (shownLevel + 1) % 10) << "the next one's";
    EXPECT_GT(leader->GetHeatStock(), 0) << "the level's row fills the stock";

    // Let go of the enemy, wait for the combo's end, then LB.
    for (int f = 0; f < 40; ++f) {
        m_pad.Steer({});
        Frame();
        if (f == 4) {
            Shot("player_pad_level_up");
        }
    }
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    ASSERT_NE(cameras, nullptr);
    bool asked = false;
    for (int f = 0; f < 120 && !asked; ++f) {
        m_pad.Press(platform::input::kXInputLeftShoulder, f);
        Frame();
        asked = leader->GetCutinDelayTime() > 0.0f || leader->IsAction(kActScript, 7);
    }
    ASSERT_TRUE(asked) << "LB asks for the transformation; action (" << leader->m_actKind << ", "
                       << leader->m_actNo << "), stock " << leader->GetHeatStock() << "\n"
                       << Log();
    int eventFrames = 0;
    int streamFrames = 0;
    int ownJaw = 0;
    bool shot = false;
    for (int f = 0; f < 400 && (eventFrames == 0 || leader->IsAction(kActScript, 7)); ++f) {
        m_pad.Steer({});
        Frame();
        if (!leader->IsAction(kActScript, 7)) {
            continue;
        }
        ++eventFrames;
        std::uint32_t kind = 0;
        cameras->GetCamera(&kind);
        if (kind == CAMERA_KIND_STREAM) {
            ++streamFrames;
            if (!shot && streamFrames == 4) {
                Shot("player_pad_transformation");
                shot = true;
            }
            // Under its camera the transformation's face keeps its own jaw: nudged, it is not the body's.
            Matrix44* jaw = actiontest::MotionPose(*leader, leader->GetFacePart(), "jaw");
            const Matrix44* bodyJaw = actiontest::MotionPose(*leader, leader->GetBodyPart(), "jaw");
            if (streamFrames == 3 && leader->IsEventCamera() && jaw != nullptr && bodyJaw != nullptr) {
                ownJaw = 1;
                jaw->m[3][1] += 5.0f;
            } else if (ownJaw == 1 && leader->IsEventCamera()) {
                ownJaw = 2;
                EXPECT_FALSE(actiontest::SameMatrix(*jaw, *bodyJaw)) << "the event's own face";
            }
        }
    }
    EXPECT_TRUE(Logged("CutinField: start 7")) << Log();
    EXPECT_GT(eventFrames, 0) << "the transformation event plays";
    EXPECT_GT(streamFrames, 0) << "under the stream camera";
    EXPECT_EQ(ownJaw, 2) << "the face's jaw was looked at under the event camera";
    EXPECT_FALSE(leader->IsAction(kActScript, 7)) << "and ends";
    EXPECT_EQ(leader->GetRole().GetCostumeSet(), 1) << "transformed";
    EXPECT_GT(leader->GetVitality(), 0.0f);
    Stop();
}

// The light follows the play camera: turned at the pad by a quarter, the drawn light turns with it and
// comes down as steeply, so the leader is lit alike from both sides.
TEST_F(PlayerPadProgram, theLightTurnsWithThePlayCameraTurnedAtThePad) {
    ASSERT_TRUE(StartOnStage()) << Log();
    for (int f = 0; f < 20; ++f) {
        m_pad.Steer({});
        Frame();
    }
    ASSERT_NE(GlobalLight::GetDrawn().m_pFollow, nullptr) << "the stage sets its camera for the light";
    const float cameraBefore = valkor::test::PlayCameraYaw();
    const Vector4 lightBefore = GlobalLight::GetDrawn().m_FollowDirection;
    Shot("player_pad_light_before");
    float turned = 0.0f;
    for (int f = 0; f < 300 && std::fabs(turned) < 0.5f * kPi; ++f) {
        platform::input::XInputState state;
        state.thumbRX = 24000;
        m_pad.Steer(state);
        Frame();
        turned = Wrap(valkor::test::PlayCameraYaw() - cameraBefore);
    }
    // Let the camera settle, stick released.
    for (int f = 0; f < 30; ++f) {
        m_pad.Steer({});
        Frame();
    }
    turned = Wrap(valkor::test::PlayCameraYaw() - cameraBefore);
    ASSERT_GT(std::fabs(turned), 0.4f * kPi) << "the right stick turns the play camera";
    const Vector4 lightAfter = GlobalLight::GetDrawn().m_FollowDirection;
    Shot("player_pad_light_after");
    EXPECT_NEAR(Wrap(YawOf(lightAfter) - YawOf(lightBefore)), turned, 0.02f) << "the light keeps its angle to the view";
    EXPECT_NEAR(lightAfter.y, lightBefore.y, 1e-4f) << "and comes down as steeply";
    EXPECT_LT(lightAfter.y, 0.0f);
    Stop();
}

// A pad player held in kachidoki mode (as a script holds it) that fells an enemy of a player's body
// plays the pair finish on itself with the body as its partner, under the finish's own camera; at its
// end the partner plays its defeat, and a partner torn to the last stage counts a costume break.
TEST_F(FinishPadProgram, aKachidokiFinishOnABodyTornToTheLastStageCountsACostumeBreakAtItsEnd) {
    ASSERT_TRUE(StartOnStage()) << Log();
    auto* leader = dynamic_cast<CActPlayable*>(Leader());
    ASSERT_NE(leader, nullptr);
    CActPlayable* body = LendBody(*leader, 2.0f);
    ASSERT_NE(body, nullptr) << Log();
    ASSERT_FALSE(body->IsPadBrain());
    ASSERT_TRUE(body->SetCosBreak(4));
    for (int f = 0; f < 10 && body->GetCosBreakStage() != 4; ++f) {
        Idle();
    }
    ASSERT_EQ(body->GetCosBreakStage(), 4) << "the role takes the last stage a few sync walks later";
    // One blow fells it.
    body->SetVitality(1.0f);
    leader->SetKachidokiForced(true);
    ASSERT_TRUE(leader->IsKachidokiMode());

    bool started = false;
    for (int f = 0; f < 900 && !started; ++f) {
        Vector4 at;
        leader->GetPos(&at);
        m_pad.Fight(at, *body, f);
        Frame();
        started = Logged("CutinField: start 38");
    }
    ASSERT_TRUE(started) << "body vitality " << body->GetVitality() << "\n" << Log();
    EXPECT_LE(body->GetVitality(), 0.0f);
    const std::uint32_t breaks = CGameCom::GetProgressCounter(ProgressCounter::kCostumeBreak);
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    ASSERT_NE(cameras, nullptr);
    int finishFrames = 0;
    int streamFrames = 0;
    bool ended = false;
    for (int f = 0; f < 600 && !ended; ++f) {
        m_pad.Steer({});
        Frame();
        if (leader->IsAction(kActScript, 38)) {
            ++finishFrames;
            std::uint32_t kind = 0;
            cameras->GetCamera(&kind);
            streamFrames += kind == CAMERA_KIND_STREAM ? 1 : 0;
            if (streamFrames == 4) {
                Shot("player_pad_pair_finish");
            }
            EXPECT_EQ(CGameCom::GetProgressCounter(ProgressCounter::kCostumeBreak), breaks) << "not before its end";
        } else {
            ended = finishFrames > 0;
        }
    }
    ASSERT_TRUE(ended) << Log();
    // The end asks for the partner's cut-in; the next sync walk starts it.
    for (int f = 0; f < 3; ++f) {
        Idle();
    }
    EXPECT_GT(streamFrames, 0) << "the finish plays under its camera";
    EXPECT_EQ(CGameCom::GetProgressCounter(ProgressCounter::kCostumeBreak), breaks + 1) << Log();
    EXPECT_TRUE(valkor::test::InOrder(Log(), {"CutinField: start 38", "CutinField: end 38", "CutinField: start 17"}))
        << "the partner's defeat follows";
    EXPECT_TRUE(leader->IsKachidokiMode()) << "a held mode outlasts the finish";
    leader->SetKachidokiForced(false);
    Stop();
}

// The leader of the second form fights in a style of its own from the start: once it has scored a rank
// (1000), LB held with X starts the first secret art at the pad, which pays a stock and hands the show to
// its cut-in, whose charge event then plays.
TEST_F(FormLeaderPadProgram, aRankedScoreLetsLBWithXStartTheFirstSecretArt) {
    ASSERT_TRUE(StartOnStage()) << Log();
    auto* leader = dynamic_cast<CActPlayable*>(Leader());
    ASSERT_NE(leader, nullptr);
    ASSERT_EQ(leader->GetCharaId(), sampledata::kSampleFormChara);
    for (int f = 0; f < 4; ++f) {
        m_pad.Steer({});
        Frame();
    }
    EXPECT_EQ(leader->GetRole().GetForm(), 1);
    EXPECT_EQ(leader->GetStyle(), 1) << "the second form's style";
    const std::int32_t layer = leader->GetPartIndexByKind(3);
    EXPECT_TRUE(leader->IsPartsCreated(layer) && leader->IsPartsVisible(layer)) << "its costume layer is shown";

    // A rank's score (a hundred combo hits: several minutes of fighting) through the player's own scoring,
    // which gains the levels that fill the stock.
    leader->AddScore(1000);
    ASSERT_GE(leader->GetScore(), 1000);
    for (int f = 0; f < 10; ++f) {
        m_pad.Steer({});
        Frame();
    }
    const std::int32_t stock = leader->GetHeatStock();
    ASSERT_GT(stock, 0) << "the levels gained filled the stock";
    bool started = false;
    for (int f = 0; f < 120 && !started; ++f) {
        platform::input::XInputState state;
        state.buttons = platform::input::kXInputLeftShoulder;
        if (f % 2 == 0) {
            state.buttons |= platform::input::kXInputX;
        }
        m_pad.Steer(state);
        Frame();
        started = Logged("CutinField: start 8");
    }
    ASSERT_TRUE(started) << "action (" << leader->m_actKind << ", " << leader->m_actNo << "), stock "
                         << leader->GetHeatStock() << "\n"
                         << Log();
    EXPECT_EQ(leader->GetHeatStock(), stock - 1) << "one stock paid";
    bool charged = false;
    for (int f = 0; f < 200 && !charged; ++f) {
        m_pad.Steer({});
        Frame();
        charged = leader->GetEventNo() == 8;
    }
    EXPECT_TRUE(charged) << "the cut-in plays the charge event";
    Shot("player_pad_secret_art");
    Stop();
}

// Character 29's costume layer hangs on the body's "offset"; while a table performance holds the event
// camera it is let go for the matrix update and keeps its own place, and it hangs on again after.
TEST_F(FormLeaderPadProgram, underATablePerformancesCameraTheFormLeadersLayerKeepsItsOwnPlace) {
    ASSERT_TRUE(StartOnStage()) << Log();
    auto* leader = dynamic_cast<CActPlayable*>(Leader());
    ASSERT_NE(leader, nullptr);
    ASSERT_TRUE(actiontest::BindTableEntry([this] { Idle(); })) << Log();
    CActCharacter* held = nullptr;
    for (int f = 0; f < 600 && held == nullptr; ++f) {
        Idle();
        Vector4 at;
        leader->GetPos(&at);
        held = valkor::test::NearestEnemy(at);
    }
    ASSERT_NE(held, nullptr) << "the sample mission brings an enemy in";
    const std::int32_t layer = leader->GetPartIndexByKind(3);
    const std::int32_t body = leader->GetBodyPart();
    const std::int32_t offset = leader->GetJointIndexByName(body, "offset");
    ASSERT_TRUE(leader->IsPartsCreated(layer));
    ASSERT_GE(offset, 0);
    const auto hung = [&] { return Apart(JointAt(*leader, layer, 0), JointAt(*leader, body, offset)); };
    EXPECT_LT(hung(), 1e-3f) << "in play the layer hangs on the body";

    // Between frames both workers wait: the flying special's hold is set and let go here.
    const std::int32_t event = sampledata::kSampleTableCutinEvent;
    leader->m_pHishouTarget = held;
    const bool started = leader->StartGroupCutin(held, event);
    leader->m_pHishouTarget = nullptr;
    ASSERT_TRUE(started);
    int underCamera = 0;
    int loose = 0;
    bool played = false;
    bool ended = false;
    for (int f = 0; f < 600 && !ended; ++f) {
        Idle();
        if (!leader->IsAction(kActScript, event)) {
            ended = played;
            continue;
        }
        played = true;
        if (leader->IsEventCamera() && leader->IsPartsVisible(layer)) {
            ++underCamera;
            loose += hung() > 0.3f ? 1 : 0;
        }
    }
    ASSERT_TRUE(ended) << "the performance ends";
    EXPECT_GT(underCamera, 10) << "the performance holds the event camera with the layer shown";
    EXPECT_EQ(loose, underCamera) << "the layer keeps its own place the whole time";
    for (int f = 0; f < 5; ++f) {
        Idle();
    }
    EXPECT_LT(hung(), 1e-3f) << "and hangs on again";
    actiontest::UnbindTableEntry();
    Stop();
}

// The stick towards `to` from `from` under the play camera, with `buttons` held.
platform::input::XInputState Toward(const Vector4& from, const Vector4& to, std::uint16_t buttons) {
    platform::input::XInputState state;
    const float angle = std::atan2(to.x - from.x, to.z - from.z) - valkor::test::PlayCameraYaw();
    state.thumbLX = static_cast<std::int16_t>(-std::sin(angle) * 32000.0f);
    state.thumbLY = static_cast<std::int16_t>(std::cos(angle) * 32000.0f);
    state.buttons = buttons;
    return state;
}

// Jumping at the stage's wall with B held in the air, the form leader clings to it: the cling's slope
// blend hands the body's weights to its costume layer.
TEST_F(FormLeaderPadProgram, clingingToAWallTheLeadersLayerTakesTheBodysSlopeWeights) {
    ASSERT_TRUE(StartOnStage()) << Log();
    auto* leader = dynamic_cast<CActPlayable*>(Leader());
    ASSERT_NE(leader, nullptr);
    for (int f = 0; f < 4; ++f) {
        Idle();
    }
    const std::int32_t layer = leader->GetPartIndexByKind(3);
    ASSERT_TRUE(leader->IsPartsCreated(layer));
    CBlendRuvInstance* layerMotion = leader->GetPartsRecord(layer)->motion;
    ASSERT_NE(layerMotion, nullptr);
    const auto weights = [&] {
        return std::array<std::uint32_t, 3>{layerMotion->GetMainWeight(), layerMotion->GetBlendWeight(0),
                                            layerMotion->GetBlendWeight(1)};
    };
    // Between frames: three metres short of the north wall, facing it.
    leader->SetPos(Vector4{0.0f, 0.0f, 17.0f, 1.0f});
    leader->SetRotation(Vector4{0.0f, 0.0f, 0.0f, 0.0f});
    Idle();
    const Vector4 beyond{0.0f, 1.0f, 25.0f, 1.0f};
    const std::array<std::uint32_t, 3> nudged{7, 50, 43};
    bool clung = false;
    for (int f = 0; f < 60 && !clung; ++f) {
        // Anything but the cling's copy leaves the layer as nudged here.
        layerMotion->SetMainWeight(nudged[0]);
        layerMotion->SetBlendWeight(0, nudged[1]);
        layerMotion->SetBlendWeight(1, nudged[2]);
        Vector4 at;
        leader->GetPos(&at);
        // B tapped jumps; held in the air it asks for the cling.
        m_pad.Steer(Toward(at, beyond, f == 1 ? 0 : platform::input::kXInputB));
        Frame();
        clung = leader->IsAction(kActWall, 0);
    }
    ASSERT_TRUE(clung) << "action (" << leader->m_actKind << ", " << leader->m_actNo << ")";
    const std::array<std::uint32_t, 3> body{static_cast<std::uint32_t>(leader->m_slopeWeight[0]),
                                            static_cast<std::uint32_t>(leader->m_slopeWeight[1]),
                                            static_cast<std::uint32_t>(leader->m_slopeWeight[2])};
    EXPECT_NE(body, nudged);
    EXPECT_EQ(weights(), body) << "the layer leans as the body does";
    Idle();
    Shot("player_pad_wall_cling");
    Stop();
}

} // namespace
