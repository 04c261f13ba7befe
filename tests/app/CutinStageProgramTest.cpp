// A stage cut-in on the sample stage through the real frame loop: the transformation started on the
// leader in play stands it at the stage's origin on the cut-in background (9226, four models) with the
// stage field hidden and the other characters frozen, draws a frame unlike the play before it, and once
// it ends the leader is back where it stood, the field shown and the world moving. With VALKOR_SHOT_DIR
// set the cut-in's frame is saved for a person to look at. The skip button before the 20-frame timer has
// run out is ignored; after it the screen fades out and the cut-in ends.
#include "Game/Cutin/CutinField.h"
#include "Game/Obj/Field/Field.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Scene/GameActionScene.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/RoadPad.h"
#include "tests/app/StagePadProgram.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kFrameCap = 3000;

class CutinStageProgram : public StagePadProgram {
protected:
    CutinStageProgram() : StagePadProgram(kFrameCap) {}
};

float Distance(const Vector4& a, const Vector4& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

TEST_F(CutinStageProgram, theTransformationPlaysAtTheOriginOnItsBackgroundAndPutsTheStageBack) {
    ASSERT_TRUE(StartToPlay(kFrameCap)) << Log();
    CutinField* cutins = CutinField::GetActive();
    CActPlayable* leader = CPlayerCtrl::GetInstance()->GetPlayable(0);
    const CFieldCtrl* fields = CFieldCtrl::GetActive();
    ASSERT_TRUE(cutins != nullptr && leader != nullptr && fields != nullptr && fields->GetCurrent() != nullptr);
    const CField* field = fields->GetCurrent();
    // The leader starts near the origin: it is put a few steps away first.
    Vector4 stood;
    leader->GetPos(&stood);
    leader->SetPos(Vector4{3.0f, stood.y, 4.0f, 1.0f});
    // It lands and settles before the cut-in.
    for (int n = 0; n < 60; ++n) {
        Frame();
    }
    leader->GetPos(&stood);
    ASSERT_GT(Distance(stood, Vector4{0.0f, 0.0f, 0.0f, 1.0f}), 1.0f) << "the leader stands away from the origin";
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> play = readback::ReadBackBuffer(&width, &height);

    cutins->StartCutin(7, leader, nullptr, 0, nullptr, false, false, false, 0);
    // Where it stands as the set-up frames run, until the stage step moves it.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (cutins->GetStep() < 3) {
                leader->GetPos(&stood);
            }
            return cutins->GetShowingId() == 7 && cutins->AreSoundsStarted();
        },
        600))
        << Log();
    // The fade-in of the cut-in and its first motion frames.
    for (int n = 0; n < 40; ++n) {
        Frame();
    }
    ASSERT_EQ(cutins->GetShowingId(), 7);
    Vector4 at;
    leader->GetPos(&at);
    EXPECT_LT(Distance(at, Vector4{0.0f, 0.0f, 0.0f, 1.0f}), 0.01f) << "the caster stands at the origin";
    EXPECT_FALSE(field->IsDrawEnable() || field->IsDrawable()) << "the stage field is hidden";
    EXPECT_EQ(cutins->GetWorkState(), CutinField::kWorkShown);
    EXPECT_EQ(cutins->GetWorkCast().GetPartsNum(), 4) << "the background from 9226";
    if (const CActCharacter* enemy = valkor::test::NearestEnemy(stood)) {
        EXPECT_FALSE(enemy->IsUpdateEnable()) << "the other characters are frozen";
    }
    const std::vector<std::uint8_t> shown = readback::ReadBackBuffer(&width, &height);
    readback::SaveShot("cutin_stage", shown, width, height);
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    EXPECT_GT(readback::LitPixels(shown), pixels / 2) << "the backdrop fills the view";
    EXPECT_GT(readback::ChangedPixels(play, shown), pixels / 2) << "the cut-in is not the play's view";

    ASSERT_TRUE(RunUntil([cutins] { return !cutins->IsCutin(); }, 1200)) << Log();
    leader->GetPos(&at);
    // (In the stage step's frame its own update still moves it, by under a tenth, before it is saved.)
    EXPECT_LT(Distance(at, stood), 0.1f) << "back where it stood: " << at.x << " " << at.y << " " << at.z;
    EXPECT_TRUE(field->IsDrawEnable() && field->IsDrawable());
    EXPECT_TRUE(leader->IsUpdateEnable());
}

