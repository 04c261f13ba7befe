// The sample character's footsteps and effects through the real frame loop: it walks, jumps and steps
// on the sample stage under a scripted brain, its walk and landing motions' sound events ask the stage's
// sound layer for the footstep of the floor it stands on, and the stage plays them on the update
// worker; the landing's effect element raises dust on the ground through the stage's effects, whose
// matrices and particle steps run on the registry's workers.
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Cast/CastEffectHooks.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/System/Task.h"
#include "app/FrameWorker.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"
#include "tools/sampledata/SampleEffects.h"
#include "tests/support/StageFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kSheet = 4;

// The plain cues and every variant the ground numbers can give them.
std::vector<std::string> FootstepCues() {
    std::vector<std::string> cues = {"idou_01", "landing_01", "step_1"};
    for (int n = 0; n <= 13; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), "idou_%02d", n);
        if (cues[0] != name) {
            cues.emplace_back(name);
        }
        std::snprintf(name, sizeof(name), "landing_%d", n);
        cues.emplace_back(name);
        std::snprintf(name, sizeof(name), "step_%d", n);
        if (cues[2] != name) {
            cues.emplace_back(name);
        }
    }
    return cues;
}

class WalkBrain : public CBrainBase {
public:
    WalkBrain() : CBrainBase(2) {}
    void Think(CActCharacter& chara, float) override {
        const int f = m_updates++;
        if (f >= 30 && f < 150) {
            chara.CommandMoveStart();
            chara.CommandMove({1.0f, 0.0f, 0.0f, 0.0f});
        }
        if (f == 170) {
            chara.CommandJump(false);
        }
        if (f == 250) {
            chara.CommandStep();
        }
        if (chara.m_groundAttr >= 0) {
            ground = chara.m_groundAttr;
        }
    }
    std::atomic<std::int32_t> ground{-1};

private:
    int m_updates = 0;
};

class WalkStage : public Vyxlib::CTask {
public:
    explicit WalkStage(std::vector<std::string> cues) : m_cues(std::move(cues)) { m_sync = 1; }
    ~WalkStage() override { m_stage.Exit(); }
    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        // The stage's effects as the action scene sets them up: the sample effects, a heap of the
        // controller's own, and the rounds on the registry's workers.
        RegisterCastEffectHooks();
        m_stage.effects.SetupBuffer(nullptr, 0);
        m_stage.effects.SetTextureNameLookup(nullptr);
        EffectFileParts parts;
        parts.texture = &m_images;
        m_ready = m_ready && m_stage.effects.CreateEffectData(m_effects.data(), m_effects.size(), 14090, nullptr, 0,
                                                              -1, parts) >= 0;
        EffectJobRunner jobs;
        jobs.context = &m_stage.registry->Workers();
        jobs.run = [](void* workers, void (*job)(void*, std::int32_t), void* argument, std::int32_t count) {
            static_cast<CCastWorkers*>(workers)->Run(job, argument, count);
        };
        m_stage.effects.SetJobRunner(jobs);
        // The floor is of attribute 1, whose footsteps are the seventh variants.
        if (CPolyTouch* floor = m_stage.field.GetPart(kFieldFloor)) {
            floor->SetAllAttributes(1);
        }
        charatest::PlaceFighter(m_chara, m_data, m_stage.field, true, {-6.0f, 0.0f, 0.0f, 1.0f}, &m_brain);
        m_chara.SetHitSphere(0.5f);
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        m_stage.UpdateCasts(m_one);
        m_stage.effects.Update(Vyxlib::GetGameTime().frameFactorCopy);
        // The stage's sound step: the positional requests of the round play.
        CDefSound::Update3DSound();
        for (EffectHandle h = 1; h < 64; ++h) {
            const CEffect* e = m_stage.effects.GetEffect(h);
            if (e != nullptr && e->GetId() == datakit::EffectIdOf("com_smoke01") && dustAt.w == 0.0f) {
                dustAt = e->GetPosition();
                dustAt.w = 1.0f;
                landedAt = m_chara.m_vPos;
            }
        }
        liveMost = std::max(liveMost, m_stage.effects.GetLiveCount());
        for (std::size_t i = 0; i < m_cues.size(); ++i) {
            if (CDefSound::CountSeSlots((kSheet << 16) | static_cast<SoundId>(i)) > 0) {
                played.insert(m_cues[i]);
            }
        }
        ++updates;
        return Vyxlib::kTaskRun;
    }
    void Sync() override {
        m_stage.SyncCasts();
        m_stage.effects.Sync();
        m_stage.effects.SortDraw(&m_stage.camera, true);
        drawn = std::max(drawn, m_stage.effects.GetDrawCount());
    }

    std::set<std::string> played;
    int updates = 0;
    // Where the first dust of a landing stood and where the character was then; how many effects
    // lived and were sorted for the draw at most.
    Vector4 dustAt{};
    Vector4 landedAt{};
    std::int32_t liveMost = 0;
    std::int32_t drawn = 0;
    bool m_ready = false;
    WalkBrain m_brain;

