// The party's leader transforms on the sample stage through the real frame loop (update worker, sync
// walk, render worker): the transformation's cut-in starts its event, whose camera motion takes the
// stage's camera inside its window with the brains stopped, and gives the play camera back before the
// event ends, with the brains running again. The cut-in table's first performance, started as the
// leader's group finishing cut-in on a stage enemy held by its flying special, plays the same road: its
// entry's body motion in place of an action, its camera motion streamed, and the pad player goes on
// playing after it.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Obj/CastCtrlBase.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/LeaderOnStage.h"
#include "tests/app/TableCutinEntry.h"
#include "tools/sampledata/SampleCutin.h"
#include "tools/sampledata/SamplePlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

class EventCameraProgram : public actiontest::LeaderOnStageProgram {
protected:
    static bool BindTableEntry() {
        return actiontest::BindTableEntry([] { RunFrame(false); });
    }
    static void UnbindTableEntry() { actiontest::UnbindTableEntry(); }
};

// The first live enemy on the stage.
CActCharacter* AnEnemy() {
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    for (std::int32_t i = 0; enemies != nullptr && i < kEnemySlotNum; ++i) {
        CActCharacter* chara = enemies->GetActor(i);
        if (chara != nullptr && chara->IsActive() && chara->GetVitality() > 0.0f) {
            return chara;
        }
    }
    return nullptr;
}

