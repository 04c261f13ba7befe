// The party's leader on the sample stage, through the real frame loop (update worker, sync walk, render
// worker): its character set loads with the stage at load steps 16 and 17, so the player is built with
// its body, face and hair models, plays its motions, its skirt and hair chains step on the cast jobs and
// the registry's draw list carries it.
#include "Engine/File/CharaResourceSet.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Obj/Role/RoleRules.h"
#include "Game/Physics/ParticlePhysics.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "app/AppMain.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SampleProgram.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/LogText.h"
#include "tests/support/PadScriptFile.h"
#include "tools/sampledata/SampleCharacter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kFrameCap = 3000;
constexpr int kWatchFrames = 60;

// The stand-in of the mission select with the test's leader in the party.
class LeaderStandIn : public actiontest::MissionSelectStandIn<MENU_EXIT_MISSION> {
public:
    std::uint32_t Init() override {
        const std::uint32_t result = MissionSelectStandIn::Init();
        GetPlayWork().party[0] = s_leader;
        return result;
    }
    static inline std::int32_t s_leader = 0;
};

// The sample mission played from the mission select's stand-in by character 0 or by school 2's start
// character; a confirm every 10 frames of the stage cuts its intro flight short.
class PartyStageProgram : public SampleProgram, public testing::WithParamInterface<std::int32_t> {
protected:
    PartyStageProgram()
        : SampleProgram([]() -> Vyxlib::CTask* { return new LeaderStandIn; }) {
        LeaderStandIn::s_leader = GetParam();
        actiontest::WriteSmallScreenConfig(m_home.Path());
    }
    valkor::test::ScopedPadScript m_pad{m_home.Path(), valkor::test::Presses(12, "A", 1, 1000, 10)};
};

int RunUntil(valkor::test::LogText& log, const std::string& line) {
    for (int frame = 0; frame < kFrameCap; ++frame) {
        RunFrame(false);
        if (log.Has(line)) {
            return frame;
        }
    }
    return -1;
}

// The built part of a role kind in either model set whose model has joints; -1 without.
std::int32_t BuiltPartOfKind(const CActPlayable& player, std::int32_t kind) {
    for (std::int32_t set = 0; set < 2; ++set) {
        const std::int32_t part = set * kRoleSetParts + kind;
        const CastParts* record = player.IsPartsCreated(part) ? player.GetPartsRecord(part) : nullptr;
        if (record != nullptr && record->model != nullptr && record->model->GetJointCount() > 0) {
            return part;
        }
    }
    return -1;
}

bool InDrawList(const CActCastThreadCtrl& registry, const CActCast* cast) {
    for (std::int32_t i = 0; i < registry.GetPrevCount(); ++i) {
        if (registry.GetPrevUpdateCast(i) == cast) {
            return true;
        }
    }
    return false;
}

TEST_P(PartyStageProgram, theLeaderStandsWithItsModelFaceMotionsAndChains) {
    valkor::test::LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    EXPECT_TRUE(IsCharaSetLoaded(GetParam())) << "party member 0's set loaded with the stage";
    EXPECT_FALSE(log.Has("CRolePlayable::Create")) << log.Text();
    // Between frames both workers wait.
    CActPlayable* leader = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->GetCharaId(), GetParam());
    const std::int32_t body = leader->GetBodyPart();
    const CastParts* bodyRecord = leader->GetPartsRecord(body);
    ASSERT_TRUE(bodyRecord != nullptr && bodyRecord->model != nullptr) << log.Text();
    EXPECT_GT(bodyRecord->model->GetJointCount(), 0u);
    EXPECT_GE(BuiltPartOfKind(*leader, kRoleFace), 0) << "the face is built";
    EXPECT_GE(BuiltPartOfKind(*leader, kRoleHairA), 0) << "the hair is built";
    const PhysChain& skirt = leader->GetPhysics()->GetChain(0);
    ASSERT_GT(skirt.m_iParticleUsed, 3) << "the costume's skirt chain";
    EXPECT_GT(leader->GetPhysics()->GetChain(2).m_iParticleUsed, 0) << "the hair's chain";
    const CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    ASSERT_NE(registry, nullptr);

    // The test walks the leader sideways and back between frames: the skirt's tip swings off the body.
    int drawn = 0;
    int framesMoved = 0;
    float swing = 0.0f;
    float lastFrame = leader->GetAnimFrame(body);
    Vector4 start;
    leader->GetPos(&start);
    for (int frame = 0; frame < kWatchFrames; ++frame) {
        Vector4 at = start;
        at.x += 0.4f * std::sin(static_cast<float>(frame) * 0.25f);
        leader->SetPos(at);
        RunFrame(false);
        drawn += InDrawList(*registry, leader) ? 1 : 0;
        const CPhyGex2Instance* instance = leader->GetPartsInstance(body);
        EXPECT_TRUE(instance != nullptr && instance->GetDrawMatrices() != nullptr) << frame;
        const float animFrame = leader->GetAnimFrame(body);
        framesMoved += animFrame != lastFrame ? 1 : 0;
        lastFrame = animFrame;
        Vector4 now;
        leader->GetPos(&now);
        swing = std::max(swing, std::fabs(skirt.m_pParticle[skirt.m_iParticleUsed - 1].m_vPos.x - now.x));
    }
    EXPECT_EQ(drawn, kWatchFrames) << "the leader is in every frame's draw list";
    EXPECT_GT(framesMoved, kWatchFrames / 2) << "the body plays its motion";
    EXPECT_GT(swing, 0.01f) << "the skirt swings";
    AppExit();
}

INSTANTIATE_TEST_SUITE_P(Leaders, PartyStageProgram, testing::Values(0, sampledata::kSampleStartChara),
                         [](const testing::TestParamInfo<std::int32_t>& row) {
                             return "character" + std::to_string(row.param);
                         });

} // namespace