// The skip (the pad's circle, B on the XInput pad) of a stage cut-in.
TEST_F(CutinStageProgram, theSkipIsIgnoredBeforeItsTimerAndFadesOutAfterIt) {
    ASSERT_TRUE(StartToPlay(kFrameCap)) << Log();
    CutinField* cutins = CutinField::GetActive();
    CActPlayable* leader = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_TRUE(cutins != nullptr && leader != nullptr);
    cutins->StartCutin(7, leader, nullptr, 0, nullptr, false, false, false, 0);
    const auto motionFrame = [leader] { return leader->GetAnimFrame(leader->GetBodyPart()); };
    // Early: the motion is past its first frames but the timer still runs.
    ASSERT_TRUE(RunUntil([&] { return cutins->GetStep() == 4 && motionFrame() >= 4.0f; }, 600)) << Log();
    ASSERT_GT(cutins->GetSkipTimer(), 0.0f) << "the timer outlasts the motion's first frames";
    Hold(platform::input::kXInputB);
    EXPECT_FALSE(cutins->IsSkipped()) << "ignored while the timer runs";
    EXPECT_EQ(cutins->GetShowingId(), 7);
    ASSERT_TRUE(RunUntil([cutins] { return cutins->GetSkipTimer() <= 0.0f; }, 200));
    ASSERT_EQ(cutins->GetShowingId(), 7) << "the cut-in outlasts its skip timer";
    Hold(platform::input::kXInputB);
    EXPECT_TRUE(cutins->IsSkipped()) << "the fade-out starts";
    int frames = 0;
    while (cutins->IsCutin() && frames++ < 200) {
        Frame();
    }
    EXPECT_FALSE(cutins->IsCutin()) << "the skipped cut-in ends once the fade is out";
    EXPECT_GT(frames, 1) << "it fades first";
}

// A cut-in queued in play leaves play for its phase: the back camera moves to its caster, the cut-in
// plays from there, and play goes on once it has ended.
TEST_F(CutinStageProgram, aQueuedCutinMovesTheCameraToItsCasterFirst) {
    ASSERT_TRUE(StartToPlay(kFrameCap)) << Log();
    auto* scene = dynamic_cast<CGameActionScene*>(sMsnWrk.stage);
    CutinField* cutins = CutinField::GetActive();
    CActPlayable* leader = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_TRUE(scene != nullptr && cutins != nullptr && leader != nullptr);
    const CBackCamera& back = scene->Work().cameraCtrl.m_BackCamera;
    cutins->RequestCutin(7, leader);
    ASSERT_TRUE(cutins->HasCutinRequest());
    ASSERT_TRUE(RunUntil([scene] { return scene->GetPhase() == PLAY_PHASE_CUTIN; }, 60)) << Log();
    bool moved = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            moved = moved || !back.IsPointMoveIdle();
            return cutins->GetShowingId() == 7;
        },
        300))
        << Log();
    EXPECT_TRUE(moved) << "the camera went to the caster before the cut-in";
    EXPECT_FALSE(cutins->HasCutinRequest());
    ASSERT_TRUE(RunUntil([scene] { return scene->GetPhase() == PLAY_PHASE_UPDATE; }, 1500)) << Log();
    EXPECT_FALSE(cutins->IsCutin());
    EXPECT_TRUE(RunUntil([&back] { return back.IsPointMoveIdle(); }, 120)) << "the camera comes back";
}

} // namespace