private:
    std::vector<std::string> m_cues;
    std::vector<std::uint8_t> m_effects = sampledata::SampleEffectData();
    fxgametest::ImageArray m_images{sampledata::kSampleEffectTextures};
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
    std::array<charatest::StageChara, 1> m_one;
    charatest::StageChara& m_chara = m_one[0];
};

class FootstepFrames : public StageFrames<soundtest::SoundWrapperFixture> {
protected:
    void SetUp() override {
        SoundWrapperFixture::SetUp();
        CDefSound::ClearSeTables();
        std::vector<datakit::CueSpec> specs;
        for (std::size_t i = 0; i < m_cues.size(); ++i) {
            specs.push_back({m_cues[i], static_cast<std::uint32_t>(i), 200, 0, 1, false, 0});
        }
        ASSERT_GE(Load(kSheet, datakit::CueSheetBytes(specs, {datakit::Pcm16Wave(
                                                                 datakit::SineSamples(600.0f, 0.2f, 4800), 1, 48000)})),
                  0);
        m_stage = Start(new WalkStage(m_cues));
    }
    void TearDown() override {
        StopFrameWorkers();
        CDefSound::ClearSeTables();
        SoundWrapperFixture::TearDown();
    }
    std::vector<std::string> m_cues = FootstepCues();
    WalkStage* m_stage = nullptr;
};

TEST_F(FootstepFrames, theLandingAndTheStepPlayTheFootstepsOfTheFloor) {
    for (int i = 0; i < 320; ++i) {
        Frame();
    }
    StopFrameWorkers();
    const WalkStage& s = *m_stage;
    ASSERT_TRUE(s.m_ready);
    ASSERT_GT(s.updates, 250);
    EXPECT_EQ(s.m_brain.ground, 1);
    // (The sample walk holds its body frame, so only the landing and the step cross their events.)
    EXPECT_EQ(s.played, (std::set<std::string>{"landing_7", "step_7"}));
}

TEST_F(FootstepFrames, theLandingRaisesDustOnTheGroundThroughTheEffectsStep) {
    for (int i = 0; i < 320; ++i) {
        Frame();
    }
    StopFrameWorkers();
    const WalkStage& s = *m_stage;
    ASSERT_TRUE(s.m_ready);
    ASSERT_EQ(s.dustAt.w, 1.0f) << "the landing's dust was made";
    EXPECT_NEAR(s.dustAt.x, s.landedAt.x, 0.5f);
    EXPECT_NEAR(s.dustAt.z, s.landedAt.z, 0.5f);
    EXPECT_NEAR(s.dustAt.y, 0.0f, 0.05f) << "snapped to the floor";
    EXPECT_GE(s.liveMost, 1);
    EXPECT_GE(s.drawn, 1) << "sorted for the draw in the sync walk";
}

} // namespace