float Flat(const Vector4& a, const Vector4& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(EventCameraProgram, theTransformationStreamsItsCameraInsideItsWindowAndGivesThePlayCameraBack) {
    CActPlayable* leader = StartPlay();
    ASSERT_NE(leader, nullptr) << m_log.Text();
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    ASSERT_NE(cameras, nullptr);
    // The play camera's picture before (VALKOR_SHOT_DIR keeps the grabs for a person to look at).
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> before = readback::ReadBackBuffer(&width, &height);
    readback::SaveShot("event_camera_before", before, width, height);
    std::vector<std::uint8_t> streamed;
    leader->AddHeatStock(1, false);
    leader->RequestTenshin();
    ASSERT_GT(leader->GetCutinDelayTime(), 0.0f) << "the transformation is asked for";

    int eventFrames = 0;
    int streamFrames = 0;
    int stoppedWhileStreaming = 0;
    bool playCameraInEvent = false;
    bool controlBackInEvent = false;
    float nearestEye = 1e9f;
    float farthestEye = 0.0f;
    float targetOff = 0.0f;
    float lastStreamFrame = -1.0f;
    bool ended = false;
    for (int frame = 0; frame < 900 && !ended; ++frame) {
        RunFrame(false);
        std::uint32_t kind = 0;
        const Vyxlib::CCamera* camera = cameras->GetCamera(&kind);
        if (!leader->IsAction(kActScript, 7)) {
            ended = eventFrames > 0;
            continue;
        }
        ++eventFrames;
        if (kind == CAMERA_KIND_STREAM) {
            ++streamFrames;
            stoppedWhileStreaming += IsCharaControlEnable() ? 0 : 1;
            lastStreamFrame = leader->GetMotFrame();
            Vector4 eye;
            Vector4 at;
            camera->GetEye(&eye, false);
            camera->GetTarget(&at, false);
            const float d = Flat(eye, leader->m_vPos);
            nearestEye = std::min(nearestEye, d);
            farthestEye = std::max(farthestEye, d);
            targetOff = std::max(targetOff, Flat(at, leader->m_vPos));
            if (streamFrames == 15) {
                streamed = readback::ReadBackBuffer(&width, &height);
                readback::SaveShot("event_camera_stream", streamed, width, height);
            }
        } else if (streamFrames > 0) {
            playCameraInEvent = true;
            controlBackInEvent = controlBackInEvent || IsCharaControlEnable();
        }
    }
    EXPECT_TRUE(m_log.Has("CutinField: start 7")) << m_log.Text();
    EXPECT_GT(eventFrames, 0) << "the transformation's event plays";
    EXPECT_GT(streamFrames, 10) << "its camera motion takes the stage's camera";
    EXPECT_EQ(stoppedWhileStreaming, streamFrames) << "no brain runs while the stream holds";
    EXPECT_GT(nearestEye, 2.5f) << "the eye swings round the leader at the motion's distance";
    EXPECT_LT(farthestEye, 3.5f);
    EXPECT_LT(targetOff, 0.5f) << "looking at the leader";
    EXPECT_GT(readback::ChangedPixels(before, streamed), before.size() / 4 / 5) << "the picture is another view";
    EXPECT_LE(lastStreamFrame, sampledata::kSampleTransformCameraWindow + 2.0f) << "only inside window A";
    EXPECT_TRUE(playCameraInEvent) << "the play camera is back before the event ends; event " << eventFrames
                                   << " frames, stream " << streamFrames << " up to frame " << lastStreamFrame;
    EXPECT_TRUE(controlBackInEvent) << "and the brains run again";
    ASSERT_TRUE(ended) << "the event ends";
    RunFrame(false);
    std::uint32_t kind = CAMERA_KIND_STREAM;
    cameras->GetCamera(&kind);
    EXPECT_EQ(kind, CAMERA_KIND_BACK);
    EXPECT_EQ(cameras->m_pTarget, leader) << "the camera follows the leader";
    EXPECT_EQ(leader->GetEventNo(), -1);
    EXPECT_EQ(leader->GetRole().GetCostumeSet(), 1) << "transformed";
    EXPECT_TRUE(IsCharaControlEnable());
    const std::vector<std::uint8_t> after = readback::ReadBackBuffer(&width, &height);
    readback::SaveShot("event_camera_after", after, width, height);
    // The sample's transformation action has no attribute window that transforms: the flag and its
    // time are set between frames as that window would set them, and the next sync walk swaps the faces.
    for (const bool on : {true, false}) {
        leader->m_transformTime = on ? 1200.0f : 0.0f;
        leader->SetTransform(on);
        EXPECT_EQ(leader->GetRole().IsFaceChange(), !on) << "not before the sync walk";
        RunFrame(false);
        EXPECT_EQ(leader->GetRole().IsFaceChange(), on) << "the transformed face textures follow the flag";
    }
    AppExit();
}

TEST_F(EventCameraProgram, aGroupCutInPlaysTheTablesPerformanceWithItsCameraAndThePadPlayerPlaysOn) {
    CActPlayable* leader = StartPlay();
    ASSERT_NE(leader, nullptr) << m_log.Text();
    ASSERT_TRUE(BindTableEntry()) << m_log.Text();
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    ASSERT_NE(cameras, nullptr);
    ASSERT_TRUE(leader->IsPadBrain());
    const float vitality = leader->GetVitality();
    ASSERT_GT(vitality, 0.0f);
    const std::int32_t event = sampledata::kSampleTableCutinEvent;
    CActCharacter* held = nullptr;
    for (int frame = 0; frame < 600 && (held = AnEnemy()) == nullptr; ++frame) {
        RunFrame(false);
    }
    ASSERT_NE(held, nullptr) << "the sample mission brings an enemy in";
    const CutinField* cutins = CutinField::GetActive();
    ASSERT_NE(cutins, nullptr);
    // Between frames both workers wait: the flying special's hold is set and let go here.
    leader->m_pHishouTarget = held;
    const bool started = leader->StartGroupCutin(held, event);
    leader->m_pHishouTarget = nullptr;
    ASSERT_TRUE(started);
    EXPECT_FLOAT_EQ(Flat(leader->m_vPos, held->m_vPos), 0.0f) << "the performer stands at the held enemy";
    bool heldTakesPart = false;

    int eventFrames = 0;
    int streamFrames = 0;
    int stoppedWhileStreaming = 0;
    float lastStreamFrame = -1.0f;
    float lastFrame = -1.0f;
    bool played = false;
    bool ended = false;
    for (int frame = 0; frame < 600 && !ended; ++frame) {
        RunFrame(false);
        if (!leader->IsAction(kActScript, event)) {
            ended = played;
            continue;
        }
        played = true;
        ++eventFrames;
        heldTakesPart = heldTakesPart || cutins->IsParticipant(held);
        lastFrame = leader->GetMotFrame();
        std::uint32_t kind = 0;
        cameras->GetCamera(&kind);
        if (kind == CAMERA_KIND_STREAM) {
            ++streamFrames;
            stoppedWhileStreaming += IsCharaControlEnable() ? 0 : 1;
            lastStreamFrame = leader->GetMotFrame();
            EXPECT_EQ(cameras->m_pTarget, leader);
            if (streamFrames == 20) {
                std::uint32_t width = 0;
                std::uint32_t height = 0;
                const std::vector<std::uint8_t> shot = readback::ReadBackBuffer(&width, &height);
                readback::SaveShot("table_performance_stream", shot, width, height);
            }
        }
    }
    EXPECT_TRUE(m_log.Has("CutinField: start 46")) << m_log.Text();
    EXPECT_TRUE(heldTakesPart) << "the held enemy is among the cut-in's casts";
    EXPECT_GT(eventFrames, 60) << "the entry's body motion plays in place of an action";
    EXPECT_GE(lastFrame, sampledata::kSampleTableCutinFrames - 10.0f) << "to its end";
    EXPECT_GT(streamFrames, 30) << "the entry's camera motion takes the stage's camera";
    EXPECT_EQ(stoppedWhileStreaming, streamFrames) << "no brain runs while the stream holds";
    EXPECT_LE(lastStreamFrame, sampledata::kSampleTableCutinCameraFrames + 2.0f) << "only for the camera's length";
    ASSERT_TRUE(ended) << "the performance ends; " << eventFrames << " frames up to frame " << lastFrame;
    for (int frame = 0; frame < 5; ++frame) {
        RunFrame(false);
    }
    std::uint32_t kind = CAMERA_KIND_STREAM;
    cameras->GetCamera(&kind);
    EXPECT_EQ(kind, CAMERA_KIND_BACK);
    EXPECT_EQ(cameras->m_pTarget, leader);
    EXPECT_EQ(leader->GetEventNo(), -1);
    EXPECT_TRUE(IsCharaControlEnable());
    EXPECT_TRUE(leader->IsActive()) << "the pad player stays in play";
    // The enemy it stands at may have struck it since: not its full vitality, but far from none.
    EXPECT_GT(leader->GetVitality(), vitality * 0.5f) << "with its vitality";
    UnbindTableEntry();
    AppExit();
}

} // namespace
