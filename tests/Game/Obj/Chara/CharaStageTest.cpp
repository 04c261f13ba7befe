// Sample fighters on the sample stage through the real frame loop: a stage stand-in on the update
// worker registers character 0 and enemy kind 70 (their sample action data) with the cast registry,
// which updates them on its workers and moves them on its touch jobs; the sync walk syncs them. A
// scripted brain stands, walks, jumps, guards, steps and attacks.
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/HitStopCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "app/FrameWorker.h"
#include "tests/Game/Obj/Chara/ActionTrail.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/support/StageFrames.h"
#include "tools/sampledata/SampleCharaAction.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Vyxlib::CTask;

Vector4 P(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

using charatest::Action;

// Issues one script of commands by update count and keeps the actions its character passes through.
class ScriptBrain : public CBrainBase {
public:
    ScriptBrain() : CBrainBase(2) {}
    void Think(CActCharacter& chara, float) override {
        const int f = m_updates++;
        if (f >= 30 && f < 90) {
            chara.CommandMoveStart();
            chara.CommandMove({1.0f, 0.0f, 0.0f, 0.0f});
        }
        if (f == 100) {
            walkedTo = chara.m_vPos.x;
        }
        if (f == 120) {
            jumped = chara.CommandJump(false);
        }
        if (f >= 200 && f < 240) {
            chara.CommandGuard();
        }
        if (f == 280) {
            stepped = chara.CommandStep();
            stepAttack = chara.GetAttack() != nullptr;
        }
        if (f == 340) {
            attacked = chara.CommandAttack(0);
        }
        if (f >= 60 && f < 90) {
            walkSpeed = std::max(walkSpeed, chara.GetMoveSpeed());
        }
        const Action now{chara.GetActKind(), chara.GetActNo()};
        if (seen.empty() || seen.back() != now) {
            seen.push_back(now);
        }
        topY = std::max(topY, chara.m_vPos.y);
    }
    int m_updates = 0;
    std::vector<Action> seen;
    float walkedTo = 0.0f;
    float walkSpeed = 0.0f;
    float topY = 0.0f;
    bool jumped = false;
    bool stepped = false;
    bool stepAttack = false;
    bool attacked = false;
};

class CharaStage : public CTask {
public:
    explicit CharaStage(int count)
        : m_brains(static_cast<std::size_t>(count)), m_charas(static_cast<std::size_t>(count)) {
        m_sync = 1;
    }
    ~CharaStage() override {
        m_stage.Exit();
    }

    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        ok = m_data.common.ok && m_data.own0.ok && m_data.own70.ok && m_data.actions.ok;
        for (std::size_t i = 0; i < m_charas.size(); ++i) {
            // Rows two metres apart on the open floor left of the ramp.
            const auto row = static_cast<float>(i / 10);
            const auto column = static_cast<float>(i % 10);
            charatest::PlaceFighter(m_charas[i], m_data, m_stage.field, i % 2 == 0,
                                    P(-14.0f + column * 0.9f, 0.0f, -12.0f + row * 2.4f), &m_brains[i]);
        }
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        m_stage.UpdateCasts(m_charas);
        ++m_updates;
        return Vyxlib::kTaskRun;
    }

    void Sync() override {
        m_stage.SyncCasts();
        ++m_syncs;
    }

    // The brains outlive their characters, whose exit lets go of them.
    std::vector<ScriptBrain> m_brains;
    std::vector<charatest::StageChara> m_charas;
    std::atomic<int> m_updates{0};
    std::atomic<int> m_syncs{0};
    bool m_ready = false;
    bool ok = false;

private:
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
};

class CharaStageFrames : public StageFrames<testing::TestWithParam<int>> {
protected:
    CharaStageFrames() : m_stage(Start(new CharaStage(GetParam()))) {}
    CharaStage* m_stage;
};

using charatest::Describe;
using charatest::Passes;

TEST_P(CharaStageFrames, fightersStandWalkJumpGuardStepAndAttackOnTheSampleStage) {
    for (int i = 0; i < 460; ++i) {
        Frame();
    }
    StopFrameWorkers(); // the update worker is done with the characters before they are read here
    CharaStage& s = *m_stage;
    ASSERT_TRUE(s.ok);
    ASSERT_GT(s.m_updates, 400);
    for (std::size_t i = 0; i < s.m_charas.size(); ++i) {
        SCOPED_TRACE(i);
        const ScriptBrain& brain = s.m_brains[i];
        const charatest::StageChara& c = s.m_charas[i];
        EXPECT_TRUE(brain.jumped && brain.stepped && brain.stepAttack && brain.attacked) << Describe(brain.seen);
        EXPECT_TRUE(Passes(brain.seen, {{0, 0}, {1, 0}, {0, 0}, {6, 0}, {6, 1}, {6, 2}, {6, 4}, {0, 0}, {16, 0},
                                        {0, 0}, {7, 0}, {0, 0}, {4, 0}, {0, 0}}))
            << Describe(brain.seen);
        EXPECT_TRUE(c.IsAction(kActStand, -1)) << Describe(brain.seen); // idle or an idle variation
        EXPECT_TRUE(c.IsMoveState(kGroundStand));
        // Walking at its walk speed (x 0.01 per frame) to the right.
        EXPECT_NEAR(brain.walkSpeed, sampledata::kSampleWalkSpeed * 0.01f, 0.005f);
        EXPECT_GT(brain.walkedTo - (-14.0f + static_cast<float>(i % 10) * 0.9f), 2.0f);
        EXPECT_GT(brain.topY, 0.5f);
        EXPECT_NEAR(c.m_vPos.y, 0.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, CharaStageFrames, testing::Values(6, 100));

} // namespace
